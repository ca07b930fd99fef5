#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <QSettings>

#include "../app/AppTestSupport.h"
#include "../e2e/ToneAnalysis.h"
#include "RenderFixture.h"
#include "WavData.h"
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"

// Every signal option of `render` is checked by ear in the file it writes: a one-minute
// session is rendered through the real command and its samples are measured for what the
// option should make a listener hear. Comparing files alone cannot tell an option that does
// nothing from one that works.

namespace {

constexpr double kFullTone = 16000; // the peak of a mark at full level
constexpr int kThreshold = 1000; // a frame louder than this belongs to a mark
constexpr std::int64_t kHold = 100; // a quieter stretch shorter than this is a zero crossing

struct Mark
{
    std::int64_t start = 0; ///< first frame louder than the threshold
    std::int64_t frames = 0; ///< up to the last such frame
    int peak = 0;
};

/// The marks of a signal without noise, as the key went down and up.
std::vector<Mark> marksOf(const std::vector<std::int16_t> &samples)
{
    std::vector<Mark> marks;
    const std::int64_t frames = ToneAnalysis::framesIn(samples);
    std::int64_t lastLoud = -kHold - 1;
    for (std::int64_t i = 0; i < frames; ++i) {
        const int v = std::abs(int(samples[static_cast<std::size_t>(2 * i)]));
        if (v < kThreshold)
            continue;
        if (i - lastLoud > kHold)
            marks.push_back({i, 0, 0});
        Mark &m = marks.back();
        m.frames = i + 1 - m.start;
        m.peak = std::max(m.peak, v);
        lastLoud = i;
    }
    return marks;
}

/// The tone's frequency in frames [from, to), from its rising zero crossings.
double frequencyIn(const std::vector<std::int16_t> &samples, std::int64_t from, std::int64_t to)
{
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (std::int64_t i = from + 1; i < to; ++i) {
        const double a = samples[static_cast<std::size_t>(2 * (i - 1))];
        const double b = samples[static_cast<std::size_t>(2 * i)];
        if (a < 0 && b >= 0) {
            const double at = double(i - 1) + a / (a - b);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * ToneAnalysis::kFramesPerSecond / (last - first) : 0;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

/// What a listener hears in one rendered session, measured.
struct Heard
{
    std::vector<std::int16_t> samples;
    std::vector<Mark> marks;
    /// Frames of one dot, as the shortest key-down to key-down step (a dot and its space).
    double unitFrames = 0;
    /// The tone in the middle of the marks, Hz.
    double pitch = 0;
    /// How far the tone climbs from the start to the end of a mark, Hz (the median).
    double riseAcrossMark = 0;
    /// The key-down to key-down steps that are not whole dots of unit frames (0..1).
    double offGrid = 0;
    /// The widest spread of the marks of dots, in dots.
    double dotSpread = 0;
    /// The widest spread of a dot's mark share of its dot and space (0..1).
    double dotShareSpread = 0;
    /// Two marks of one character, at least, differ in level.
    int levelChangesInACharacter = 0;
    /// Level of the blocks without the practice tone, root mean square.
    double quietLevel = 0;
};

/// Share of the 20 ms blocks that hold a tone of hz at two thirds of an interfering station's
/// amplitude (3750) or more; the practice tone 100 Hz away leaks less into it at its edges.
double blocksWithTone(const Heard &h, double hz)
{
    const std::int64_t frames = ToneAnalysis::framesIn(h.samples);
    int with = 0, blocks = 0;
    for (std::int64_t b = 0; b + ToneAnalysis::kBlockFrames <= frames;
         b += ToneAnalysis::kBlockFrames, ++blocks) {
        if (ToneAnalysis::toneAmplitude(h.samples, b, ToneAnalysis::kBlockFrames, hz) > 2500)
            ++with;
    }
    return blocks > 0 ? double(with) / blocks : 0;
}

Heard listen(const QByteArray &wav, double expectedUnitFrames, double pitch)
{
    Heard h;
    h.samples = wavSamples(wav);
    const std::vector<std::int16_t> &s = h.samples;
    h.marks = marksOf(s);

    std::vector<std::int64_t> steps;
    for (std::size_t i = 1; i < h.marks.size(); ++i)
        steps.push_back(h.marks[i].start - h.marks[i - 1].start);
    if (!steps.empty())
        h.unitFrames = double(*std::min_element(steps.begin(), steps.end())) / 2;

    std::vector<double> pitches;
    std::vector<double> rises;
    for (const Mark &m : h.marks) {
        if (m.frames < 1200)
            continue;
        // Off the edges, where the envelope rises and falls.
        const std::int64_t from = m.start + 50;
        const std::int64_t to = m.start + m.frames - 50;
        const std::int64_t third = (to - from) / 3;
        pitches.push_back(frequencyIn(s, from + third, to - third));
        const double early = frequencyIn(s, from, from + third);
        const double late = frequencyIn(s, to - third, to);
        rises.push_back((late - early) * double(m.frames) / double(to - from - third));
    }
    h.pitch = median(pitches);
    h.riseAcrossMark = median(rises);

    int off = 0;
    for (const std::int64_t step : steps) {
        const double dots = double(step) / expectedUnitFrames;
        if (std::abs(dots - std::round(dots)) > 0.05)
            ++off;
    }
    h.offGrid = steps.empty() ? 0 : double(off) / double(steps.size());

    // A dot is a mark shorter than two dots; the next mark of the same character follows
    // within two more.
    double shortest = 1e9, longest = 0, lowShare = 1, highShare = 0;
    for (std::size_t i = 0; i < h.marks.size(); ++i) {
        const Mark &m = h.marks[i];
        if (double(m.frames) >= 2 * expectedUnitFrames)
            continue;
        shortest = std::min(shortest, double(m.frames));
        longest = std::max(longest, double(m.frames));
        if (i + 1 < h.marks.size() && double(steps[i]) < 2.5 * expectedUnitFrames) {
            const double share = double(m.frames) / double(steps[i]);
            lowShare = std::min(lowShare, share);
            highShare = std::max(highShare, share);
        }
    }
    h.dotSpread = longest > 0 ? (longest - shortest) / expectedUnitFrames : 0;
    h.dotShareSpread = highShare > lowShare ? highShare - lowShare : 0;

    for (std::size_t i = 1; i < h.marks.size(); ++i) {
        const bool sameCharacter
            = double(h.marks[i].start - h.marks[i - 1].start - h.marks[i - 1].frames)
            < 1.5 * expectedUnitFrames;
        if (sameCharacter && std::abs(h.marks[i].peak - h.marks[i - 1].peak) > kFullTone / 100)
            ++h.levelChangesInACharacter;
    }

    // The noise, in the blocks that neither hold the practice tone nor touch one that does
    // (a block at a mark's edge holds too little of it to tell).
    const std::int64_t frames = ToneAnalysis::framesIn(s);
    std::vector<bool> tone;
    for (std::int64_t b = 0; b + ToneAnalysis::kBlockFrames <= frames;
         b += ToneAnalysis::kBlockFrames)
        tone.push_back(ToneAnalysis::toneAmplitude(s, b, ToneAnalysis::kBlockFrames, pitch) > 1000);
    double squares = 0;
    std::int64_t quietFrames = 0;
    for (std::size_t k = 1; k + 1 < tone.size(); ++k) {
        if (tone[k - 1] || tone[k] || tone[k + 1])
            continue;
        const auto b = static_cast<std::int64_t>(k) * ToneAnalysis::kBlockFrames;
        for (std::int64_t i = b; i < b + ToneAnalysis::kBlockFrames; ++i) {
            const double v = s[static_cast<std::size_t>(2 * i)];
            squares += v * v;
        }
        quietFrames += ToneAnalysis::kBlockFrames;
    }
    h.quietLevel = quietFrames > 0 ? std::sqrt(squares / double(quietFrames)) : 0;
    return h;
}

int lowestPeak(const Heard &h)
{
    int low = h.marks.empty() ? 0 : h.marks.front().peak;
    for (const Mark &m : h.marks)
        low = std::min(low, m.peak);
    return low;
}

int highestPeak(const Heard &h)
{
    int high = 0;
    for (const Mark &m : h.marks)
        high = std::max(high, m.peak);
    return high;
}

// 25 wpm, the stored default: 48 ms a dot, 2116 frames.
constexpr double kDefaultUnit = 2116;
constexpr double kDefaultPitch = 750;

/// A clean signal keyed evenly at the pitch, the speed and the level given.
void expectPlainKeying(const Heard &h, double pitch, double unit, double peak)
{
    EXPECT_NEAR(h.pitch, pitch, 1.0);
    EXPECT_NEAR(h.riseAcrossMark, 0, 1.5) << "no chirp";
    EXPECT_NEAR(h.unitFrames, unit, 2);
    EXPECT_EQ(h.offGrid, 0) << "every step whole dots";
    EXPECT_LT(h.dotSpread, 0.01) << "every dot alike";
    EXPECT_LT(h.dotShareSpread, 0.01) << "every dot splits alike";
    EXPECT_NEAR(highestPeak(h), peak, kFullTone / 100);
    EXPECT_NEAR(lowestPeak(h), peak, kFullTone / 100) << "no fading";
    EXPECT_EQ(h.quietLevel, 0) << "no noise";
}

struct Signature
{
    const char *what;
    QStringList options;
    /// Stored settings the render starts from ("Setup/..." keys).
    std::vector<std::pair<const char *, const char *>> stored;
    std::function<void(const Heard &)> expect;
};

class RenderSignatureTest : public RenderFixture
{
};

} // namespace

TEST_F(RenderSignatureTest, EverySignalOptionIsHeardInTheRender)
{
    const Signature signatures[] = {
        {"nothing",
         {},
         {},
         [](const Heard &h) {
             expectPlainKeying(h, kDefaultPitch, kDefaultUnit, kFullTone);
             EXPECT_LT(blocksWithTone(h, 600), 0.01);
             EXPECT_LT(blocksWithTone(h, 650), 0.05);
         }},
        {"--chirp",
         {"--chirp"},
         {},
         [](const Heard &h) {
             // Every mark climbs in 1 Hz steps and ends 25 Hz above the pitch.
             EXPECT_NEAR(h.riseAcrossMark, 25, 3);
             EXPECT_NEAR(h.pitch, kDefaultPitch + 12.5, 3);
             EXPECT_EQ(h.offGrid, 0);
         }},
        {"stored Chirp",
         {},
         {{"Setup/Chirp", "1"}},
         [](const Heard &h) {
             EXPECT_NEAR(h.riseAcrossMark, 25, 3);
         }},
        {"--weighting",
         {"--weighting"},
         {},
         [](const Heard &h) {
             // The split of mark and space moves (weights 30 to 69 percent) while every
             // step of the key stays whole dots.
             EXPECT_GT(h.dotShareSpread, 0.3);
             EXPECT_EQ(h.offGrid, 0);
             EXPECT_NEAR(h.riseAcrossMark, 0, 1.5);
         }},
        {"--straight-key good",
         {"--straight-key", "good"},
         {},
         [](const Heard &h) {
             // Dots of 80, 100 and 120 percent; the steps no longer keep to the dot.
             EXPECT_NEAR(h.dotSpread, 0.4, 0.02);
             EXPECT_GT(h.offGrid, 0.3);
             EXPECT_NEAR(h.pitch, kDefaultPitch, 1.0);
         }},
        {"--straight-key bad",
         {"--straight-key", "bad"},
         {},
         [](const Heard &h) {
             EXPECT_NEAR(h.dotSpread, 0.6, 0.02);
             EXPECT_GT(h.offGrid, 0.3);
         }},
        {"--noise S5",
         {"--noise", "S5"},
         {},
         [](const Heard &h) {
             // Amplitude 6400, spread evenly: 6400 / sqrt(12) in the gaps too.
             EXPECT_NEAR(h.quietLevel, 6400 / std::sqrt(12.0), 60);
         }},
        {"--noise S9",
         {"--noise", "S9"},
         {},
         [](const Heard &h) {
             EXPECT_NEAR(h.quietLevel, 12800 / std::sqrt(12.0), 120);
         }},
        {"--signal S5",
         {"--signal", "S5"},
         {},
         [](const Heard &h) {
             expectPlainKeying(h, kDefaultPitch, kDefaultUnit, kFullTone * 62 / 100);
         }},
        {"--qsb fast-deep",
         {"--qsb", "fast-deep"},
         {},
         [](const Heard &h) {
             // Down to 30 percent and back, in steps of one character.
             EXPECT_NEAR(highestPeak(h), kFullTone, kFullTone / 50);
             EXPECT_NEAR(lowestPeak(h), kFullTone * 0.3, kFullTone / 20);
             EXPECT_EQ(h.levelChangesInACharacter, 0);
             EXPECT_EQ(h.quietLevel, 0);
         }},
        {"--qsb slow-shallow",
         {"--qsb", "slow-shallow"},
         {},
         [](const Heard &h) {
             EXPECT_NEAR(highestPeak(h), kFullTone, kFullTone / 50);
             EXPECT_NEAR(lowestPeak(h), kFullTone * 0.7, kFullTone / 20);
             EXPECT_EQ(h.levelChangesInACharacter, 0);
         }},
        {"--qrm",
         {"--qrm"},
         {},
         [](const Heard &h) {
             // Two stations 150 and 100 Hz below the pitch, keying under the practice tone.
             EXPECT_GT(blocksWithTone(h, 600), 0.3);
             EXPECT_GT(blocksWithTone(h, 650), 0.3);
             EXPECT_GT(blocksWithTone(h, kDefaultPitch), 0.3);
         }},
        {"--pitch 600",
         {"--pitch", "600"},
         {},
         [](const Heard &h) {
             expectPlainKeying(h, 600, kDefaultUnit, kFullTone);
         }},
        {"--pitch 600 --qrm",
         {"--pitch", "600", "--qrm"},
         {},
         [](const Heard &h) {
             // Below 700 Hz the stations sit above the pitch.
             EXPECT_GT(blocksWithTone(h, 750), 0.3);
             EXPECT_GT(blocksWithTone(h, 700), 0.3);
             EXPECT_LT(blocksWithTone(h, 450), 0.01);
         }},
        {"--wpm 40",
         {"--wpm", "40"},
         {},
         [](const Heard &h) {
             // 30 ms a dot: 1323 frames.
             expectPlainKeying(h, kDefaultPitch, 1323, kFullTone);
         }},
    };
    int row = 0;
    for (const Signature &s : signatures) {
        SCOPED_TRACE(s.what);
        {
            QSettings settings = userSettings();
            settings.clear();
            for (const auto &[key, value] : s.stored)
                settings.setValue(QLatin1String(key), QLatin1String(value));
            settings.sync();
        }
        const QString out = m_dir.filePath(QStringLiteral("signature%1.wav").arg(row++));
        RenderOptions options;
        QString error;
        ASSERT_TRUE(parseRenderOptions(QStringList{QStringLiteral("-o"), out,
                                                   QStringLiteral("--minutes"), QStringLiteral("1"),
                                                   QStringLiteral("--lesson"), QStringLiteral("10"),
                                                   QStringLiteral("--seed"), QStringLiteral("7")}
                                           + s.options,
                                       &options, &error))
            << qPrintable(error);
        const RenderResult r = SessionRenderer(options).run();
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);
        ASSERT_GE(r.frames, 60 * ToneAnalysis::kFramesPerSecond);

        // The rows change the speed only to 40 wpm and the pitch only to 600 Hz.
        const double unit = s.options.contains(QStringLiteral("--wpm")) ? 1323 : kDefaultUnit;
        const double pitch = s.options.contains(QStringLiteral("--pitch")) ? 600 : kDefaultPitch;
        const Heard heard = listen(readBytes(out), unit, pitch);
        // Noise and interfering stations fill the gaps: no keying to measure there.
        if (!s.options.contains(QStringLiteral("--noise"))
            && !s.options.contains(QStringLiteral("--qrm"))) {
            ASSERT_GT(heard.marks.size(), 200u);
        }
        s.expect(heard);
    }
}
