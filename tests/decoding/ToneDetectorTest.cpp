#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "KeyedText.h"
#include "decoding/TimelineDecoder.h"
#include "decoding/ToneDetector.h"

// The tone detector on sound made here from known timelines: a tone with soft edges, at
// several rates and pitches, alone and in noise.

namespace {

// The sound of a timeline: a tone of amplitude 0.5 with raised-cosine edges of 4 ms, plus
// white noise of the given root-mean-square level.
std::vector<float> toneOf(const KeyTimeline &timeline, int rate, double pitch, double noise,
                          double leadSeconds = 0.3)
{
    const auto lead = static_cast<std::int64_t>(leadSeconds * 1e9);
    const double seconds = (static_cast<double>(timeline.back().atNs + 2 * lead)) / 1e9;
    std::vector<float> out(static_cast<std::size_t>(seconds * rate));
    std::mt19937 random(5);
    std::normal_distribution<double> gauss(0.0, noise);
    const double edge = 0.004 * rate;
    for (std::size_t m = 0; m + 1 < timeline.size(); m += 2) {
        const double from = static_cast<double>(timeline[m].atNs + lead) * rate / 1e9;
        const double to = static_cast<double>(timeline[m + 1].atNs + lead) * rate / 1e9;
        for (auto i = static_cast<std::size_t>(from);
             i < static_cast<std::size_t>(to + edge) && i < out.size(); ++i) {
            const double t = static_cast<double>(i);
            double gain = 1.0;
            if (t < from + edge)
                gain = 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(0.0, t - from) / edge);
            if (t > to)
                gain = 0.5 + 0.5 * std::cos(std::numbers::pi * std::min(edge, t - to) / edge);
            out[i] += static_cast<float>(0.5 * gain
                                         * std::sin(2 * std::numbers::pi * pitch * t / rate));
        }
    }
    for (float &v : out)
        v += static_cast<float>(gauss(random));
    return out;
}

KeyTimeline detect(const std::vector<float> &sound, int rate, std::size_t chunk,
                   double *pitch = nullptr)
{
    ToneDetector detector(ToneDetector::Options{.sampleRate = rate});
    KeyTimeline found;
    for (std::size_t at = 0; at < sound.size(); at += chunk) {
        const std::size_t n = std::min(chunk, sound.size() - at);
        detector.feed(sound.data() + at, n, static_cast<std::int64_t>(at * 1e9 / rate));
        const KeyTimeline part = detector.take();
        found.insert(found.end(), part.begin(), part.end());
    }
    detector.finish();
    const KeyTimeline last = detector.take();
    found.insert(found.end(), last.begin(), last.end());
    if (pitch)
        *pitch = detector.pitchHz();
    return found;
}

} // namespace

TEST(ToneDetectorTest, EdgesComeWithinAMillisecondAtAnyRatePitchAndChunk)
{
    const KeyTimeline keyed = KeyedText::timeline("paris 73", KeyedText::Keying{.wpm = 40});
    const struct
    {
        int rate;
        double pitch;
        std::size_t chunk;
    } cases[] = {{44100, 600, 441}, {48000, 1500, 4096}, {8000, 300, 1}, {22050, 803.5, 1000000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rate << " Hz, pitch " << c.pitch << ", chunks of " << c.chunk);
        double pitch = 0;
        const KeyTimeline found
            = detect(toneOf(keyed, c.rate, c.pitch, 0.0), c.rate, c.chunk, &pitch);
        EXPECT_NEAR(pitch, c.pitch, 5.0);
        ASSERT_EQ(found.size(), keyed.size());
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            EXPECT_EQ(found[i].down, keyed[i].down);
            // The sound starts 0.3 s before the timeline, and each edge is half-way up or
            // down 2 ms after its time.
            EXPECT_NEAR(static_cast<double>(found[i].atNs - 302'000'000 - keyed[i].atNs), 0.0, 1e6)
                << i;
        }
    }
}

TEST(ToneDetectorTest, NoiseNeitherBreaksMarksNorKeysInTheGaps)
{
    // White noise at 10 dB below the tone over the whole band, and at the tone's own level.
    const KeyTimeline keyed = KeyedText::timeline("cq cq de dl1abc", KeyedText::Keying{.wpm = 25});
    for (const double snrDb : {10.0, 0.0}) {
        SCOPED_TRACE(snrDb);
        const double noise = std::sqrt(0.125 / std::pow(10.0, snrDb / 10));
        const KeyTimeline found = detect(toneOf(keyed, 44100, 700, noise), 44100, 2048);
        EXPECT_EQ(KeyedText::decode(found), "cq cq de dl1abc");
    }
}

TEST(ToneDetectorTest, SilenceAndNoiseAloneGiveNothing)
{
    for (const double noise : {0.0, 0.1}) {
        SCOPED_TRACE(noise);
        std::vector<float> sound(44100 * 3);
        std::mt19937 random(2);
        std::normal_distribution<double> gauss(0.0, noise);
        for (float &v : sound)
            v = static_cast<float>(gauss(random));
        double pitch = -1;
        EXPECT_TRUE(detect(sound, 44100, 1000, &pitch).empty());
        EXPECT_EQ(pitch, 0.0);
    }
}

TEST(ToneDetectorTest, AToneThatStillSoundsAtTheEndIsClosedThere)
{
    const int rate = 16000;
    std::vector<float> sound(rate);
    for (std::size_t i = rate / 2; i < sound.size(); ++i)
        sound[i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 500 * i / rate));
    const KeyTimeline found = detect(sound, rate, 1600);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0].atNs / 1e9, 0.5, 0.002);
    EXPECT_FALSE(found[1].down);
    EXPECT_EQ(found[1].atNs, 1'000'000'000);
}

TEST(ToneDetectorTest, ALiveCaptureShowsEachCharacterSoonAfterItEnds)
{
    // 40 wpm in pieces of 5 ms, as a capture hands them on: the decoder is advanced to where
    // the detector has settled, and shows every character long before the input ends, and
    // before the detector's lag could split one.
    const int rate = 48000;
    const KeyTimeline keyed = KeyedText::timeline("paris paris", KeyedText::Keying{.wpm = 40});
    std::vector<float> sound = toneOf(keyed, rate, 650, 0.01);
    sound.resize(sound.size() + rate, 0.0f); // a second of silence after it
    ToneDetector detector(ToneDetector::Options{.sampleRate = rate});
    TimelineDecoder decoder;
    QString shown;
    std::int64_t lastSettled = 0;
    const std::size_t piece = rate / 200;
    for (std::size_t at = 0; at + piece <= sound.size(); at += piece) {
        detector.feed(sound.data() + at, piece, static_cast<std::int64_t>(at * 1e9 / rate));
        for (const KeyTransition &t : detector.take()) {
            EXPECT_GE(t.atNs, lastSettled) << "an edge before the time said to be settled";
            decoder.feed(t);
        }
        const std::int64_t settled = detector.settledUntilNs();
        EXPECT_GE(settled, lastSettled);
        lastSettled = settled;
        decoder.advanceTo(settled);
        shown += decoder.takeText();
    }
    // All of it is shown before the input ends, and the silence after it ends the word.
    EXPECT_EQ(shown, "paris paris ");
    // The last character is shown within half a second of its end (the sound starts 0.3 s
    // in, so its end lies at 0.3 s + the timeline's end).
    EXPECT_GT(lastSettled, keyed.back().atNs + 300'000'000);
}
