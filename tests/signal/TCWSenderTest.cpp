/*
 * Plays texts through a TCWSender on virtual time and compares the captured output, sample by
 * sample, with streams built by CWReference. The sender keeps two buffers in flight and builds the
 * next character when one completes, so a change is heard only after what is already queued; the
 * expected times and streams follow from that. The fixture collects the mix, the signal log and
 * the times of MorseSent, and runs its tests once per completion route. The last two tests do
 * without the fixture and cover a device that cannot be opened and a speed of 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "CWReference.h"
#include "audio/VirtualBackend.h"
#include "audio/WaveOut.h"
#include "signal/CWMorseCode.h"
#include "signal/CWSenderTable.h"
#include "signal/StationPhases.h"
#include "signal/TCWSender.h"
#include "util/RandomGenerator.h"

namespace {

constexpr int kSpeed = 25;
// A unit lasts 1.2 / wpm seconds: 44100 * 1.2 / 25 is 2116.8, of which the whole frames count.
// Times in the tests are multiples of this truncated value.
constexpr int kUnit = 2116; // frames of one unit at 25 wpm

// What the sender at S6, 25 wpm, 550 Hz and no noise plays for these codes, one after the
// other.
std::vector<std::int16_t> expectedStream(const std::vector<std::string> &codes)
{
    CWBuildSettings s;
    s.speed = kSpeed;
    // The peak that S6 stands for, as SignalStrengthSetsThePeak checks; the two must agree or no
    // stream would match.
    s.peak = 3750;
    RandomGenerator random; // no noise: nothing is drawn
    StationPhases phases; // no steady tone, no buzz: they stay at 0
    std::vector<std::int16_t> out;
    // random and phases are handed from one code to the next, as a sender does with its
    // characters, instead of starting afresh for each.
    for (const std::string &code : codes) {
        const std::vector<std::int16_t> one = CWReference::build(code, s, random, phases);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

std::vector<std::int16_t> head(const std::vector<std::int16_t> &v, std::size_t frames)
{
    // A frame is two samples, left and right. A mix shorter than asked is returned as it is, so
    // the comparison fails on its size instead of reading past the end.
    return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), 2 * frames))};
}

std::string modeName(const testing::TestParamInfo<bool> &info)
{
    return info.param ? "Callback" : "WindowMessages";
}

// A sender on virtual time, its mixed output captured, its signals logged; run in both
// completion routes.
class TCWSenderTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The samples are copied, since the tests look at them long after the call; the index of a
        // frame in mix is also its time on the virtual clock, which starts with the test.
        backend.setMixSink([this](const std::int16_t *samples, int frames) {
            mix.insert(mix.end(), samples, samples + 2 * frames);
        });
        sender = std::make_unique<TCWSender>(backend, random, phases);
        // The route is chosen before anything opens the sender, so the whole test runs on it.
        sender->SetUseCallbacks(GetParam());
        sender->SetSpeed(kSpeed);
        sender->SetSigStrength(TCWSender::SigStrength::S6);
        QObject::connect(sender.get(), &TCWSender::OnStart, [this](TCWSender *s) {
            EXPECT_EQ(s, sender.get());
            log.push_back("start");
        });
        QObject::connect(sender.get(), &TCWSender::OnStop, [this](TCWSender *s) {
            EXPECT_EQ(s, sender.get());
            log.push_back("stop");
        });
        QObject::connect(sender.get(), &TCWSender::messageBox,
                         [this](const QString &title, const QString &text) {
                             log.push_back((title + ": " + text).toStdString());
                         });
    }

    void TearDown() override
    {
        // Members are destroyed in reverse order of declaration, so without this mix, sentAt and
        // log would be gone before the sender whose handlers write to them. The sink is cleared
        // for the same reason: backend outlives mix.
        sender.reset();
        backend.setMixSink({});
    }

    // MorseSent handled: the times it came, and next texts handed out in turn.
    void answerMorseSent(std::vector<QString> texts)
    {
        // Connecting matters even with no texts to hand out: with a receiver the sender marks the
        // filler after the text and empties the text, without one the text stays. The first signal
        // is answered with texts[0], the second with texts[1]; once they run out only the time is
        // noted. The new text is set from inside the signal, so the sender must bear being called
        // back there.
        QObject::connect(sender.get(), &TCWSender::MorseSent,
                         [this, texts = std::move(texts)](TCWSender *s) {
                             EXPECT_EQ(s, sender.get());
                             sentAt.push_back(backend.now());
                             if (sentAt.size() <= texts.size())
                                 sender->SetCodeString(texts[sentAt.size() - 1]);
                         });
    }

    std::vector<std::int16_t> mixFrom(std::int64_t frame) const
    {
        return {mix.begin() + 2 * frame, mix.end()};
    }

    VirtualBackend backend;
    RandomGenerator random;
    StationPhases phases;
    std::unique_ptr<TCWSender> sender;
    std::vector<std::int16_t> mix;
    std::vector<std::int64_t> sentAt;
    std::vector<std::string> log;
};

TEST_P(TCWSenderTest, StartsDisconnectedWithItsConstructionValues)
{
    // A sender of its own, because SetUp has already changed the speed, strength and route of the
    // fixture's.
    TCWSender fresh(backend, random, phases);
    EXPECT_EQ(fresh.SampleRate(), TCWSender::WSampleRate::sr44100);
    EXPECT_FALSE(fresh.UseCallbacks());
    EXPECT_TRUE(fresh.TextToSend().isEmpty());
    EXPECT_EQ(fresh.Pitch(), 550);
    EXPECT_EQ(fresh.Speed(), 15);
    EXPECT_FALSE(fresh.Connected());
    EXPECT_EQ(fresh.Amplitude(), TCWSender::SigStrength::S0);
    // The peak does not follow from S0, which stands for 0 once it is set: until the first
    // SetSigStrength the two are independent.
    EXPECT_EQ(fresh.Peak(), 16000);
    EXPECT_EQ(fresh.Noise(), 0);
    EXPECT_EQ(fresh.QRMToneAmplitude(), 0);
    EXPECT_EQ(fresh.QRMTonePitch(), 575);
    EXPECT_FALSE(fresh.Buzz());
    EXPECT_FALSE(fresh.Staccato());
    EXPECT_FALSE(fresh.Chirp());
    for (int i = 0; i < TCWSender::kHeaderCount; ++i)
        EXPECT_EQ(fresh.header(i).data, nullptr);
}

TEST_P(TCWSenderTest, SignalStrengthSetsThePeak)
{
    // From S7 down each peak is half the one above, cut to a whole number: 7500, 3750, 1875, 937,
    // 468, 234, 117. S8 and S9 stand outside that row.
    const int peaks[] = {0, 117, 234, 468, 937, 1875, 3750, 7500, 10000, 20000};
    for (int i = 0; i < 10; ++i) {
        const auto strength = static_cast<TCWSender::SigStrength>(i);
        sender->SetSigStrength(strength);
        EXPECT_EQ(sender->Amplitude(), strength);
        EXPECT_EQ(sender->Peak(), peaks[i]);
        EXPECT_EQ(TCWSender::peakFor(strength), peaks[i]);
    }
}

TEST_P(TCWSenderTest, NoiseLevelIsClampedToZeroToNine)
{
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {4, 4}, {9, 9}, {10, 9}, {1000, 9}};
    for (const auto &[given, kept] : cases) {
        sender->SetNoiseLevel(given);
        EXPECT_EQ(sender->Noise(), kept) << given;
    }
}

// "Ab": a, b, the filler that ends the text, MorseSent when it has played, one more filler
// already queued, then the new text.
TEST_P(TCWSenderTest, TextPlaysThenFillerEndsItThenTheNextTextFollows)
{
    answerMorseSent({"e"});
    sender->SetCodeString("Ab");
    EXPECT_TRUE(sender->Connected());
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(sender->header(0).user, TCWSender::kQueued);
    EXPECT_EQ(sender->header(1).user, TCWSender::kQueued);
    EXPECT_EQ(sender->header(2).user, TCWSender::kFree);

    // The answer "e" comes at 24 units, when the next filler is already queued up to 28, so e
    // sounds from 28 to 32 and its marked filler ends at 36. One more filler fills the 40.
    backend.runFor(40 * kUnit);
    // a 8 units, b 12, the marked filler ends at 24; then filler, e 4, the marked filler.
    EXPECT_EQ(sentAt, (std::vector<std::int64_t>{24 * kUnit, 36 * kUnit}));
    EXPECT_EQ(head(mix, 40 * kUnit), expectedStream({".-", "-...", "@", "@", ".", "@", "@"}));
    EXPECT_TRUE(sender->TextToSend().isEmpty());
    // The second start comes from the text set inside the MorseSent handler: a start belongs to a
    // text, not to opening the device.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start"}));
}

TEST_P(TCWSenderTest, TheEndOfTheTextIsMarkedOnItsFiller)
{
    answerMorseSent({});
    sender->SetCodeString("e");
    EXPECT_EQ(sender->header(0).user, TCWSender::kQueued);
    EXPECT_EQ(sender->header(1).user, TCWSender::kQueuedEndOfText);
    EXPECT_TRUE(sender->TextToSend().isEmpty());
    // One past the single character of the text, because the marked filler counts as a step too.
    EXPECT_EQ(sender->Position(), 2);
    // Two buffers in flight, two free: those are what FindEmptyBuffer hands out.
    EXPECT_EQ(sender->FindEmptyBuffer(), &sender->header(2));
    // A buffer handed out is not offered again even though nothing was queued in it, so the second
    // call moves on and the third finds none.
    EXPECT_EQ(sender->FindEmptyBuffer(), &sender->header(3));
    EXPECT_EQ(sender->FindEmptyBuffer(), nullptr);
}

TEST_P(TCWSenderTest, WithoutAMorseSentReceiverTheTextStaysAndFillersFollow)
{
    sender->SetCodeString("e");
    backend.runFor(20 * kUnit);
    // Nobody is there to supply a next text, so the old one is neither cleared nor repeated.
    EXPECT_EQ(sender->TextToSend(), "e");
    EXPECT_EQ(head(mix, 20 * kUnit), expectedStream({".", "@", "@", "@", "@"}));
}

TEST_P(TCWSenderTest, CapitalsSoundAsSmallLettersAndEveryOtherRecordPlays)
{
    answerMorseSent({});
    sender->SetCodeString("AZ09/?q");
    std::vector<std::string> codes;
    // The codes are looked up by small letters while the sender was given capitals, so equal
    // streams show that case makes no difference.
    for (const char c : std::string("az09/?q"))
        codes.emplace_back(CWSenderTable::forCharacter(c).code);
    EXPECT_EQ(codes[0], ".-");
    EXPECT_EQ(codes[4], "-..-.");
    EXPECT_EQ(codes[5], "..--..");
    codes.push_back("@");
    const std::vector<std::int16_t> expected = expectedStream(codes);
    // The limit only keeps a sender that never finishes from hanging the test; the exact end is
    // checked below against the length of the stream.
    backend.runUntil([&] { return !sentAt.empty(); }, 1000 * kUnit);
    ASSERT_EQ(sentAt.size(), 1u);
    EXPECT_EQ(static_cast<std::size_t>(sentAt[0]), expected.size() / 2);
    EXPECT_EQ(head(mix, expected.size() / 2), expected);
}

class TCWSenderWordSpaceTest : public TCWSenderTest
{
};

// Anything but letters, digits, "/" and "?" plays as seven units of silence.
TEST_P(TCWSenderWordSpaceTest, OtherCharactersPlayAsAWordSpace)
{
    const QString middles[] = {".", ",", " ", "#", "=", QString(QChar(0xe9))};
    for (const QString &middle : middles) {
        SCOPED_TRACE(middle.toStdString());
        EXPECT_EQ(&CWSenderTable::forCharacter(middle.at(0).unicode()),
                  &CWSenderTable::wordSpace());
        // A new sender for each character, on the same backend. The fixture's own sender is never
        // opened here, so the mix holds nothing but this one's output.
        TCWSender other(backend, random, phases);
        other.SetUseCallbacks(GetParam());
        other.SetSpeed(kSpeed);
        other.SetSigStrength(TCWSender::SigStrength::S6);
        std::vector<std::int64_t> sent;
        QObject::connect(&other, &TCWSender::MorseSent,
                         [&](TCWSender *) { sent.push_back(backend.now()); });
        const std::int64_t start = backend.now();
        // mix keeps growing over the loop, so each round compares only from where it began.
        const std::size_t mixStart = mix.size() / 2;
        other.SetCodeString("e" + middle + "e");
        backend.runUntil([&] { return !sent.empty(); }, 100 * kUnit);
        ASSERT_EQ(sent.size(), 1u);
        // e 4, word space 7, e 4, the marked filler 4.
        EXPECT_EQ(sent[0] - start, 19 * kUnit);
        const std::vector<std::int16_t> expected = expectedStream({".", " ", ".", "@"});
        EXPECT_EQ(std::vector<std::int16_t>(mix.begin() + 2 * mixStart,
                                            mix.begin() + 2 * mixStart + expected.size()),
                  expected);
        // sent is destroyed before other, so the sender is closed while the list its handler fills
        // still exists.
        other.Close();
    }
}

TEST_P(TCWSenderTest, EmptyTextOnAConnectedSenderPlaysOneWordSpace)
{
    answerMorseSent({""});
    sender->SetCodeString("e");
    // The filler queued before the empty text came ends at 12 units; the word space then lasts to
    // 19 and its marked filler to 23, where the second MorseSent falls.
    backend.runFor(30 * kUnit);
    // e, filler (marked), filler; then the word space, filler (marked).
    EXPECT_EQ(sentAt, (std::vector<std::int64_t>{8 * kUnit, 23 * kUnit}));
    EXPECT_EQ(head(mix, 27 * kUnit), expectedStream({".", "@", "@", " ", "@", "@"}));
}

TEST_P(TCWSenderTest, ResetCodeStringKeepsThePosition)
{
    answerMorseSent({});
    sender->SetCodeString("ee");
    EXPECT_EQ(sender->Position(), 2);
    // Two characters are already queued, so the sender goes on at index 2 of the new text with "e"
    // and "t"; starting over would play "e" twice more.
    sender->ResetCodeString("eeet");
    EXPECT_EQ(sender->Position(), 2);
    EXPECT_EQ(sender->TextToSend(), "eeet");
    backend.runUntil([&] { return !sentAt.empty(); }, 100 * kUnit);
    // e e (queued before), then e t, the marked filler.
    EXPECT_EQ(head(mix, 22 * kUnit), expectedStream({".", ".", ".", "-", "@"}));
    EXPECT_EQ(sentAt, (std::vector<std::int64_t>{22 * kUnit}));

    // With the text used up, ResetCodeString starts a new one.
    log.clear();
    sender->ResetCodeString("t");
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(sender->TextToSend(), "t");
    // The new text waits at its first character, as fillers are still in flight.
    EXPECT_EQ(sender->Position(), 0);
}

TEST_P(TCWSenderTest, PitchAndSpeedApplyFromTheNextCharacterBuilt)
{
    answerMorseSent({});
    sender->SetCodeString("ee");
    sender->SetSpeed(20);
    sender->SetPitch(700);
    // Two e's of 4 units at 25 wpm, then the marked filler of 4 units at 20 wpm, where a unit is
    // 44100 * 1.2 / 20 = 2646 frames.
    backend.runFor(8 * kUnit + 4 * 2646);
    // The two queued e's keep 25 wpm; the filler built at the first completion is at 20.
    const std::vector<std::int16_t> first = expectedStream({".", "."});
    EXPECT_EQ(head(mix, first.size() / 2), first);
    EXPECT_EQ(sentAt, (std::vector<std::int64_t>{8 * kUnit + 4 * 2646}));
}

// S0: what is queued falls silent at once, new characters carry neither tone nor steady
// tone, and the noise goes on.
TEST_P(TCWSenderTest, SilentStrengthLeavesOnlyTheNoise)
{
    sender->SetSpeed(20);
    sender->SetNoiseLevel(2);
    sender->SetQRMToneAmplitude(2000);
    // The sender draws its noise from this shared generator, so a fixed seed makes the run
    // repeatable.
    random.seed(99);
    answerMorseSent({});
    sender->SetCodeString("mmmm");
    constexpr int kChar = 10 * 2646; // "--" lasts 10 units
    backend.runFor(1000);
    sender->SetSigStrength(TCWSender::SigStrength::S0);
    // Silencing leaves the buffers in the queue, so the characters keep their lengths and the four
    // of them still end at 4 * kChar.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(sender->header(i).user, TCWSender::kQueued);
    backend.runFor(4 * kChar - 1000);
    ASSERT_EQ(mix.size(), static_cast<std::size_t>(2 * 4 * kChar));

    bool toneBefore = false;
    for (int k = 1; k < 1000; ++k)
        toneBefore = toneBefore || mix[2 * k] != mix[2 * (k - 1)];
    EXPECT_TRUE(toneBefore);
    // The rest of the playing character and the queued one: nothing.
    for (int k = 1000; k < 2 * kChar; ++k)
        ASSERT_EQ(mix[2 * k], 0) << k;
    // Characters built after S0: only noise, held for 8 frames from each character's start.
    bool noise = false;
    // Noise values lie on a grid, 1600 less 0 to 49 steps of 64, so from -1536 to 1600. The hold
    // of 8 frames restarts with each character: kChar is 26460, 4 more than a multiple of 8, so
    // the fourth character begins at frame 79380, where a plain k % 8 would already be 4.
    for (int k = 2 * kChar; k < 4 * kChar; ++k) {
        const std::int16_t v = mix[2 * k];
        ASSERT_EQ(mix[2 * k + 1], v) << k;
        ASSERT_EQ(v, mix[2 * (k - k % kChar % 8)]) << k;
        ASSERT_EQ((1600 - v) % 64, 0) << k;
        ASSERT_GE(v, 1600 - 64 * 49) << k;
        ASSERT_LE(v, 1600) << k;
        noise = noise || v != 0;
    }
    EXPECT_TRUE(noise);
}

TEST_P(TCWSenderTest, CloseDiscardsWhatIsQueued)
{
    answerMorseSent({});
    sender->SetCodeString("mmm");
    backend.runFor(5000);
    sender->Close();
    EXPECT_FALSE(sender->Connected());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "stop"}));
    for (int i = 0; i < TCWSender::kHeaderCount; ++i) {
        EXPECT_EQ(sender->header(i).data, nullptr);
        EXPECT_EQ(sender->header(i).user, TCWSender::kFree);
    }
    backend.runFor(100000);
    // The first 5000 frames were played before Close; from there on the mix must be silent
    // although two characters were queued.
    for (std::size_t i = 2 * 5000; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], 0) << i / 2;
    // Dropping the queue is not the same as playing it to its end, so MorseSent must not come.
    EXPECT_TRUE(sentAt.empty());
    // Closing again does nothing.
    sender->Close();
    EXPECT_EQ(log.size(), 2u);

    // Opened again by a new text, it starts afresh.
    const std::int64_t again = backend.now();
    sender->SetCodeString("e");
    backend.runFor(8 * kUnit);
    EXPECT_EQ(sentAt, (std::vector<std::int64_t>{again + 8 * kUnit}));
    EXPECT_EQ(mixFrom(again), expectedStream({".", "@"}));
}

TEST_P(TCWSenderTest, ConnectedOpensAndClosesOnlyOnAChange)
{
    sender->SetConnected(true);
    EXPECT_TRUE(sender->Connected());
    for (int i = 0; i < TCWSender::kHeaderCount; ++i)
        EXPECT_NE(sender->header(i).data, nullptr);
    // The address of the block shows whether opening an open sender allocates again: it must stay
    // the same.
    const char *block = sender->header(0).data;
    sender->SetConnected(true);
    sender->Open();
    EXPECT_EQ(sender->header(0).data, block);
    sender->SetConnected(false);
    EXPECT_FALSE(sender->Connected());
    // No start was logged, as no text was set, yet closing logs its stop.
    EXPECT_EQ(log, (std::vector<std::string>{"stop"}));
    sender->SetConnected(false);
    EXPECT_EQ(log.size(), 1u);
}

// Stop drops the text and the queue and goes on with fillers; it can be repeated and the
// sender still takes new texts afterwards.
TEST_P(TCWSenderTest, StopDropsTheTextAndGoesOnWithFillers)
{
    answerMorseSent({});
    sender->SetCodeString("mmmm");
    backend.runFor(1000);
    sender->Stop();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "stop"}));
    EXPECT_TRUE(sender->Connected());
    EXPECT_TRUE(sender->TextToSend().isEmpty());
    backend.runFor(20 * kUnit);
    // The character playing is cut off at frame 1000 itself, and five fillers of 4 units fill the
    // 20 that follow.
    EXPECT_EQ(mixFrom(1000), expectedStream({"@", "@", "@", "@", "@"}));
    // With the text empty, Stop does nothing.
    sender->Stop();
    EXPECT_EQ(log.size(), 2u);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // No time passes between these calls, so not a frame of "mm" reaches the mix; the rounds
        // test that stopping leaves nothing behind for the next text.
        sender->SetCodeString("mm");
        sender->Stop();
        const std::int64_t from = backend.now();
        sender->SetCodeString("e");
        backend.runUntil([&] { return sentAt.size() == static_cast<std::size_t>(round + 1); },
                         50 * kUnit);
        ASSERT_EQ(sentAt.size(), static_cast<std::size_t>(round + 1));
        // Two fillers queued by Stop, then e and the marked filler.
        EXPECT_EQ(sentAt.back() - from, 16 * kUnit);
        EXPECT_EQ(mixFrom(from), expectedStream({"@", "@", ".", "@"}));
    }
}

TEST_P(TCWSenderTest, ChangesBeforeTheFirstCharacterAreHeard)
{
    sender->SetPitch(800);
    sender->SetChirp(true);
    sender->SetBuzz(true);
    sender->SetStaccato(true);
    answerMorseSent({});
    sender->SetCodeString("t");
    backend.runFor(10 * kUnit);
    CWReference::Mark m;
    m.pitch = 800;
    m.chirp = m.buzz = m.staccato = true;
    std::vector<std::int16_t> expected = CWReference::character("-", kSpeed, m);
    const std::vector<std::int16_t> filler = CWReference::character("@", kSpeed, m);
    expected.insert(expected.end(), filler.begin(), filler.end());
    // The whole mix is compared, not just its head: "t" takes 6 units and the filler 4, exactly
    // the 10 that were run.
    EXPECT_EQ(mix, expected);
}

// Stations handed one pair of phases run on one steady tone and one buzz: each starts where
// the other stopped. A station with a pair of its own neither sees nor moves the shared one.
TEST_P(TCWSenderTest, StationsHandedOnePairOfPhasesRunOnOneToneAndBuzz)
{
    CWBuildSettings s;
    s.speed = kSpeed;
    s.peak = 3750;
    s.qrmToneAmplitude = 1000;
    s.buzz = true;
    const auto prepare = [&](TCWSender &station) {
        station.SetUseCallbacks(GetParam());
        station.SetSpeed(kSpeed);
        station.SetSigStrength(TCWSender::SigStrength::S6);
        station.SetQRMToneAmplitude(1000);
        station.SetBuzz(true);
    };
    // What the station plays for "e" and the filler after it.
    const auto played = [&](TCWSender &station) {
        const std::int64_t start = backend.now();
        station.SetCodeString("e");
        backend.runFor(8 * kUnit);
        // Closed before the next station plays, so that two stations never sound in one mix.
        station.Close();
        return head(mixFrom(start), 8 * kUnit);
    };
    // from is a copy that both builds move on, so the filler continues where the character ended
    // while the caller's phases stay as they were.
    const auto expected = [&](StationPhases from) {
        std::vector<std::int16_t> out = CWReference::build(".", s, random, from);
        const std::vector<std::int16_t> filler = CWReference::build("@", s, random, from);
        out.insert(out.end(), filler.begin(), filler.end());
        return out;
    };

    prepare(*sender);
    EXPECT_EQ(played(*sender), expected(StationPhases{}));
    // Copied now, because the second station moves phases on. It is read from the shared pair
    // rather than worked out from the 8 units heard, since the sender builds buffers ahead of
    // their playing.
    const StationPhases left = phases;
    // Were the phases still 0, the second station would match a fresh start as well and the
    // comparison below would prove nothing.
    EXPECT_NE(left.carrier, 0.0);
    EXPECT_NE(left.buzz, 0.0);

    TCWSender second(backend, random, phases);
    prepare(second);
    EXPECT_EQ(played(second), expected(left));

    const StationPhases shared = phases;
    StationPhases own;
    TCWSender apart(backend, random, own);
    prepare(apart);
    EXPECT_EQ(played(apart), expected(StationPhases{}));
    EXPECT_EQ(phases.carrier, shared.carrier);
    EXPECT_EQ(phases.buzz, shared.buzz);
}

INSTANTIATE_TEST_SUITE_P(Modes, TCWSenderTest, testing::Bool(), modeName);
// Parameters are bound per suite, so the derived fixture needs its own line or its test would not
// run.
INSTANTIATE_TEST_SUITE_P(Modes, TCWSenderWordSpaceTest, testing::Bool(), modeName);

// A back end without voices: opening fails with the device's text.
class NoVoiceBackend final : public AudioBackend
{
public:
    AudioBackendKind kind() const override { return AudioBackendKind::Virtual; }
    // A complete virtual back end is kept only to lend its clock.
    Clock &clock() override { return m_clock.clock(); }
    std::unique_ptr<AudioVoice> openVoice(VoiceClient &, QString *errorText) override
    {
        *errorText = QStringLiteral("No sound device is available.");
        return nullptr;
    }

private:
    VirtualBackend m_clock;
};

TEST(TCWSenderFailures, FailedOpenIsReportedAndTheSenderStaysQuietlyConnected)
{
    NoVoiceBackend backend;
    RandomGenerator random;
    StationPhases phases;
    TCWSender sender(backend, random, phases);
    std::vector<std::pair<QString, QString>> boxes;
    // Connected before the text is set, because the device is opened, and its failure reported,
    // inside SetCodeString.
    QObject::connect(
        &sender, &TCWSender::messageBox,
        [&](const QString &title, const QString &text) { boxes.emplace_back(title, text); });
    sender.SetCodeString("e");
    EXPECT_TRUE(sender.Connected());
    // One box for the failed opening, then two for each of the two buffers the sender tries to
    // queue, "e" and a filler: one for preparing it and one for writing it.
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0],
              std::make_pair(QString("No Sound"), QString("No sound device is available.")));
    EXPECT_EQ(boxes[1],
              std::make_pair(QString("Information"), QString("waveOutPrepareHeader Failed")));
    EXPECT_EQ(boxes[2].first, "waveOutWrite");
    EXPECT_FALSE(boxes[2].second.isEmpty());
    EXPECT_EQ(boxes[3], boxes[1]);
    EXPECT_EQ(boxes[4], boxes[2]);
    sender.Close();
    EXPECT_FALSE(sender.Connected());
}

TEST(TCWSenderFailures, NoSpeedQueuesNothingAndNeverSpins)
{
    VirtualBackend backend;
    RandomGenerator random;
    StationPhases phases;
    TCWSender sender(backend, random, phases);
    sender.SetSpeed(0);
    sender.SetCodeString("e");
    EXPECT_TRUE(sender.Connected());
    for (int i = 0; i < TCWSender::kHeaderCount; ++i)
        EXPECT_EQ(sender.header(i).user, TCWSender::kFree);
    // The condition is never met, so false is the expected end at the limit of 10000 frames. What
    // counts is that the call returns: a sender trying again and again within one moment would
    // hold it up for good.
    EXPECT_FALSE(backend.runUntil([] { return false; }, 10000));
}

} // namespace
