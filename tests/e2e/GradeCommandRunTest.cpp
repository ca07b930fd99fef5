#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "ProgramRun.h"

namespace {

class GradeCommandRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(writeFileBytes(sent(), "kmr ksm rum\n"));
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QString sent() const { return path("sent.txt"); }

    QTemporaryDir m_dir;
};

// The score counts the characters copied: words run together or split apart lose nothing,
// a missed character costs one of nine.
TEST_F(GradeCommandRunTest, ScoreCountsCharactersNotWordGaps)
{
    struct Case
    {
        const char *copy;
        const char *firstLines;
    };
    const Case cases[] = {
        {"kmrksmrum", "Score: 100.0%\nSent 9 characters, copied 9"},
        {"km r k sm r um", "Score: 100.0%\nSent 9 characters, copied 9"},
        {"kmr ksm um", "Score: 88.8%\nSent 9 characters, copied 8"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFileBytes(path("copy.txt"), c.copy));
        const ProgramRun run = runProgram({QStringLiteral("grade"), sent(), path("copy.txt")});
        EXPECT_EQ(run.exitCode, 0) << c.copy << qPrintable(run.err);
        EXPECT_TRUE(run.out.startsWith(QLatin1String(c.firstLines))) << c.copy << "\n"
                                                                     << qPrintable(run.out);
    }
}

// Only regular files of a bounded size are read: a device, a FIFO nobody writes to, a folder
// or a huge file is refused at once with one line and status 2, never read into memory or
// waited for.
TEST_F(GradeCommandRunTest, InputsThatAreNoPlainFilesAreRefusedAtOnce)
{
    const QString fifo = path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = path("huge.txt");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(64LL * 1024 * 1024)); // sparse: no disk taken
    }
    struct Case
    {
        QString file;
        const char *named;
    };
    const Case cases[] = {
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {fifo, "not a regular file"},
        {m_dir.path(), "folder"},
        {huge, "larger than"},
        {path("absent.txt"), "no such file"},
    };
    for (const Case &c : cases) {
        for (const QStringList &args : {QStringList{QStringLiteral("grade"), c.file, sent()},
                                        QStringList{QStringLiteral("grade"), sent(), c.file}}) {
            QElapsedTimer timer;
            timer.start();
            const ProgramRun run = runProgram(args);
            const QString shown = args.join(QLatin1Char(' '));
            EXPECT_EQ(run.exitCode, 2)
                << qPrintable(shown) << " after " << timer.elapsed() << " ms";
            EXPECT_TRUE(run.out.isEmpty()) << qPrintable(run.out);
            EXPECT_TRUE(run.err.startsWith(QLatin1String("pald-trainer grade: ")))
                << qPrintable(run.err);
            EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << qPrintable(run.err);
            EXPECT_TRUE(run.err.contains(QLatin1String(c.named))) << qPrintable(run.err);
        }
    }
}

} // namespace
