/*
 * Checks the rules that set up two interfering Morse senders: their pitches, their speed, their
 * fixed placement values and the order in which they start. The first two tests feed tables of
 * inputs to the pure calculations. The later ones run real senders on a virtual backend, which
 * must outlive them because they hold on to it along with the random generator and the phases. A
 * sender is placed first and set up afterwards, and setting up can be repeated once both senders
 * are closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QString>

#include "audio/VirtualBackend.h"
#include "signal/QrmRules.h"
#include "signal/StationPhases.h"
#include "signal/TCWSender.h"
#include "util/RandomGenerator.h"

namespace {

TEST(QrmRules, PitchesSitAboveOrBelowThePracticePitch)
{
    // Below 700 the pair lies 150 and 100 above the practice pitch, from 700 on the same distances
    // below it: 699 gives 849 and 799, 700 gives 550 and 600.
    const struct
    {
        int practice;
        QrmRules::Pitches expected;
    } cases[] = {
        {650, {800, 750}}, {700, {550, 600}},    {699, {849, 799}},
        {350, {500, 450}}, {1500, {1350, 1400}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.practice);
        EXPECT_EQ(QrmRules::pitchesFor(c.practice), c.expected);
    }
}

TEST(QrmRules, SpeedFollowsTheCharacterSpeed)
{
    // Up to 19 the result is 10 faster, from 20 to 30 it is 5 slower, and above that it stays at
    // 30, so 31 gives 30 and not 26.
    const struct
    {
        int charSpeed;
        int speed;
    } cases[] = {{15, 25}, {19, 29}, {20, 15}, {25, 20}, {30, 25},
                 {31, 30}, {35, 30}, {50, 30}, {80, 30}};
    for (const auto &c : cases)
        EXPECT_EQ(QrmRules::speedFor(c.charSpeed), c.speed) << c.charSpeed;
}

TEST(QrmRules, PlacedSendersGetTheWindowsValues)
{
    RandomGenerator random;
    StationPhases phases;
    VirtualBackend backend;
    for (const bool callbacks : {false, true}) {
        // A fresh sender for each round, so the construction values checked below cannot be left
        // over from the round before.
        TCWSender sender(backend, random, phases);
        QrmRules::placeSender(sender, callbacks);
        EXPECT_EQ(sender.SampleRate(), TCWSender::WSampleRate::sr44100);
        EXPECT_EQ(sender.Amplitude(), TCWSender::SigStrength::S6);
        EXPECT_EQ(sender.Peak(), 3750);
        EXPECT_EQ(sender.QRMTonePitch(), 575);
        EXPECT_EQ(sender.UseCallbacks(), callbacks);
        // Everything else keeps its construction value.
        EXPECT_EQ(sender.Pitch(), 550);
        EXPECT_EQ(sender.Speed(), 15);
        EXPECT_EQ(sender.Noise(), 0);
        EXPECT_EQ(sender.QRMToneAmplitude(), 0);
        EXPECT_FALSE(sender.Connected());
    }
}

TEST(QrmRules, SetUpGivesPitchSpeedAndTextsInOrder)
{
    RandomGenerator random;
    StationPhases phases;
    VirtualBackend backend;
    TCWSender first(backend, random, phases);
    TCWSender second(backend, random, phases);
    QrmRules::placeSender(first, false);
    QrmRules::placeSender(second, false);
    std::vector<std::string> events;
    for (TCWSender *s : {&first, &second}) {
        // The loop variable s is captured by value, since the handler runs after the loop has
        // ended.
        QObject::connect(s, &TCWSender::OnStart, [&, s](TCWSender *) {
            // Pitch and speed are set on both before either starts.
            events.push_back((s == &first ? "start 1 " : "start 2 ")
                             + std::to_string(second.Pitch()) + " "
                             + std::to_string(second.Speed()));
        });
    }
    // The counter ties each text to its turn: the first draw must reach the first sender.
    int drawn = 0;
    QrmRules::setUp(first, second, 650, 20, [&] {
        events.push_back("draw");
        return ++drawn == 1 ? QStringLiteral("abc") : QStringLiteral("xy");
    });
    // The second text is drawn only after the first sender has started, yet the second sender's
    // pitch (650 + 100) and speed (20 - 5) are already in place by then.
    EXPECT_EQ(events,
              (std::vector<std::string>{"draw", "start 1 750 15", "draw", "start 2 750 15"}));
    EXPECT_EQ(first.Pitch(), 800);
    EXPECT_EQ(second.Pitch(), 750);
    EXPECT_EQ(first.Speed(), 15);
    EXPECT_EQ(second.Speed(), 15);
    EXPECT_TRUE(first.Connected());
    EXPECT_TRUE(second.Connected());
    EXPECT_EQ(first.TextToSend(), "abc");
    EXPECT_EQ(second.TextToSend(), "xy");
    EXPECT_EQ(first.Position(), 2);
    EXPECT_EQ(second.Position(), 2);

    // Both play together in the mix.
    std::vector<std::int16_t> mix;
    backend.setMixSink([&](const std::int16_t *samples, int frames) {
        // Each frame holds two samples, left and right, hence twice the frame count.
        mix.insert(mix.end(), samples, samples + 2 * frames);
    });
    backend.runFor(44100);
    // The sink writes into the local mix by reference, so it is detached once the recording is
    // done.
    backend.setMixSink({});
    bool sound = false;
    for (const std::int16_t v : mix)
        sound = sound || v != 0;
    EXPECT_TRUE(sound);

    // With the texts given as strings.
    first.Close();
    second.Close();
    // The start handlers are still connected and would append to the first round's four entries.
    events.clear();
    QrmRules::setUp(first, second, 700, 35, QStringLiteral("k"), QStringLiteral("r"));
    EXPECT_EQ(events, (std::vector<std::string>{"start 1 600 30", "start 2 600 30"}));
    EXPECT_EQ(first.Pitch(), 550);
    EXPECT_EQ(second.Pitch(), 600);
    EXPECT_EQ(first.Speed(), 30);
    EXPECT_EQ(first.TextToSend(), "k");
    EXPECT_EQ(second.TextToSend(), "r");
}

} // namespace
