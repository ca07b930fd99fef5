#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../app/AppTestSupport.h"
#include "RenderFixture.h"
#include "WavData.h"
#include "grading/CopyGrade.h"
#include "render/DecodeCommand.h"
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"

// Sessions rendered by `render`, read back by the decoder and compared with the copy text
// that render wrote beside them.

namespace {

class DecodeRenderedTest : public RenderFixture
{
protected:
    // Renders a session of random groups of every character; returns the audio file.
    QString render(const QStringList &options, int minutes = 1, int seed = 3)
    {
        const QString out = m_dir.filePath(QStringLiteral("decode%1.wav").arg(m_row++));
        RenderOptions parsed;
        QString error;
        EXPECT_TRUE(
            parseRenderOptions(QStringList{"-o", out, "--seed", QString::number(seed), "--lesson",
                                           "40", "--minutes", QString::number(minutes)}
                                   + options,
                               &parsed, &error))
            << qPrintable(error);
        const RenderResult r = SessionRenderer(parsed).run();
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.message);
        return out;
    }

    // The copy text beside a render, its words parted by single spaces.
    static QString copyOf(const QString &audio)
    {
        QString text = QString::fromLatin1(readBytes(audio.chopped(4) + QStringLiteral(".txt")));
        return text.simplified();
    }

    // Errors of all kinds (wrong, missed, extra) against the characters sent, by the
    // alignment that grades a copy.
    static double errorShare(const QString &sent, const QString &decoded)
    {
        const GradeCounts c = gradeCopy(sent.toLatin1(), decoded.toLatin1()).counts;
        return c.sent == 0 ? 1.0 : double(c.wrong + c.missed + c.extra) / c.sent;
    }

    int m_row = 0;
};

} // namespace

TEST_F(DecodeRenderedTest, EveryTimingAndSpeedIsReadWithoutError)
{
    const struct
    {
        const char *name;
        QStringList options;
    } cases[] = {
        {"classic 15", {"--wpm", "15"}},
        {"classic 20", {"--wpm", "20"}},
        {"classic 30", {"--wpm", "30"}},
        {"classic 40", {"--wpm", "40"}},
        {"classic 50", {"--wpm", "50"}},
        {"classic 20, spaced to 10", {"--wpm", "20", "--effective", "1/2"}},
        {"standard 15", {"--wpm", "15", "--timing", "standard"}},
        {"standard 20", {"--wpm", "20", "--timing", "standard"}},
        {"standard 30", {"--wpm", "30", "--timing", "standard"}},
        {"standard 40", {"--wpm", "40", "--timing", "standard"}},
        {"standard 50", {"--wpm", "50", "--timing", "standard"}},
        {"Farnsworth 20/10", {"--wpm", "20", "--effective", "1/2", "--timing", "standard"}},
        {"Farnsworth 25/9, characters",
         {"--wpm", "25", "--effective", "3/8", "--effective-mode", "characters", "--timing",
          "standard"}},
        {"Farnsworth 30/22", {"--wpm", "30", "--effective", "3/4", "--timing", "standard"}},
        {"standard 25, 1500 Hz", {"--wpm", "25", "--pitch", "1500", "--timing", "standard"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString audio = render(c.options);
        const DecodedRecording decoded = decodeRecording(audio);
        ASSERT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
        const QString sent = copyOf(audio);
        ASSERT_GT(sent.size(), 30);
        EXPECT_EQ(decoded.text.toStdString(), sent.toStdString());
    }
}

TEST_F(DecodeRenderedTest, ASignalTenDecibelsAboveTheNoiseIsReadAtLeastNinetyFivePercent)
{
    // The same session with and without the receiver noise: the difference of the two files
    // is the noise, so the ratio of the tone's power within its marks to the noise's power is
    // measured, not assumed. A signal of S9 over noise of S9 gives 9.7 dB by the levels
    // (16000 peak against 12800 / sqrt(12) RMS); measured over the marks with their edges a
    // little less.
    const QStringList session{"--wpm", "25", "--timing", "standard", "--signal", "S9"};
    const QString clean = render(session, 2);
    const QString noisy = render(session + QStringList{"--noise", "S9"}, 2);
    const QString sent = copyOf(noisy);
    ASSERT_EQ(copyOf(clean), sent);

    const std::vector<std::int16_t> a = wavLeftChannel(readBytes(clean));
    const std::vector<std::int16_t> b = wavLeftChannel(readBytes(noisy));
    ASSERT_EQ(a.size(), b.size());
    double tone = 0, noise = 0;
    std::size_t inMarks = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double n = double(b[i]) - a[i];
        noise += n * n;
        // Within a mark: the clean tone sounds within the last few frames.
        bool sounding = false;
        for (std::size_t k = i >= 30 ? i - 30 : 0; k <= i && !sounding; ++k)
            sounding = a[k] != 0;
        if (sounding) {
            tone += double(a[i]) * a[i];
            ++inMarks;
        }
    }
    const double snrDb = 10 * std::log10((tone / inMarks) / (noise / a.size()));
    RecordProperty("snr_db", std::to_string(snrDb));
    EXPECT_LE(snrDb, 10.0);
    EXPECT_GE(snrDb, 9.0);

    const DecodedRecording decoded = decodeRecording(noisy);
    ASSERT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
    const double errors = errorShare(sent, decoded.text);
    RecordProperty("error_share", std::to_string(errors));
    EXPECT_LE(errors, 0.05) << decoded.text.toStdString();
}

TEST_F(DecodeRenderedTest, RealReceptionIsReadAtLeastNinetyFivePercent)
{
    const struct
    {
        const char *name;
        QStringList options;
    } cases[] = {
        // Variable weighting gives each character a mark share of 30 to 69 %: light dits of
        // half a unit beside heavy ones, which must not read as a change of speed.
        {"classic, variable weighting", {"--weighting"}},
        {"standard, variable weighting", {"--weighting", "--timing", "standard"}},
        // The two interfering stations, near the pitch: the narrow band at this speed.
        {"QRM", {"--qrm"}},
        // A signal of S3 in noise of S9, about 1 dB: noise dips into the marks.
        {"standard, S3 in S9 noise", {"--signal", "S3", "--noise", "S9", "--timing", "standard"}},
        {"deep fast fading", {"--qsb", "fast-deep", "--timing", "standard"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString audio = render(QStringList{"--wpm", "25"} + c.options, 2, 4);
        const DecodedRecording decoded = decodeRecording(audio);
        ASSERT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
        EXPECT_LE(errorShare(copyOf(audio), decoded.text), 0.05) << decoded.text.toStdString();
    }
}
