#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

std::int64_t spaceTaken(const QString &file)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(file).constData(), &status) == 0
        ? std::int64_t(status.st_blocks) * 512
        : -1;
}

// A WAV render takes its file's space ahead where the file system keeps it as extents still
// to be written (ext4, XFS), and in memory (tmpfs) leaves its silences as holes: either way the
// file holds exactly the same bytes, on the disk no space stays taken beyond its end (also
// for a session that may end before its length, a QSO), and in memory the silences take none.
TEST_F(RenderFileSpaceTest, SpaceTakenAheadOrLeftOutLeavesTheFileAsWritten)
{
    QTemporaryDir memory(QStringLiteral("/dev/shm/pald-space-XXXXXX"));
    if (!memory.isValid())
        GTEST_SKIP() << "no /dev/shm here to render into memory";
    const QString words = m_dir.filePath(QStringLiteral("words.txt"));
    ASSERT_TRUE(writeBytes(words, "paris\nradio\nmorse\n"));
    const QString qso = m_dir.filePath(QStringLiteral("qso.txt"));
    ASSERT_TRUE(writeBytes(qso, "cq cq de dl1abc k\n"));
    struct Case
    {
        QStringList args;
        bool silences; // noise would fill them
    };
    const Case cases[] = {
        {{QStringLiteral("--minutes"), QStringLiteral("2")}, true},
        {{QStringLiteral("--minutes"), QStringLiteral("1"), QStringLiteral("--words"), words},
         true},
        {{QStringLiteral("--minutes"), QStringLiteral("1"), QStringLiteral("--qso"), qso}, true},
        {{QStringLiteral("--minutes"), QStringLiteral("1"), QStringLiteral("--noise"),
          QStringLiteral("S9")},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(QLatin1Char(' '))));
        const QString onDisk = m_dir.filePath(QStringLiteral("disk.wav"));
        const QString inMemory = memory.filePath(QStringLiteral("memory.wav"));
        ASSERT_EQ(render(onDisk, c.args), 0);
        ASSERT_EQ(render(inMemory, c.args), 0);
        const QByteArray written = readBytes(onDisk);
        EXPECT_EQ(written, readBytes(inMemory));
        EXPECT_LE(spaceTaken(onDisk), written.size() + 64 * 1024);
        if (c.silences)
            EXPECT_LT(spaceTaken(inMemory), written.size() * 9 / 10);
        else
            EXPECT_GE(spaceTaken(inMemory), written.size());
    }
}

// The new pair is synced before it replaces files, and only then: a target there before the
// render, or one that appears while it renders, counts; the pair is in place either way.
TEST_F(RenderFileSpaceTest, OnlyAPairThatReplacesFilesWaitsForTheDisk)
{
    struct Case
    {
        const char *name;
        bool audioBefore;
        bool textBefore;
        bool textDuring;
    };
    for (const Case c : {Case{"new", false, false, false}, Case{"audio", true, false, false},
                         Case{"text", false, true, false}, Case{"during", false, false, true}}) {
        SCOPED_TRACE(c.name);
        const QString audio = m_dir.filePath(QStringLiteral("pair.wav"));
        const QString text = m_dir.filePath(QStringLiteral("pair.txt"));
        QFile::remove(audio);
        QFile::remove(text);
        if (c.audioBefore) {
            ASSERT_TRUE(writeBytes(audio, "old"));
        }
        if (c.textBefore) {
            ASSERT_TRUE(writeBytes(text, "old"));
        }
        RenderOutput output(audio, text);
        QString error;
        ASSERT_TRUE(output.create(&error)) << qPrintable(error);
        EXPECT_EQ(output.replacesFiles(), c.audioBefore || c.textBefore);
        ASSERT_EQ(::write(output.audioDescriptor(), "new", 3), 3);
        if (c.textDuring) {
            ASSERT_TRUE(writeBytes(text, "old"));
        }
        ASSERT_TRUE(output.commit(&error)) << qPrintable(error);
        EXPECT_EQ(output.replacesFiles(), c.audioBefore || c.textBefore || c.textDuring);
        EXPECT_EQ(readBytes(audio), QByteArray("new"));
        EXPECT_EQ(readBytes(text), QByteArray());
    }
}

} // namespace
