/*
 * Runs the built program's decode command on files made in the fixture's folder and checks its
 * exit status, output and error text. Status 0 comes with a report and an empty error stream.
 * Status 1 means that the audio could be read but held no Morse, and 2 that the file or the
 * arguments were unusable; both leave the output empty and put one line on the error stream.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../app/AppTestSupport.h"
#include "RenderFixture.h"
#include "recording/WavFile.h"
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"

// "pald-trainer decode FILE.wav" as the user runs it: the built program.

namespace {

class DecodeCommandTest : public RenderFixture
{
protected:
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
};

} // namespace

TEST_F(DecodeCommandTest, PrintsTheTextOnOneLineAndThenHowItWasKeyed)
{
    const QString audio = m_dir.filePath(QStringLiteral("session.wav"));
    RenderOptions options;
    QString error;
    ASSERT_TRUE(parseRenderOptions(
        {"-o", audio, "--seed", "5", "--minutes", "1", "--wpm", "25", "--timing", "standard"},
        &options, &error))
        << qPrintable(error);
    // The render runs inside the test and only the decoding goes through the program. It also
    // writes session.txt beside the audio, which serves as the expected answer.
    ASSERT_EQ(SessionRenderer(options).run().exitCode, 0);
    // The decoder prints its text on one line, so line breaks and runs of spaces in the copy text
    // are reduced to single spaces before the two are compared.
    const QString sent
        = QString::fromLatin1(readBytes(m_dir.filePath(QStringLiteral("session.txt"))))
              .simplified();

    const TrainerRun r = runTrainer({"decode", audio});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], sent);
    const char *starts[] = {"Speed: 25.",    "Dah/dit ratio: ", "Gaps in dits: element ",
                            "Spread: dits ", "Timing score: ",  "Worst characters: ",
                            "Characters: "};
    for (std::size_t i = 0; i < std::size(starts); ++i)
        EXPECT_TRUE(lines[static_cast<qsizetype>(i) + 1].startsWith(QLatin1String(starts[i])))
            << qPrintable(lines[static_cast<qsizetype>(i) + 1]);
    EXPECT_TRUE(lines.last().endsWith(QLatin1String("tone at 750 Hz"))) << qPrintable(lines.last());
}

TEST_F(DecodeCommandTest, AFileItCannotReadOrABadCommandLineGivesOneLineAndStatusTwo)
{
    // The files a.wav and b.wav are not created: the complaint expected is about the number of
    // arguments, not about a missing file.
    const struct
    {
        const char *name;
        QStringList args;
        const char *says;
    } cases[] = {
        {"missing", {"decode", m_dir.filePath(QStringLiteral("none.wav"))}, "no such file"},
        {"not a WAV file", {"decode", write("notes.wav", "dit dah dit\n")}, "not a WAV file"},
        {"a folder", {"decode", m_dir.path()}, "not an ordinary file"},
        {"no file", {"decode"}, "expected one file"},
        {"two files", {"decode", "a.wav", "b.wav"}, "expected one file"},
        {"an option", {"decode", "--wpm", "20"}, "unknown option --wpm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TrainerRun r = runTrainer(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << qPrintable(r.err);
        EXPECT_TRUE(r.err.startsWith(QLatin1String("pald-trainer decode: ")));
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << qPrintable(r.err);
    }
}

TEST_F(DecodeCommandTest, ARecordingWithoutMorseSaysSoWithStatusOne)
{
    const QString silent = m_dir.filePath(QStringLiteral("silent.wav"));
    {
        WavFile file(silent);
        // One second of silence: 44100 frames of 4 bytes, two channels of 16 bits each. The file
        // is a valid recording, which is what sets this case apart from those that end with status
        // 2.
        const std::vector<char> pcm(44100 * 4, 0);
        ASSERT_TRUE(file.Append(pcm.data(), static_cast<std::uint32_t>(pcm.size())));
    }
    const TrainerRun r = runTrainer({"decode", silent});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err, QStringLiteral("pald-trainer decode: no Morse was found in %1\n").arg(silent));
}
