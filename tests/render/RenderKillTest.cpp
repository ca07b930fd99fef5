#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>

#include "../app/AppTestSupport.h"
#include "RenderFixture.h"
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"
#include "render/RenderStaging.h"

// A render killed outright, at any moment, leaves either the old pair of files or the new
// one once the next render in that folder has cleared what it left; never the new copy text
// beside the old audio, and no hidden folder.

namespace {

class RenderKillTest : public RenderFixture
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    static RenderResult renderHere(const QStringList &args, bool unnamedFiles)
    {
        RenderOptions options;
        QString error;
        EXPECT_TRUE(parseRenderOptions(args, &options, &error)) << qPrintable(error);
        SessionRenderer renderer(options);
        renderer.setUnnamedFiles(unnamedFiles);
        return renderer.run();
    }

    // The render in a child process of its own, which a test can kill.
    static pid_t startRender(const QStringList &args, bool unnamedFiles)
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(renderHere(args, unnamedFiles).exitCode);
        return child;
    }

    static QByteArray bytesOf(const QString &file) { return readBytes(file); }

    static void setBytes(const QString &file, const QByteArray &bytes)
    {
        ASSERT_TRUE(writeBytes(file, bytes));
    }
};

std::chrono::microseconds since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now()
                                                                 - start);
}

} // namespace

TEST_F(RenderKillTest, KilledRenderLeavesAWholePairAndTheNextRenderClearsTheRest)
{
    const QString text = path(QStringLiteral("sent.txt"));
    setBytes(text, "CQ CQ DE TEST K\n");
    const QString folder = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString audio = folder + QStringLiteral("/a.wav");
    const QString copy = folder + QStringLiteral("/a.txt");
    const QStringList args{QStringLiteral("-o"),     audio,
                           QStringLiteral("--text"), text,
                           QStringLiteral("--seed"), QStringLiteral("1")};
    const QStringList later{QStringLiteral("-o"), folder + QStringLiteral("/later.wav"),
                            QStringLiteral("--text"), text};
    const QByteArray oldAudio("the old audio");
    const QByteArray oldText("the old copy\n");

    QByteArray firstAudio;
    QByteArray firstText;
    for (const bool unnamedFiles : {true, false}) {
        SCOPED_TRACE(unnamedFiles ? "unnamed working files" : "a staging folder throughout");
        // The new pair, and how long a whole render takes in a child.
        ASSERT_EQ(renderHere(args, unnamedFiles).exitCode, 0);
        const QByteArray newAudio = bytesOf(audio);
        const QByteArray newText = bytesOf(copy);
        ASSERT_GT(newAudio.size(), 44100);
        // Where the files are written changes nothing in them.
        if (firstAudio.isEmpty()) {
            firstAudio = newAudio;
            firstText = newText;
        }
        EXPECT_TRUE(newAudio == firstAudio);
        EXPECT_EQ(newText, firstText);
        // The quickest of three, so that a run slowed by the machine's other work does not
        // push the kills past the end.
        std::chrono::microseconds whole = std::chrono::microseconds::max();
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const pid_t child = startRender(args, unnamedFiles);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            whole = std::min(whole, since(start));
            EXPECT_EQ(bytesOf(audio), newAudio);
        }

        // Kills from the start to a little past the end, so that every step is met.
        std::mt19937 random(7);
        std::uniform_int_distribution<long> moment(0, whole.count() * 11 / 10);
        int oldPairs = 0;
        int newPairs = 0;
        for (int round = 0; round < 150; ++round) {
            setBytes(audio, oldAudio);
            setBytes(copy, oldText);
            const pid_t child = startRender(args, unnamedFiles);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);

            ASSERT_EQ(renderHere(later, unnamedFiles).exitCode, 0) << "round " << round;
            const QByteArray nowAudio = bytesOf(audio);
            const QByteArray nowText = bytesOf(copy);
            const bool isOld = nowAudio == oldAudio && nowText == oldText;
            const bool isNew = nowAudio == newAudio && nowText == newText;
            ASSERT_TRUE(isOld || isNew) << "round " << round << ": audio of " << nowAudio.size()
                                        << " bytes, copy text '" << nowText.constData() << "'";
            oldPairs += isOld;
            newPairs += isNew;
            ASSERT_EQ(entriesOf(folder),
                      (QStringList{QStringLiteral("a.txt"), QStringLiteral("a.wav"),
                                   QStringLiteral("later.txt"), QStringLiteral("later.wav")}))
                << "round " << round;
        }
        // Early kills always leave the old pair; how many meet the later steps depends on
        // the machine's load, so only the invariant above is held to.
        EXPECT_GT(oldPairs, 0);
        std::printf("%d old pairs, %d new pairs\n", oldPairs, newPairs);
    }
}

namespace {

QByteArray raw(const QString &name)
{
    return QFile::encodeName(name);
}

// A staging folder as a render that died at some step left it, its lock released.
QByteArray deadStaging(const QString &folder)
{
    QByteArray staging;
    int lock = -1;
    EXPECT_TRUE(RenderStaging::make(raw(folder), &staging, &lock));
    ::close(lock);
    return staging;
}

} // namespace

// What each step of a dead render leaves is cleared the way that keeps a whole pair: a move
// it had recorded is finished, anything else is undone; a living render's folder is left
// alone, and so is one without a lock until it is old enough to be sure no render makes it.
TEST_F(RenderKillTest, LeftoversOfEachStepAreFinishedOrRemoved)
{
    const QString folder = m_dir.path();
    const auto reset = [&] {
        setBytes(path(QStringLiteral("a.wav")), "old audio");
        setBytes(path(QStringLiteral("a.txt")), "old text");
    };
    const auto pair = [&] {
        return bytesOf(path(QStringLiteral("a.wav"))) + '|'
            + bytesOf(path(QStringLiteral("a.txt")));
    };
    const auto stage = [](const QByteArray &staging, const char *name, const QByteArray &bytes) {
        EXPECT_TRUE(writeBytes(QFile::decodeName(staging + '/' + name), bytes));
    };

    // Killed with the record written and the copy text moved in: the audio follows.
    reset();
    QByteArray staging = deadStaging(folder);
    stage(staging, "audio", "new audio");
    ASSERT_TRUE(RenderStaging::recordCommit(staging, "a.wav", "a.txt"));
    setBytes(path(QStringLiteral("a.txt")), "new text");
    RenderStaging::clearLeftovers(raw(folder));
    EXPECT_EQ(pair(), QByteArray("new audio|new text"));
    EXPECT_EQ(entriesOf(folder), (QStringList{QStringLiteral("a.txt"), QStringLiteral("a.wav")}));

    // Killed before the record: the old pair stands and the folder goes.
    reset();
    staging = deadStaging(folder);
    stage(staging, "audio", "new audio");
    stage(staging, "text", "new text");
    RenderStaging::clearLeftovers(raw(folder));
    EXPECT_EQ(pair(), QByteArray("old audio|old text"));
    EXPECT_EQ(entriesOf(folder).size(), 2);

    // A render still running keeps its folder.
    QByteArray living;
    int lock = -1;
    ASSERT_TRUE(RenderStaging::make(raw(folder), &living, &lock));
    stage(living, "audio", "new audio");
    RenderStaging::clearLeftovers(raw(folder));
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(living + "/audio")));
    ::close(lock);
    RenderStaging::clearLeftovers(raw(folder));
    EXPECT_EQ(entriesOf(folder).size(), 2);

    // An older trainer's folder, killed between its two moves: its copy text went in, its
    // audio not. Young, it is left; a minute old, the old copy text goes back.
    reset();
    const QString older = path(QStringLiteral(".pald-render-Older1"));
    ASSERT_TRUE(QDir().mkpath(older));
    setBytes(older + QStringLiteral("/a.wav"), "new audio");
    setBytes(older + QStringLiteral("/old-text"), "old text");
    setBytes(older + QStringLiteral("/old-audio"), "old audio");
    setBytes(path(QStringLiteral("a.txt")), "new text");
    RenderStaging::clearLeftovers(raw(folder));
    EXPECT_TRUE(QFileInfo::exists(older));
    const timeval aMinuteAgo[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimes(raw(older).constData(), aMinuteAgo), 0);
    RenderStaging::clearLeftovers(raw(folder));
    EXPECT_EQ(pair(), QByteArray("old audio|old text"));
    EXPECT_EQ(entriesOf(folder), (QStringList{QStringLiteral("a.txt"), QStringLiteral("a.wav")}));
}
