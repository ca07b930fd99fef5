#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KeyedText.h"
#include "decoding/TimelineDecoder.h"

// The decoder on timelines keyed by a machine and by a hand: it knows no speed beforehand.

namespace {

using KeyedText::Keying;

const std::string kEveryCharacter
    = "the quick brown fox jumps over the lazy dog 0123456789 . , / ?";

QString decoded(const std::string &text, const Keying &k)
{
    return KeyedText::decode(KeyedText::timeline(text, k));
}

} // namespace

TEST(TimelineDecoderTest, MachineTimingReadsEveryCharacterAtEverySpeedAndSpacing)
{
    const struct
    {
        double wpm, ratio, stretch;
    } cases[] = {
        {5, 3, 1},
        {10, 3, 1},
        {20, 3, 1},
        {35, 3, 1},
        {50, 3, 1},
        {80, 3, 1},
        {25, 3, 4.9},
        {20, 3, 2},
        {40, 3, 12}, // Farnsworth: long character and word
                     // gaps
        {20, 2.5, 1},
        {20, 3.8, 1}, // a heavy and a light hand
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.wpm << " wpm, ratio " << c.ratio << ", gaps x" << c.stretch);
        const Keying k{.wpm = c.wpm, .dahRatio = c.ratio, .gapStretch = c.stretch};
        EXPECT_EQ(decoded(kEveryCharacter, k).toStdString(), kEveryCharacter);
    }
}

TEST(TimelineDecoderTest, TextOfOneKindOfElementIsReadFromItsGaps)
{
    // With only dits or only dahs there is no second length to compare with: the gaps
    // between the elements say which they are. (Single dahs with no gap inside a character,
    // "t t", are the one text that cannot be told from single dits; they read as dits.)
    for (const std::string text : {"e", "ee ee", "5h si", "0o mo", "sos", "ooo"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decoded(text, Keying{.wpm = 18}).toStdString(), text);
    }
}

TEST(TimelineDecoderTest, HandSentTimingIsReadAtLeastNinetyEightPercent)
{
    // Every element and gap off by up to 20 %, the sender's own dah/dit ratio, and a speed
    // that swings by a quarter over a minute: several minutes of random groups.
    double worst = 1.0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        const double ratio = 2.5 + 1.3 * (seed - 1) / 11.0;
        const double wpm = 10.0 + 30.0 * ((seed * 7) % 12) / 11.0;
        const std::string text = KeyedText::randomGroups(40, seed);
        const Keying k{.wpm = wpm, .dahRatio = ratio, .spread = 0.2, .drift = 0.25, .seed = seed};
        const double share = KeyedText::accuracy(QString::fromStdString(text), decoded(text, k));
        EXPECT_GE(share, 0.98) << "seed " << seed << ", " << wpm << " wpm, ratio " << ratio;
        worst = std::min(worst, share);
    }
    RecordProperty("worst", std::to_string(worst));
}

TEST(TimelineDecoderTest, FollowsAChangeOfSpeedWithinAFewCharacters)
{
    for (const auto &[from, to] : {std::pair{12.0, 36.0}, std::pair{40.0, 15.0}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to << " wpm");
        const std::string first = KeyedText::randomGroups(6, 3);
        const std::string second = KeyedText::randomGroups(6, 4);
        KeyTimeline timeline = KeyedText::timeline(first, Keying{.wpm = from});
        const std::int64_t pause
            = timeline.back().atNs + static_cast<std::int64_t>(7 * 1.2e9 / from);
        const KeyTimeline after = KeyedText::timeline(second, Keying{.wpm = to}, pause);
        timeline.insert(timeline.end(), after.begin(), after.end());

        TimelineDecoder decoder;
        for (const KeyTransition &t : timeline)
            decoder.feed(t);
        decoder.finish();
        const QString text = decoder.takeText();
        EXPECT_EQ(text.left(static_cast<qsizetype>(first.size())).toStdString(), first);
        // The new speed is learnt from its own marks: from the third character after the
        // change on, everything is read right.
        const QString rest = text.mid(static_cast<qsizetype>(first.size()) + 1);
        EXPECT_TRUE(rest.endsWith(QString::fromStdString(second.substr(2)))) << rest.toStdString();
        EXPECT_NEAR(decoder.wpm() / to, 1.0, 0.02);
    }
}

TEST(TimelineDecoderTest, LiveTextComesAsEachCharacterAndWordEnds)
{
    const double unit = 1.2e9 / 20;
    const auto u = [&](double units) {
        return static_cast<std::int64_t>(units * unit);
    };
    const KeyTimeline timeline = KeyedText::timeline("pa ris", Keying{.wpm = 20});
    TimelineDecoder decoder;
    QString shown;
    // p .--. a .- then a word gap: feed up to the end of "a", then let time pass.
    std::size_t i = 0;
    for (; i < 12; ++i)
        decoder.feed(timeline[i]);
    const std::int64_t endOfA = timeline[11].atNs;
    decoder.advanceTo(endOfA + u(1.5));
    EXPECT_EQ(decoder.takeText(), "p") << "a is not over before two dits of silence";
    decoder.advanceTo(endOfA + u(2.5));
    EXPECT_EQ(decoder.takeText(), "a");
    decoder.advanceTo(endOfA + u(6.5));
    EXPECT_EQ(decoder.takeText(), " ") << "the word gap shows before the next mark";
    for (; i < timeline.size(); ++i)
        decoder.feed(timeline[i]);
    decoder.advanceTo(timeline.back().atNs + u(3));
    EXPECT_EQ(decoder.takeText(), "ris");
    decoder.finish();
    EXPECT_EQ(decoder.takeText(), "");
    ASSERT_EQ(decoder.characters().size(), 5u);
    EXPECT_TRUE(decoder.characters()[2].wordGapBefore);
    EXPECT_EQ(decoder.characters()[2].code, ".-.");
    EXPECT_NEAR(decoder.characters()[2].gapBeforeNs / unit, 7.0, 0.01);
    EXPECT_NEAR(decoder.wpm(), 20.0, 0.01);
}

TEST(TimelineDecoderTest, SlowSpacingShowsNoWordGapBeforeACharacterGapIsKnown)
{
    // At 25 wpm with the spacing of 10 wpm the first character gap is near fifteen dits;
    // live, it must not read as the end of a word.
    const KeyTimeline timeline
        = KeyedText::timeline("paris paris", Keying{.wpm = 25, .gapStretch = 4.9});
    TimelineDecoder decoder;
    QString shown;
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        if (i > 0 && timeline[i].down) {
            for (std::int64_t t = timeline[i - 1].atNs; t < timeline[i].atNs; t += 5'000'000)
                decoder.advanceTo(t);
        }
        decoder.feed(timeline[i]);
        shown += decoder.takeText();
    }
    decoder.finish();
    shown += decoder.takeText();
    EXPECT_EQ(shown, "paris paris");
}

TEST(TimelineDecoderTest, FaultyInputIsReadSoundly)
{
    const KeyTimeline paris = KeyedText::timeline("paris", Keying{.wpm = 20});
    // Repeated edges, an up before the first down and a time that goes back are left out.
    KeyTimeline odd{{0, false}};
    for (const KeyTransition &t : paris) {
        odd.push_back(t);
        odd.push_back(t);
    }
    EXPECT_EQ(KeyedText::decode(odd), "paris");
    KeyTimeline back = paris;
    back.push_back({paris.back().atNs - 1'000'000, true});
    back.push_back({paris.back().atNs - 500'000, false});
    const QString text = KeyedText::decode(back);
    EXPECT_TRUE(text.startsWith("pari")) << text.toStdString();

    // A code that is no character reads as "*"; a mark still down at the end is left out;
    // nothing at all reads as nothing.
    EXPECT_EQ(KeyedText::decode(KeyedText::timeline("e", Keying{})), "e");
    TimelineDecoder unknown;
    for (const KeyTransition &t :
         KeyedText::timeline("55", Keying{.wpm = 20, .gapStretch = 1.0 / 3}))
        unknown.feed(t);
    unknown.feed({10'000'000'000, true});
    unknown.finish();
    EXPECT_EQ(unknown.takeText(), "*");
    EXPECT_EQ(unknown.characters().front().code, "..........");
    // Marks and gaps of no length at all are read as something, never as a dit of nothing.
    TimelineDecoder instant;
    for (const KeyTransition &t :
         KeyTimeline{{5, true}, {5, false}, {5, true}, {5, false}, {9, true}, {9, false}})
        instant.feed(t);
    instant.advanceTo(1'000'000);
    instant.finish();
    EXPECT_FALSE(instant.takeText().isEmpty());
    EXPECT_GT(instant.ditNs(), 0.0);
    EXPECT_TRUE(std::isfinite(instant.wpm()));
    TimelineDecoder empty;
    empty.advanceTo(1'000'000'000);
    empty.finish();
    EXPECT_EQ(empty.takeText(), "");
    EXPECT_EQ(empty.ditNs(), 0.0);
}
