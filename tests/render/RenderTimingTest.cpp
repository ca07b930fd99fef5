#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <QSettings>

#include "../app/AppTestSupport.h"
#include "../signal/SignalSpectrum.h"
#include "RenderFixture.h"
#include "WavData.h"
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"

// The two timings of `render`, measured in the files it writes: the PARIS speed, the
// Farnsworth gaps, the width of the keying's spectrum and the noise between the marks.

namespace {

// Frames per second. The vectors measured here hold one channel, so an index is a frame and 44100
// of them are one second.
constexpr double kRate = 44100;

struct Mark
{
    std::int64_t start = 0;
    // One past the last frame that is not silent, so the next mark's start minus this end is the
    // number of silent frames between them.
    std::int64_t end = 0;
};

// Runs of frames that are not silent, joined across the tone's own zero crossings.
std::vector<Mark> marksOf(const std::vector<std::int16_t> &left)
{
    std::vector<Mark> marks;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i] == 0)
            continue;
        const auto frame = static_cast<std::int64_t>(i);
        // The tone itself passes through zero, so up to 40 silent frames stay inside a mark and
        // the 41st splits it. Testing for an empty list first keeps back() from being called
        // without a mark.
        if (marks.empty() || frame - marks.back().end > 40)
            marks.push_back({frame, frame + 1});
        else
            marks.back().end = frame + 1;
    }
    return marks;
}

// The silence between two marks, with the frames each quiet edge loses to silence given back.
double gapBetween(const Mark &a, const Mark &b)
{
    return static_cast<double>(b.start - a.end) - 6;
}

class RenderTimingTest : public RenderFixture
{
protected:
    void SetUp() override
    {
        // The base must run first: it checks the folder that the text file goes into and clears
        // the settings.
        RenderFixture::SetUp();
        // A failed ASSERT leaves only the function it stands in, so the base's failure has to be
        // looked for here before the folder is used.
        if (HasFatalFailure())
            return;
        m_text = m_dir.filePath(QStringLiteral("paris.txt"));
        QByteArray words;
        for (int i = 0; i < kWords; ++i)
            words += "paris ";
        ASSERT_TRUE(writeBytes(m_text, words + "\n"));
    }

    std::vector<std::int16_t> render(const QStringList &options)
    {
        return wavLeftChannel(renderFile(options, 11));
    }

    QByteArray renderFile(const QStringList &options, int seed)
    {
        const QString out = m_dir.filePath(QStringLiteral("timing%1.wav").arg(m_row++));
        RenderOptions parsed;
        QString error;
        EXPECT_TRUE(parseRenderOptions(
            QStringList{QStringLiteral("-o"), out, QStringLiteral("--seed"), QString::number(seed)}
                + options,
            &parsed, &error))
            << qPrintable(error);
        const RenderResult r = SessionRenderer(parsed).run();
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.message);
        return readBytes(out);
    }

    /// The first marks of the PARIS words: those after a silence longer than longestInWord.
    static std::vector<std::int64_t> wordStarts(const std::vector<Mark> &marks,
                                                double longestInWord)
    {
        std::vector<std::int64_t> starts;
        // The first mark has no silence before it, so the first word is not listed: twelve words
        // give eleven starts at most.
        for (std::size_t i = 1; i < marks.size(); ++i) {
            if (gapBetween(marks[i - 1], marks[i]) > longestInWord)
                starts.push_back(marks[i].start);
        }
        return starts;
    }

    static constexpr int kWords = 12;
    QString m_text;
    int m_row = 0;
};

} // namespace

TEST_F(RenderTimingTest, StandardTimingPlaysEverySpeedAtItsParisSpeed)
{
    for (int wpm = 15; wpm <= 80; wpm += 5) {
        SCOPED_TRACE(wpm);
        const auto left
            = render({"--text", m_text, "--wpm", QString::number(wpm), "--timing", "standard"});
        // Five units lie midway between the three of a character gap and the seven of a word gap.
        // At 15 wpm a unit is 3528 frames, so the limit is 17640, between 10584 and 24696.
        const std::vector<std::int64_t> starts = wordStarts(marksOf(left), 5 * 1.2 * kRate / wpm);
        ASSERT_GE(starts.size(), kWords - 2u);
        // The mean step from word to word. At 15 wpm PARIS takes 50 units, 176400 frames, and 60 *
        // 44100 / 176400 gives back 15.
        const double period = static_cast<double>(starts.back() - starts.front())
            / static_cast<double>(starts.size() - 1);
        const double measuredWpm = 60 * kRate / period;
        EXPECT_NEAR(measuredWpm / wpm, 1.0, 0.005);
    }
    // The classic timing, kept as it is, plays slow: a word space of ten units makes PARIS
    // 53 units of 2116 frames, so 25 wpm plays 23.6.
    const auto classic = render({"--text", m_text, "--wpm", "25"});
    const std::vector<std::int64_t> starts = wordStarts(marksOf(classic), 5 * 2116);
    ASSERT_GE(starts.size(), kWords - 2u);
    const double period = static_cast<double>(starts.back() - starts.front())
        / static_cast<double>(starts.size() - 1);
    EXPECT_NEAR(60 * kRate / period, 60 * kRate / (53 * 2116), 0.01);
}

TEST_F(RenderTimingTest, FarnsworthSpacingFollowsTheArrlFormulaInEveryMode)
{
    const struct
    {
        const char *wpm;
        const char *effective;
        // Character speed and effective speed in wpm. Five eighths of 25 is 15.625, but the speed
        // expected is the whole number 15; the half percent allowed below would not cover the
        // difference.
        double c, s;
    } cases[] = {{"25", "5/8", 25, 15}, {"20", "1/4", 20, 5}};
    for (const auto &k : cases) {
        // Seconds of spacing in one PARIS word: its 31 units of marks and element spaces take 37.2
        // / c seconds, and the rest of 60 / s is shared among 19 units of gaps. For 25 and 15 that
        // is 2.512 s, a character gap of about 17492 frames and a word gap of about 40813.
        const double ta = (60 * k.c - 37.2 * k.s) / (k.s * k.c);
        const double characterGap = 3 * ta / 19 * kRate;
        const double wordGap = 7 * ta / 19 * kRate;
        const double unit = 1.2 * kRate / k.c;
        for (const char *mode : {"words", "characters"}) {
            SCOPED_TRACE(std::string(k.wpm) + "/" + k.effective + " " + mode);
            const auto left = render({"--text", m_text, "--wpm", k.wpm, "--effective", k.effective,
                                      "--effective-mode", mode, "--timing", "standard"});
            const std::vector<Mark> marks = marksOf(left);
            // PARIS has 14 marks, so this asks for more than ten words' worth.
            ASSERT_GT(marks.size(), 14u * (kWords - 2));
            int characters = 0, words = 0;
            for (std::size_t i = 1; i < marks.size(); ++i) {
                const double gap = gapBetween(marks[i - 1], marks[i]);
                // Spaces inside a character last one unit and are not stretched, so they are left
                // out of both counts.
                if (gap < 2 * unit)
                    continue;
                // The midpoint of the two expected gaps decides which one a silence is compared
                // with, about 29152 frames in the first case.
                if (gap > (characterGap + wordGap) / 2) {
                    ++words;
                    EXPECT_NEAR(gap / wordGap, 1.0, 0.01) << "word gap " << i;
                } else {
                    ++characters;
                    EXPECT_NEAR(gap / characterGap, 1.0, 0.01) << "character gap " << i;
                }
            }
            EXPECT_GE(words, kWords - 2);
            EXPECT_GE(characters, 4 * (kWords - 2));
            // The gaps may each be right within one percent; the word period checks that together
            // they yield the effective speed.
            const std::vector<std::int64_t> starts
                = wordStarts(marks, (characterGap + wordGap) / 2);
            const double period = static_cast<double>(starts.back() - starts.front())
                / static_cast<double>(starts.size() - 1);
            EXPECT_NEAR(60 * kRate / period / k.s, 1.0, 0.005) << "the effective speed";
        }
    }
}

TEST_F(RenderTimingTest, RandomGroupsKeepToTheSameGaps)
{
    // Random groups at 25 wpm, effective 15: every silence is an element space, a character
    // gap or a word gap of the formula.
    const auto left = render(
        {"--minutes", "1", "--lesson", "10", "--effective", "5/8", "--timing", "standard"});
    // No --wpm is given, so the 25 here relies on the stored default.
    const double ta = (60 * 25 - 37.2 * 15) / (15.0 * 25);
    const double unit = 1.2 * kRate / 25;
    const std::vector<Mark> marks = marksOf(left);
    ASSERT_GT(marks.size(), 100u);
    int off = 0;
    for (std::size_t i = 1; i < marks.size(); ++i) {
        const double gap = gapBetween(marks[i - 1], marks[i]);
        // The element space is allowed eight frames either way, the far longer gaps one percent of
        // their length.
        const bool known = std::abs(gap - unit) < 8
            || std::abs(gap / (3 * ta / 19 * kRate) - 1) < 0.01
            || std::abs(gap / (7 * ta / 19 * kRate) - 1) < 0.01;
        if (!known)
            ++off;
    }
    EXPECT_EQ(off, 0);
}

TEST_F(RenderTimingTest, ShapedKeyingNarrowsTheSpectrumAndNoiseNeverDropsOut)
{
    constexpr std::size_t kSize = 1 << 17;
    const auto widthOf = [&](const std::vector<std::int16_t> &left) {
        // Takes kSize frames, about three seconds, from a quarter of the way in, past the start of
        // the session. The render must be long enough for that: 400 fives at 12 units each run to
        // minutes.
        std::vector<double> middle(left.begin() + static_cast<std::ptrdiff_t>(left.size() / 4),
                                   left.begin()
                                       + static_cast<std::ptrdiff_t>(left.size() / 4 + kSize));
        return SignalSpectrum::widthAt(SignalSpectrum::powerSpectrum(middle, kSize), kSize, 60);
    };
    // Fives are nothing but dots: a 25 wpm dot train with a character gap now and then.
    const QString fives = m_dir.filePath(QStringLiteral("fives.txt"));
    ASSERT_TRUE(writeBytes(fives, QByteArray(400, '5') + "\n"));
    const QStringList dots{"--text", fives};
    const double standard = widthOf(render(dots + QStringList{"--timing", "standard"}));
    const double classic = widthOf(render(dots));
    EXPECT_LE(standard, 1100.0);
    EXPECT_GT(classic, 1300.0);

    // Noise at "S9": the classic noise pauses for a few frames where a character starts; the
    // receiver noise runs on through every frame at the same loudness.
    const auto longestSilence = [](const std::vector<std::int16_t> &left) {
        int run = 0, longest = 0;
        for (const std::int16_t v : left) {
            // Any frame other than zero starts the count again, so only unbroken silence adds up.
            run = v == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    const auto rms = [](const std::vector<std::int16_t> &left) {
        double sum = 0;
        for (const std::int16_t v : left)
            sum += double(v) * v;
        return std::sqrt(sum / static_cast<double>(left.size()));
    };
    // At "S1" the tone is faint beside the noise, so the level is nearly the noise's own.
    const QStringList noisy = QStringList{"--minutes", "1", "--lesson", "10"}
        + QStringList{"--noise", "S9", "--signal", "S1"};
    const auto standardNoise = render(noisy + QStringList{"--timing", "standard"});
    const auto classicNoise = render(noisy);
    // Noise may touch zero by chance for a frame or two, so a pause counts from three frames on.
    EXPECT_LE(longestSilence(standardNoise), 2);
    EXPECT_GE(longestSilence(classicNoise), 3);
    EXPECT_NEAR(rms(standardNoise) / rms(classicNoise), 1.0, 0.05);
}

// The receiver noise on a strong signal under both interfering stations: the mix of all
// three voices, on both channels, stays within the range every synthesised value keeps to.
TEST_F(RenderTimingTest, StandardMixStaysWithinTheSynthesisRange)
{
    const QStringList strong{"--timing", "standard", "--qrm", "--noise", "S9", "--signal", "S9"};
    const struct
    {
        QStringList more;
        int seed;
    } cases[] = {
        {{}, 1},
        {{}, 11},
        {{"--lesson", "40", "--wpm", "40"}, 7},
        {{"--keying-edge", "2", "--chirp", "--weighting", "--lesson", "20"}, 3},
        {{"--straight-key", "bad", "--speed-dither", "10", "--pitch", "1500"}, 5},
    };
    int atTheLimit = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(
            qPrintable(c.more.join(QLatin1Char(' ')) + QStringLiteral(" seed %1").arg(c.seed)));
        const std::vector<std::int16_t> samples = wavSamples(renderFile(strong + c.more, c.seed));
        ASSERT_GT(samples.size(), 1000000u);
        const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
        EXPECT_GE(*lowest, -32000);
        EXPECT_LE(*highest, 32000);
        atTheLimit
            += static_cast<int>(std::count_if(samples.begin(), samples.end(), [](std::int16_t v) {
                   return v == 32000 || v == -32000;
               }));
    }
    // The sessions are strong enough to reach the limit: they are the ones that went past it.
    EXPECT_GT(atTheLimit, 0);
}

TEST_F(RenderTimingTest, ClassicTimingIsTheDefaultToTheSample)
{
    const QStringList session{"--minutes", "1",       "--lesson",       "12",  "--noise",
                              "S5",        "--chirp", "--straight-key", "bad", "--qrm"};
    const auto plain = render(session);
    // The keying edge is given as well to show that it changes nothing under classic timing.
    const auto classic = render(session + QStringList{"--timing", "classic", "--keying-edge", "9"});
    // Two empty renders would also compare equal, so there must be samples first.
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(plain == classic);
    // A stored Standard timing is overridden for the run by --timing classic.
    {
        QSettings settings = userSettings();
        // 1 is Standard, the same value that --timing=standard parses to.
        settings.setValue(QStringLiteral("Setup/Timing"), 1);
        // Written out before the next render, which starts from the stored settings.
        settings.sync();
    }
    EXPECT_TRUE(render(session + QStringList{"--timing", "classic"}) == plain);
    // Without this the override check would prove little: it shows that the stored timing does
    // take effect when no option replaces it.
    EXPECT_FALSE(render(session) == plain);
}

TEST_F(RenderTimingTest, BadTimingOptionsAreNamed)
{
    const struct
    {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"--timing", "exact"}, "render: --timing needs classic or standard, not 'exact'"},
        {{"--keying-edge", "1"},
         "render: --keying-edge needs a keying edge from 2 to 10 ms, not '1'"},
        {{"--keying-edge", "11"},
         "render: --keying-edge needs a keying edge from 2 to 10 ms, not '11'"},
    };
    for (const auto &c : cases) {
        RenderOptions options;
        QString error;
        EXPECT_FALSE(parseRenderOptions(QStringList{"-o", "x.wav"} + c.args, &options, &error));
        EXPECT_EQ(error, QLatin1String(c.message));
    }
    RenderOptions options;
    QString error;
    ASSERT_TRUE(parseRenderOptions({"-o", "x.wav", "--timing=standard", "--keying-edge", "3"},
                                   &options, &error));
    EXPECT_EQ(options.value(Setting::Timing), 1);
    EXPECT_EQ(options.value(Setting::KeyingEdge), 3);
}
