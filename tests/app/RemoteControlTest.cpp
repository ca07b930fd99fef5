/*
 * Tests a remote control that passes commands to a running trainer over a local socket, with
 * client and server in one process. The server lives on the test's thread and gets its turn only
 * while that thread processes events, so a blocking client runs on a second thread while the test
 * pumps the event loop. The fixture gives each test its own socket path and counts what the
 * handlers receive. Where Qt's classes hide too much, the tests use raw sockets, a forked child or
 * the real executable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <future>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#if defined(Q_OS_LINUX)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "AppTestSupport.h"
#include "app/RemoteControl.h"

namespace {

// Runs the blocking client on its own thread while this thread serves the event loop.
RemoteControl::SendResult sendServed(const QString &command, const QString &name,
                                     int timeoutMs = 2000)
{
    // std::launch::async is required: a deferred task would never become ready, and the loop below
    // would spin for ever.
    std::future<RemoteControl::SendResult> result = std::async(
        std::launch::async, [=] { return RemoteControl::send(command, timeoutMs, name); });
    // The loop has no limit of its own and ends when send() returns, so timeoutMs is what bounds
    // it.
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

// Sends raw bytes and reports what came back before the server closed or timeoutMs passed.
QByteArray exchangeServed(const QByteArray &bytes, const QString &name, int timeoutMs = 500)
{
    std::future<QByteArray> result = std::async(std::launch::async, [=] {
        // Created inside the task because a QLocalSocket belongs to the thread that makes it. The
        // waitFor calls below do their own waiting, so this thread needs no event loop.
        QLocalSocket socket;
        socket.connectToServer(name);
        // The marker keeps a failed connection apart from an empty reply, which several tests
        // expect as the right result.
        if (!socket.waitForConnected(timeoutMs))
            return QByteArray("<no connection>");
        socket.write(bytes);
        socket.waitForBytesWritten(timeoutMs);
        QByteArray reply;
        // The timeout starts anew with each wait, so it limits the silence between chunks, not the
        // whole exchange. A server that keeps the connection open costs one full timeout at the
        // end.
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(timeoutMs))
            reply += socket.readAll();
        // Picks up bytes that arrived together with the close, when the loop ends before reading
        // them.
        return reply + socket.readAll();
    });
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

// The handlers run on the test's thread while it pumps events, so the counters need no lock. A
// test can check them as soon as sendServed() or exchangeServed() has returned.
class RemoteControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running without a folder.
        ASSERT_TRUE(m_dir.isValid());
        m_name = m_dir.filePath(QStringLiteral("remote"));
        // Start comes first, stop second. Listening is left to each test, since some need the name
        // free or already occupied first.
        m_server.setHandlers({[this] { ++m_starts; },
                              [this] {
                                  ++m_stops;
                              }});
    }

    // Declared before the server, so it is destroyed after it: the folder is removed only once the
    // server is gone.
    QTemporaryDir m_dir;
    QString m_name;
    RemoteControlServer m_server;
    int m_starts = 0;
    int m_stops = 0;
};

} // namespace

TEST(RemoteControlName, IsPerUserInTheRuntimeFolder)
{
    const QString name = RemoteControl::defaultServerName();
    // For user id 1000 the name ends in "/pald-trainer-1000", so two users' trainers do not share
    // a name.
    EXPECT_TRUE(name.endsWith(QStringLiteral("/pald-trainer-%1").arg(::getuid())))
        << qPrintable(name);
    EXPECT_TRUE(name.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
}

TEST_F(RemoteControlTest, StartAndStopReachTheHandlersAndAreAnswered)
{
    ASSERT_TRUE(m_server.listen(m_name));
    EXPECT_EQ(sendServed(QStringLiteral("start"), m_name), RemoteControl::SendResult::Answered);
    EXPECT_EQ(m_starts, 1);
    EXPECT_EQ(m_stops, 0);
    EXPECT_EQ(sendServed(QStringLiteral("stop"), m_name), RemoteControl::SendResult::Answered);
    EXPECT_EQ(m_stops, 1);
    // Several commands on one connection, each on its line.
    EXPECT_EQ(exchangeServed("start\nstop\n", m_name), QByteArray("ok\nok\n"));
    // One connection carried two lines, so each counter rises by exactly one, from 1 to 2.
    EXPECT_EQ(m_starts, 2);
    EXPECT_EQ(m_stops, 2);
}

TEST_F(RemoteControlTest, UnknownAndMalformedCommandsAreIgnored)
{
    ASSERT_TRUE(m_server.listen(m_name));
    int seen = 0;
    // The signal is counted apart from the handlers, so an unknown command that is announced but
    // not carried out fails the test too.
    QObject::connect(&m_server, &RemoteControlServer::commandReceived, [&seen] { ++seen; });
    // In turn: an unknown word, wrong case, a trailing word, an empty line, and a command with one
    // letter too many, which a prefix match would accept. To the client an unanswered command
    // looks like no trainer at all, hence NoTrainer.
    for (const char *command : {"jump", "START", "start now", "", "stopp"})
        EXPECT_EQ(sendServed(QLatin1String(command), m_name, 300),
                  RemoteControl::SendResult::NoTrainer)
            << command;
    // A line longer than any command, without an end, is cut off.
    EXPECT_EQ(exchangeServed(QByteArray(500, 'x'), m_name), QByteArray());
    EXPECT_EQ(m_starts, 0);
    EXPECT_EQ(m_stops, 0);
    EXPECT_EQ(seen, 0);
    // The server still works afterwards.
    EXPECT_EQ(sendServed(QStringLiteral("start"), m_name), RemoteControl::SendResult::Answered);
    EXPECT_EQ(m_starts, 1);
}

#if defined(Q_OS_LINUX)
// Connections that say nothing: only a few are held, the oldest go first, and a command
// still gets through.
TEST_F(RemoteControlTest, SilentConnectionsBeyondTheCapDropTheOldest)
{
    ASSERT_TRUE(m_server.listen(m_name));
    // Zeroed, so the path copied in below without its terminator still ends in a null. The path
    // has to be shorter than sun_path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_name);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // With a cap of 4, say, this makes 12 connections: 0 to 7 must be dropped and 8 to 11 kept.
    const int count = 3 * RemoteControl::kMaxClients;
    std::vector<int> silent;
    // No events are processed in this loop, so the connects complete against the kernel's listen
    // queue. If count outgrew that queue, a blocking connect() would hang here.
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        silent.push_back(fd);
    }
    // recv() gives 0 once the peer has closed. EAGAIN means the connection is open with nothing to
    // read, and any other error counts as closed.
    const auto closedByServer = [](int fd) {
        char byte = 0;
        const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    };
    QElapsedTimer clock;
    clock.start();
    // Waits for the youngest connection due to be dropped, number 7 in the example above; as the
    // oldest go first, the others are closed by then. After ten seconds the checks below report
    // the failure instead of the test hanging.
    while (!closedByServer(silent[count - RemoteControl::kMaxClients - 1])
           && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents() does not carry out deleteLater() when no event loop is running, so sockets
    // released that way would still be counted as children below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(closedByServer(silent[size_t(i)]), i < count - RemoteControl::kMaxClients)
            << "connection " << i;
    EXPECT_LE(m_server.findChildren<QLocalSocket *>().size(), RemoteControl::kMaxClients);

    // Silent connections hold every place at this point, so the command's own connection has to
    // displace one of them.
    EXPECT_EQ(sendServed(QStringLiteral("start"), m_name), RemoteControl::SendResult::Answered);
    EXPECT_EQ(m_starts, 1);
    for (const int fd : silent)
        ::close(fd);
}
#endif

// A connection that keeps talking is cut off after its share of lines.
TEST_F(RemoteControlTest, AConnectionIsCutOffAfterItsShareOfLines)
{
    ASSERT_TRUE(m_server.listen(m_name));
    const int share = RemoteControl::kMaxLinesPerConnection;
    // For a share of 20, 25 lines go out and exactly 20 are answered; the last five must neither
    // run nor be answered.
    EXPECT_EQ(exchangeServed(QByteArray("start\n").repeated(share + 5), m_name),
              QByteArray("ok\n").repeated(share));
    EXPECT_EQ(m_starts, share);
    // Unknown lines use up the share although they get no answer, so the valid command after them
    // comes too late.
    EXPECT_EQ(exchangeServed(QByteArray("jump\n").repeated(share) + "start\n", m_name),
              QByteArray());
    EXPECT_EQ(m_starts, share);
}

TEST_F(RemoteControlTest, NobodyListeningMeansNoTrainer)
{
    // Called directly on this thread: no server in this process has to be served meanwhile.
    EXPECT_EQ(RemoteControl::send(QStringLiteral("start"), 300, m_name),
              RemoteControl::SendResult::NoTrainer);
}

TEST_F(RemoteControlTest, LeftOverSocketFileIsTakenOverButALiveTrainerIsNot)
{
    // What a trainer that was killed leaves behind: a socket file nobody listens on.
#if defined(Q_OS_LINUX)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_name);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd); // bound, never listened: the file stays, nobody answers
    }
    // Makes sure there is something to take over; otherwise listen() would succeed on a free name
    // and prove nothing.
    ASSERT_TRUE(QFile::exists(m_name));
#endif
    QString error;
    ASSERT_TRUE(m_server.listen(m_name, &error)) << qPrintable(error);
    EXPECT_EQ(sendServed(QStringLiteral("stop"), m_name), RemoteControl::SendResult::Answered);

    // The second server has no handlers, so a command that reached it would be missing from
    // m_stops.
    RemoteControlServer second;
    EXPECT_FALSE(second.listen(m_name, &error));
    EXPECT_FALSE(error.isEmpty());
    // The first trainer keeps its commands.
    EXPECT_EQ(sendServed(QStringLiteral("stop"), m_name), RemoteControl::SendResult::Answered);
    // One stop before the refused listen() and one after it, both received by the first server.
    EXPECT_EQ(m_stops, 2);
}

#if defined(Q_OS_LINUX)
// Something under the socket's name that is not our own socket left behind: listening fails
// with a message that names what is there, and it is left exactly as it was.
TEST_F(RemoteControlTest, WhatIsInTheWayIsNamedAndLeftAlone)
{
    // make() puts the obstacle at name and may use elsewhere as a second path, as the link does
    // for its target. The text in named must appear in the error message.
    struct Case
    {
        const char *what;
        std::function<void(const QString &name, const QString &elsewhere)> make;
        const char *named;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"a file", [](const QString &name, const QString &) { writeBytes(name, "keep me\n"); },
         "is a file"},
        {"a folder",
         [](const QString &name, const QString &) {
             // The folder gets a file so that emptying or replacing it would show in the
             // comparison.
             QDir().mkpath(name);
             writeBytes(QDir(name).filePath(QStringLiteral("inside")), "keep me\n");
         },
         "is a folder"},
        {"a link to a file",
         [](const QString &name, const QString &elsewhere) {
             writeBytes(elsewhere, "keep me\n");
             ::symlink(QFile::encodeName(elsewhere).constData(),
                       QFile::encodeName(name).constData());
         },
         "is a link"},
        {"a socket of another user that nobody listens on",
         [](const QString &name, const QString &) {
             // Bound and closed without listening, as a killed trainer would leave it, then handed
             // to another user id, which takes root.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray path = QFile::encodeName(name);
             std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
             ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
             ::close(fd);
             ::lchown(path.constData(), 65534, 65534);
         },
         "is a socket of another user", true},
    };
    // Describes a path by mode, owner, inode and content. lstat() looks at a link itself instead
    // of its target, and the inode gives away a file that was deleted and written again with the
    // same content.
    const auto state = [](const QString &path) {
        struct stat status = {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return QStringLiteral("missing");
        return QStringLiteral("%1 %2 %3 %4")
            .arg(status.st_mode)
            .arg(status.st_uid)
            .arg(status.st_ino)
            .arg(QString::fromLatin1(readBytes(path)));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Moves on to the next case; GTEST_SKIP would leave the whole test.
        if (c.needsRoot && ::getuid() != 0)
            continue;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString name = dir.filePath(QStringLiteral("remote"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        c.make(name, elsewhere);
        // The three paths are joined so that one comparison fits every case; those a case does not
        // create read "missing" both times.
        const QString before
            = state(name) + state(QDir(name).filePath(QStringLiteral("inside"))) + state(elsewhere);
        RemoteControlServer server;
        QString error;
        EXPECT_FALSE(server.listen(name, &error));
        EXPECT_TRUE(error.contains(name) && error.contains(QLatin1String(c.named)))
            << qPrintable(error);
        // Nobody is listening here, so the message must not suggest a running trainer.
        EXPECT_FALSE(error.contains(QLatin1String("already in use"))) << qPrintable(error);
        EXPECT_EQ(state(name) + state(QDir(name).filePath(QStringLiteral("inside")))
                      + state(elsewhere),
                  before);
    }
}
#endif

TEST_F(RemoteControlTest, SocketIsForTheCurrentUserOnly)
{
    ASSERT_TRUE(m_server.listen(m_name));
    // The owner's bits are left out of the mask; a single bit for group or others fails the check.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(m_server.serverName()) & others, QFileDevice::Permissions{});
}

#if defined(Q_OS_LINUX)
// The kernel's word on who connected: a peer of another user is told apart from our own.
TEST(RemoteControlPeer, AnotherUsersConnectionIsRecognised)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pald-peer-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // QTemporaryDir makes the folder for its owner alone, and another user could not reach the
    // socket in it. Qt keeps one hex digit per class, so 0x7777 grants read, write and execute to
    // everyone.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    QLocalServer open;
    // Must be set before listen(): connecting to a socket needs write permission on it.
    open.setSocketOptions(QLocalServer::WorldAccessOption);
    const QString name = dir.filePath(QStringLiteral("peer"));
    ASSERT_TRUE(open.listen(name));

    // Filled in before fork(), so the child finds the address ready and needs nothing but system
    // calls.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // The current user comes first, so that case is checked even where the second one is skipped.
    for (const bool otherUser : {false, true}) {
        if (otherUser && ::getuid() != 0)
            GTEST_SKIP() << "only root can connect as another user";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // In the child the group changes before the user, because after giving up root setgid()
        // would be refused. Exit codes 3 and 4 tell the parent which step failed, and _exit()
        // avoids running exit handlers and flushing buffers copied from the parent.
        if (child == 0) {
            // Only system calls from here on: the child of a threaded process.
            if (otherUser && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
                ::_exit(4);
            // The blocking read keeps the child's end of the connection open while the parent
            // examines it.
            char byte = 0;
            [[maybe_unused]] const ssize_t n = ::read(fd, &byte, 1); // until the server closes
            ::_exit(0);
        }
        ASSERT_TRUE(open.waitForNewConnection(5000)) << "otherUser " << otherUser;
        QLocalSocket *socket = open.nextPendingConnection();
        ASSERT_NE(socket, nullptr);
        EXPECT_EQ(peerIsCurrentUser(*socket), !otherUser);
        // Closing the connection ends the child's read(); without it the waitpid() below would
        // wait for ever.
        socket->abort();
        delete socket;
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
#endif

// The real command line against a trainer listening in this process.
TEST(RemoteControlCommandLine, StartAndStopReachTheRunningTrainer)
{
    RemoteControlServer server;
    QStringList received;
    server.setHandlers({[&received] { received << QStringLiteral("start"); },
                        [&received] {
                            received << QStringLiteral("stop");
                        }});
    // This is the name the executable uses by default, so a trainer already running for the same
    // user makes listen() fail.
    ASSERT_TRUE(server.listen(RemoteControl::defaultServerName()));
    for (const char *option : {"--start", "--stop"}) {
        QProcess p;
        p.start(QStringLiteral(PALD_TRAINER_EXE), {QLatin1String(option)});
        const QDeadlineTimer deadline(20000);
        // One long waitForFinished() would block this thread, and the server could not answer the
        // process being waited for. Short waits alternate with event processing instead, for at
        // most 20 seconds per option.
        while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            p.waitForFinished(5);
        }
        EXPECT_EQ(p.exitCode(), 0) << option << p.readAllStandardError().constData();
    }
    // Comparing the whole list checks the order, and that each command arrived exactly once.
    EXPECT_EQ(received, (QStringList{QStringLiteral("start"), QStringLiteral("stop")}));
}
