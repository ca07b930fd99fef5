/*
 * Calls runGradeCommand inside the test process with the paths of temporary text files, and gives
 * it temporary streams in place of standard output and error. The tests then read the streams back
 * and check the report, the error line and the exit status. A stream keeps what every run wrote to
 * it, so a test that needs the output of one run alone gives that run a Capture of its own.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <QFile>
#include <QTemporaryDir>

#include "render/GradeCommand.h"

namespace {

// A stream the command writes to, read back after it has run.
class Capture
{
public:
    // tmpfile gives a nameless file that is deleted when the destructor closes it, so nothing has
    // to be cleaned up.
    Capture()
        : m_file(std::tmpfile())
    { }
    ~Capture() { std::fclose(m_file); }
    FILE *stream() const { return m_file; }
    // The flush and rewind must come before the read, as a C stream may not go from writing to
    // reading without one of them. Reading starts at the beginning each time, so repeated calls
    // return the whole text again.
    QByteArray text() const
    {
        std::fflush(m_file);
        std::rewind(m_file);
        QByteArray bytes;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            bytes.append(buffer, static_cast<qsizetype>(n));
        return bytes;
    }

private:
    FILE *m_file;
};

class GradeCommandTest : public ::testing::Test
{
protected:
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Both streams belong to the fixture, so a second run in the same test adds to what the first
    // one wrote.
    int run(const QStringList &args)
    {
        return runGradeCommand(args, m_out.stream(), m_err.stream());
    }

    QTemporaryDir m_dir;
    Capture m_out;
    Capture m_err;
};

TEST_F(GradeCommandTest, PrintsScoreAndErrorsOfAccentedLettersInUtf8)
{
    // é sent twice, copied once as È (another letter) and once as É (the same letter in
    // capitals); ÿ missed. The sent file is Latin-1, the copy UTF-8 or Latin-1: both read alike.
    const QString sent = write("sent.txt", "k\xe9m \xe9\xff\r\n");
    // The bytes 0xc8 and 0xc9 of the second copy are not followed by continuation bytes, so that
    // text is not valid UTF-8 and can only be read as Latin-1.
    for (const char *copyText : {"K\xc3\x88M \xc3\x89\n", "K\xc8M \xc9\n"}) {
        const QString copy = write("copy.txt", copyText);
        Capture out;
        EXPECT_EQ(runGradeCommand({sent, copy}, out.stream(), m_err.stream()), 0);
        const QByteArray text = out.text();
        // The five characters sent are k, é, m, é and ÿ. K, M and the final É match, so the score
        // is 3 / 5, or 60 %.
        EXPECT_TRUE(text.startsWith("Score: 60.0%\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("Sent 5 characters, copied 4")) << text.toStdString();
        EXPECT_TRUE(text.contains("Correct 3, wrong 1, missed 1, extra 0"));
        EXPECT_TRUE(text.contains("\n  \xc3\xa9: sent 2, missed 0, wrong 1, extra 0\n"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("\n  \xc3\xbf: sent 1, missed 1, wrong 0, extra 0\n"))
            << text.toStdString();
        EXPECT_FALSE(text.contains("\n  k:")); // no errors, not listed
        EXPECT_FALSE(text.contains("  word gap:"));
    }
    EXPECT_TRUE(m_err.text().isEmpty());
}

TEST_F(GradeCommandTest, PerfectAndEmptyTexts)
{
    const QString sent = write("sent.txt", "kmr ksm\n");
    const QString copy = write("copy.txt", "KMR  KSM");
    EXPECT_EQ(run({sent, copy}), 0);
    // Capitals and the doubled space in the copy cost nothing.
    EXPECT_TRUE(m_out.text().startsWith("Score: 100.0%\n"));
    EXPECT_TRUE(m_out.text().endsWith("No errors.\n"));

    // Words run together and split apart: every character copied, so full marks, and the
    // gaps are reported apart from the errors.
    Capture gaps;
    // The gap sent after the r is missing and a new one stands after the second k, hence one gap
    // missed and one extra.
    const QString runTogether = write("together.txt", "KMRK SM\n");
    EXPECT_EQ(runGradeCommand({sent, runTogether}, gaps.stream(), m_err.stream()), 0);
    EXPECT_EQ(gaps.text(),
              "Score: 100.0%\nSent 6 characters, copied 6 (word gaps are not counted)\n"
              "Correct 6, wrong 0, missed 0, extra 0\nNo errors.\n"
              "Word gaps missed 1, extra 1 (not counted as errors)\n");

    Capture out;
    // With nothing sent there is no total to divide by. The command reports 0 % and still ends
    // with status 0.
    const QString empty = write("empty.txt", "");
    EXPECT_EQ(runGradeCommand({empty, copy}, out.stream(), m_err.stream()), 0);
    EXPECT_TRUE(out.text().startsWith("Score: 0.0% (nothing was sent)\n"));
}

TEST_F(GradeCommandTest, BadArgumentsAndUnreadableFilesGiveOneLineAndStatusTwo)
{
    const QString sent = write("sent.txt", "kmr");
    const QString missing = m_dir.filePath("missing.txt");
    const QString folder = m_dir.path();
    const QString huge = write("huge.txt", QByteArray(200001, 'k'));
    // Each case has one fault: the number of arguments, a file that cannot be read in either
    // place, an argument taken as an option, or a text of 200001 characters, one over the limit.
    const QStringList cases[] = {
        {},
        {sent},
        {sent, sent, sent},
        {sent, missing},
        {missing, sent},
        {sent, "--wide"},
        {folder, sent},
        {huge, sent},
    };
    for (const QStringList &args : cases) {
        Capture out;
        Capture err;
        EXPECT_EQ(runGradeCommand(args, out.stream(), err.stream()), 2)
            << args.join(' ').toStdString();
        const QByteArray message = err.text();
        EXPECT_TRUE(message.startsWith("pald-trainer grade: ")) << message.toStdString();
        EXPECT_EQ(message.count('\n'), 1) << message.toStdString();
        EXPECT_TRUE(message.endsWith('\n'));
        EXPECT_TRUE(out.text().isEmpty());
    }
}

// Texts up to the longest that is graded are graded; one character more is refused, and said
// so in one line.
TEST_F(GradeCommandTest, GradesTextsUpToTheLongestAndRefusesLonger)
{
    // The loop adds 33333 groups of 6, or 199998 characters, and the line after it fills the last
    // 2 places with k.
    QByteArray longest;
    while (longest.size() + 6 <= 200000)
        longest += "kmrsu ";
    longest += QByteArray(200000 - longest.size(), 'k'); // 200000 tokens: a gap is one
    QByteArray copy = longest;
    // Position 100000 is 4 past a multiple of 6, so it falls on a u and not on a gap. Of the 33333
    // * 5 + 2 = 166667 characters that count, 166666 stay correct.
    copy[100000] = 'x';
    EXPECT_EQ(run({write("sent.txt", longest), write("copy.txt", copy)}), 0);
    EXPECT_TRUE(m_out.text().contains("Correct 166666, wrong 1, missed 0, extra 0"))
        << m_out.text().toStdString();

    EXPECT_EQ(run({write("long.txt", longest + 'k'), write("copy.txt", copy)}), 2);
    // The first run shares this stream, so the single line break counted below also shows that
    // grading the longest text wrote no error.
    const QByteArray err = m_err.text();
    EXPECT_TRUE(err.startsWith("pald-trainer grade: "));
    EXPECT_TRUE(err.contains("is too long to grade (more than 200000 characters)")) << err.data();
    EXPECT_EQ(err.count('\n'), 1);
}

} // namespace
