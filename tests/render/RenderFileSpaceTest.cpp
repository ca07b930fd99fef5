#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../app/AppTestSupport.h"
#include "RenderFixture.h"
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"
#include "render/RenderOutput.h"

namespace {

class RenderFileSpaceTest : public RenderFixture
{
protected:
    int render(const QString &out, QStringList args) const
    {
        args << QStringLiteral("-o") << out << QStringLiteral("--seed") << QStringLiteral("7");
        RenderOptions options;
        QString error;
        EXPECT_TRUE(parseRenderOptions(args, &options, &error)) << qPrintable(error);
        const RenderResult result = SessionRenderer(options).run();
        EXPECT_EQ(result.exitCode, 0) << qPrintable(result.message);
        return result.exitCode;
    }
};

// A WAV render takes its file's space ahead where the file system keeps it as extents still
// to be written (ext4, XFS) and not elsewhere (tmpfs): either way the file holds exactly the
// same bytes, and no space stays taken beyond its end, also for a session that may end before
// its length (a QSO).
TEST_F(RenderFileSpaceTest, SpaceTakenAheadLeavesTheFileAsWrittenWithoutIt)
{
    QTemporaryDir memory(QStringLiteral("/dev/shm/pald-space-XXXXXX"));
    if (!memory.isValid())
        GTEST_SKIP() << "no /dev/shm here to render without space taken ahead";
    const QString words = m_dir.filePath(QStringLiteral("words.txt"));
    ASSERT_TRUE(writeBytes(words, "paris\nradio\nmorse\n"));
    const QString qso = m_dir.filePath(QStringLiteral("qso.txt"));
    ASSERT_TRUE(writeBytes(qso, "cq cq de dl1abc k\n"));
    const QStringList cases[] = {
        {QStringLiteral("--minutes"), QStringLiteral("2")},
        {QStringLiteral("--minutes"), QStringLiteral("1"), QStringLiteral("--words"), words},
        {QStringLiteral("--minutes"), QStringLiteral("1"), QStringLiteral("--qso"), qso},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(qPrintable(args.join(QLatin1Char(' '))));
        const QString onDisk = m_dir.filePath(QStringLiteral("disk.wav"));
        const QString inMemory = memory.filePath(QStringLiteral("memory.wav"));
        ASSERT_EQ(render(onDisk, args), 0);
        ASSERT_EQ(render(inMemory, args), 0);
        const QByteArray written = readBytes(onDisk);
        EXPECT_EQ(written, readBytes(inMemory));
        struct stat file = {};
        ASSERT_EQ(::stat(QFile::encodeName(onDisk).constData(), &file), 0);
        EXPECT_LE(std::int64_t(file.st_blocks) * 512, written.size() + 64 * 1024);
    }
}

// The new pair is synced before it replaces files, and only then.
TEST_F(RenderFileSpaceTest, OnlyAPairThatReplacesFilesWaitsForTheDisk)
{
    struct Case
    {
        bool audioExists;
        bool textExists;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << c.audioExists << c.textExists);
        const QString audio = m_dir.filePath(QStringLiteral("pair.wav"));
        const QString text = m_dir.filePath(QStringLiteral("pair.txt"));
        QFile::remove(audio);
        QFile::remove(text);
        if (c.audioExists) {
            ASSERT_TRUE(writeBytes(audio, "old"));
        }
        if (c.textExists) {
            ASSERT_TRUE(writeBytes(text, "old"));
        }
        RenderOutput output(audio, text);
        QString error;
        ASSERT_TRUE(output.create(&error)) << qPrintable(error);
        EXPECT_EQ(output.replacesFiles(), c.audioExists || c.textExists);
        ASSERT_TRUE(output.commit(&error)) << qPrintable(error);
        EXPECT_EQ(readBytes(audio), QByteArray());
    }
}

} // namespace
