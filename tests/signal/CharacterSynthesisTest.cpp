/*
 * Compares CharacterSynthesis with the builders behind it by running both side by side from equal
 * starting states. The synthesis writes into a raw byte block and takes its generator, timeline,
 * receiver noise and station phases from a SynthesisStream, while the expected side calls
 * MorseCode, ShapedMorseCode or CWMorseCode directly. Each side owns its own copies of that state,
 * seeded alike, so a difference in draws or timing shows up in a later character or in the checks
 * on the state itself. One further test gives a block that is too small and checks where writing
 * stops.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/WaveHeader.h"
#include "morse/MorseCharacter.h"
#include "signal/CWMorseCode.h"
#include "signal/CharacterSynthesis.h"
#include "signal/MorseCode.h"
#include "signal/ReceiverNoise.h"
#include "signal/ShapedMorseCode.h"
#include "signal/StandardTiming.h"
#include "signal/StationPhases.h"
#include "signal/SynthesisStyle.h"
#include "util/RandomGenerator.h"

// The synthesis made from a style writes, sample for sample and draw for draw, what its
// builder writes (each builder has its own reference tests), moves the stream's timeline by
// the character's exact length, and cuts a character longer than its block.

namespace {

struct Keying
{
    const char *name;
    KeyingEffects effects;
};

// The "all" case starts as a copy of fist, so it keeps the straight key and the 30 percent while
// adding weight and chirp.
std::vector<Keying> keyings()
{
    KeyingEffects fist;
    fist.straightKey = true;
    fist.fistPercent = 30;
    KeyingEffects weight;
    weight.variableWeight = true;
    KeyingEffects chirp;
    chirp.chirp = true;
    KeyingEffects all = fist;
    all.variableWeight = all.chirp = true;
    return {{"plain", {}}, {"fist", fist}, {"weight", weight}, {"chirp", chirp}, {"all", all}};
}

// The space and the empty code have no marks. The standard and classic tests both walk this list
// in order.
const std::vector<std::string> kCodes{".-", "-.-.", "..--..", " ", ""};

// Spacing and effective speed are both set because each timing reads its own: the classic
// expectation is built from spacing, the standard one from effectiveWpm.
CharacterParameters parameters(const KeyingEffects &effects)
{
    CharacterParameters p;
    p.wpm = 25;
    p.effectiveWpm = 15;
    p.pitch = 700;
    p.spacing = 800;
    p.level = 75;
    p.noiseAmplitude = 3200;
    p.effects = effects;
    return p;
}

// The fill is not zero, so bytes the synthesis fails to write don't pass for silence.
std::vector<char> block(std::uint32_t bytes)
{
    return std::vector<char>(bytes, '\x55');
}

} // namespace

TEST(CharacterSynthesisTest, ClassicWritesWhatMorseCodeRenders)
{
    SynthesisStyle classic;
    const auto synthesis = CharacterSynthesis::practice(classic);
    for (const Keying &k : keyings()) {
        for (const std::string &code : kCodes) {
            for (const bool joined : {false, true}) {
                const CharacterParameters p = parameters(k.effects);
                RandomGenerator random;
                random.seed(11);
                KeyingTimeline timeline;
                // Classic practice sound gets neither receiver noise nor station phases, so both
                // pointers are null.
                SynthesisStream stream{&random, &timeline, nullptr, nullptr};
                std::vector<char> written = block(1 << 20);
                const std::uint32_t bytes
                    = synthesis->write(code, p, joined, stream, written.data(), 1 << 20);

                RandomGenerator expectedRandom;
                expectedRandom.seed(11);
                const MorseCode expected(code, p.wpm, p.pitch, p.spacing, p.effects,
                                         expectedRandom);
                // Has to hold before the rendering below, since the buffer for the expected values
                // is sized from bytes.
                ASSERT_EQ(bytes, static_cast<std::uint32_t>(expected.playedBytes(joined)))
                    << k.name << ' ' << code;
                std::vector<std::int16_t> values(bytes / 2);
                expected.Render(values.data(), p.noiseAmplitude, joined, p.level);
                EXPECT_EQ(std::memcmp(written.data(), values.data(), bytes), 0)
                    << k.name << ' ' << code;
                // Equal next draws show that both sides have taken the same number from generators
                // seeded alike. A synthesis that drew once too often would give the same samples
                // here and differ afterwards.
                EXPECT_EQ(random.below(1000000), expectedRandom.below(1000000)) << k.name;
                // Classic timing leaves the timeline where it was.
                EXPECT_EQ(timeline.wholeFrames(), 0);
            }
        }
    }
}

TEST(CharacterSynthesisTest, StandardWritesWhatShapedMorseCodeRendersOnTheTimeline)
{
    for (const int edgeMs : {2, 5, 10}) {
        SynthesisStyle style;
        style.timing = Timing::Standard;
        style.edgeMs = edgeMs;
        const auto synthesis = CharacterSynthesis::practice(style);
        const KeyingEdge edge(edgeMs);
        for (const Keying &k : keyings()) {
            const CharacterParameters p = parameters(k.effects);
            RandomGenerator random, expectedRandom;
            random.seed(12);
            expectedRandom.seed(12);
            // Both noises are made with the same argument and live through the whole list of
            // codes, so they stay in step only if each character uses up equal amounts on both
            // sides.
            ReceiverNoise noise(5), expectedNoise(5);
            KeyingTimeline timeline, expectedTimeline;
            SynthesisStream stream{&random, &timeline, &noise, nullptr};
            // A stream of characters, so that each one starts inside a frame.
            for (const std::string &code : kCodes) {
                std::vector<char> written = block(1 << 20);
                const std::uint32_t bytes
                    = synthesis->write(code, p, false, stream, written.data(), 1 << 20);

                ShapedCharacter settings;
                // Assigns just the KeyingEffects base of the settings; the fields of
                // ShapedCharacter itself are filled in one by one below.
                static_cast<KeyingEffects &>(settings) = p.effects;
                settings.wpm = p.wpm;
                settings.effectiveWpm = p.effectiveWpm;
                settings.pitch = p.pitch;
                // Must be read before the timeline is advanced for this character, because it says
                // where inside a frame the character starts.
                settings.startFraction = expectedTimeline.fraction();
                const ShapedMorseCode expected(code, settings, edge, expectedRandom);
                ASSERT_EQ(bytes, static_cast<std::uint32_t>(expected.playedBytes(false)));
                std::vector<std::int16_t> values(bytes / 2);
                expected.Render(values.data(), &expectedNoise, p.noiseAmplitude, false, p.level);
                // Moves on by the exact length, which can include part of a frame, and not by the
                // bytes written. That remainder becomes the start fraction of the next code.
                expectedTimeline.advance(expected.exactFrames(false));
                EXPECT_EQ(std::memcmp(written.data(), values.data(), bytes), 0)
                    << edgeMs << ' ' << k.name << ' ' << code;
                EXPECT_EQ(timeline.wholeFrames(), expectedTimeline.wholeFrames());
                EXPECT_DOUBLE_EQ(timeline.fraction(), expectedTimeline.fraction());
            }
            EXPECT_EQ(random.below(1000000), expectedRandom.below(1000000)) << k.name;
        }
    }
}

TEST(CharacterSynthesisTest, ACharacterLongerThanItsBlockIsCutAtItsEnd)
{
    const std::string code = "-------";
    SynthesisStyle standard;
    standard.timing = Timing::Standard;
    for (const SynthesisStyle &style : {SynthesisStyle{}, standard}) {
        const auto synthesis = CharacterSynthesis::practice(style);
        CharacterParameters p = parameters({});
        p.noiseAmplitude = 0;
        RandomGenerator random;
        KeyingTimeline timeline;
        ReceiverNoise noise;
        SynthesisStream stream{&random, &timeline, &noise, nullptr};
        // Confirms that the character really is longer than the block, which has room for 1000
        // whole frames of 4 bytes and 1 byte more.
        const CharacterFrames frames = synthesis->frames(code, p, random);
        ASSERT_GT(frames.full, 1000);
        // An odd capacity: the classic sound fills it, the standard one keeps whole frames.
        const std::uint32_t capacity = 4001;
        std::vector<char> written = block(capacity + 64);
        const std::uint32_t bytes
            = synthesis->write(code, p, false, stream, written.data(), capacity);
        // 4001 / 4 leaves a remainder of 1, which the standard sound gives up and the classic one
        // fills.
        EXPECT_EQ(bytes, style.standard() ? 4000u : capacity);
        EXPECT_EQ(written[capacity], '\x55') << "written past the block";
        // After a cut the standard timeline counts the 1000 frames written and not the full length
        // of the character.
        EXPECT_EQ(timeline.wholeFrames(), style.standard() ? 1000 : 0);
    }
}

TEST(CharacterSynthesisTest, StationWritesWhatItsBuilderBuilds)
{
    for (const bool standard : {false, true}) {
        SynthesisStyle style;
        style.timing = standard ? Timing::Standard : Timing::Classic;
        const auto synthesis = CharacterSynthesis::station(style);
        CharacterParameters p;
        p.wpm = 22;
        p.pitch = 610;
        p.effects.chirp = true;
        // Filled by position, like the CWBuildSettings below, which repeats these six values in
        // the same order. A change to the field order of either type has to be followed in both
        // places.
        p.station = StationVoice{12000, 4, 3000, 575, true, false};
        RandomGenerator random, expectedRandom;
        random.seed(13);
        expectedRandom.seed(13);
        StationPhases phases, expectedPhases;
        KeyingTimeline timeline, expectedTimeline;
        SynthesisStream stream{&random, &timeline, nullptr, &phases};
        // The space and "@" contain no marks, yet noise and steady tone go on through them, so the
        // phases and draws must still agree when "..." follows.
        for (const char *code : {"-.-", " ", "@", "..."}) {
            std::vector<char> written = block(1 << 20);
            const std::uint32_t bytes
                = synthesis->write(code, p, false, stream, written.data(), 1 << 20);

            // A new builder for each code, given the start fraction as it stands before this
            // character is added to expectedTimeline.
            CWMorseCode expected(code,
                                 CWBuildSettings{p.wpm, p.pitch, 12000, 4, 3000, 575, true, false,
                                                 true, standard, expectedTimeline.fraction()});
            std::vector<char> built = block(1 << 20);
            WaveHeader header;
            header.data = built.data();
            expected.Build(header, 1 << 20, expectedRandom, expectedPhases);
            expectedTimeline.advance(expected.ExactFrames());
            // Build reports its length in header.bufferLength, which also bounds the byte
            // comparison that follows.
            ASSERT_EQ(bytes, header.bufferLength) << standard << ' ' << code;
            EXPECT_EQ(std::memcmp(written.data(), built.data(), bytes), 0) << code;
            EXPECT_DOUBLE_EQ(phases.buzz, expectedPhases.buzz);
            EXPECT_DOUBLE_EQ(phases.carrier, expectedPhases.carrier);
            EXPECT_DOUBLE_EQ(timeline.fraction(), expectedTimeline.fraction());
            // Standard lengths depend on where in its frame the character starts.
            if (!standard) {
                // This call receives the live generator. It must take no draws from it, or the
                // noise of the next code would no longer match.
                EXPECT_EQ(synthesis->frames(code, p, random).full, bytes / 4);
            }
        }
    }
}
