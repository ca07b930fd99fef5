#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProgramRun.h"

// Attacks on the running trainer's remote control, each followed by what the user then does:
// "pald-trainer --start" and "--stop" must still reach the user's own trainer, and nobody
// else's.

namespace {

constexpr int kWaitMs = 30000;
constexpr uid_t kOtherUser = 65534; // "nobody"

bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
        QCoreApplication::processEvents();
    }
    return true;
}

sockaddr_un socketAddress(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(),
                std::min(size_t(native.size()), sizeof(address.sun_path) - 1));
    return address;
}

// A user's own settings, data and temporary folders; runtime is the session's runtime folder,
// or none (XDG_RUNTIME_DIR unset, as on a machine without a login session).
class Home
{
public:
    explicit Home(bool withRuntimeFolder)
        : m_withRuntime(withRuntimeFolder)
    {
        for (const char *sub : {"config", "data", "runtime", "tmp"})
            QDir(m_root.path()).mkpath(QLatin1String(sub));
        QFile::setPermissions(runtimeFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
        // Others may pass through to the shared temporary folder, as they may through /tmp.
        ::chmod(QFile::encodeName(m_root.path()).constData(), 0755);
        ::chmod(QFile::encodeName(tempFolder()).constData(), 01777);
    }

    bool isValid() const { return m_root.isValid(); }
    QString tempFolder() const { return m_root.filePath(QStringLiteral("tmp")); }
    QString runtimeFolder() const { return m_root.filePath(QStringLiteral("runtime")); }
    /// The folder the socket lives in.
    QString socketFolder() const
    {
        return m_withRuntime
            ? runtimeFolder()
            : QDir(tempFolder())
                  .filePath(QStringLiteral("pald-trainer-runtime-%1").arg(::getuid()));
    }
    QString socket() const
    {
        return QDir(socketFolder()).filePath(QStringLiteral("pald-trainer-%1").arg(::getuid()));
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("TMPDIR"), tempFolder());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (m_withRuntime)
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        else
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        return env;
    }

    ProgramRun remote(const char *command) const
    {
        return runProgram({QLatin1String(command)}, environment());
    }

private:
    QTemporaryDir m_root;
    bool m_withRuntime;
};

// The trainer window as its own process; killed at the end.
class Trainer
{
public:
    explicit Trainer(const Home &home)
    {
        m_process.setProcessEnvironment(home.environment());
        m_process.start(QStringLiteral(PALD_TRAINER_EXE), QStringList{});
        m_process.waitForStarted(kWaitMs);
    }
    ~Trainer()
    {
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    pid_t pid() const { return pid_t(m_process.processId()); }
    QString errorOutput()
    {
        m_err += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_err;
    }

private:
    QProcess m_process;
    QString m_err;
};

int openDescriptors(pid_t pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

bool setDescriptorLimit(pid_t pid, rlim_t soft)
{
    rlimit limit{};
    if (::prlimit(pid, RLIMIT_NOFILE, nullptr, &limit) != 0)
        return false;
    limit.rlim_cur = soft;
    return ::prlimit(pid, RLIMIT_NOFILE, &limit, nullptr) == 0;
}

// Makes attempts connections to path as fast as it can without waiting for any; keeps the
// ones that got through open (the caller closes them).
std::vector<int> flood(const QString &path, int attempts)
{
    const sockaddr_un address = socketAddress(path);
    std::vector<int> held;
    for (int i = 0; i < attempts; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            break;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
            held.push_back(fd);
        else
            ::close(fd);
    }
    return held;
}

void closeAll(std::vector<int> &fds)
{
    for (const int fd : fds)
        ::close(fd);
    fds.clear();
}

// A listener of another user on path that answers "ok" to whatever it is sent, as a squatter
// on the name would; keeps what it was sent. Needs root to become the other user.
class ForeignListener
{
public:
    explicit ForeignListener(const QString &path)
    {
        if (::pipe(m_ready) != 0 || ::pipe(m_sent) != 0)
            return;
        const sockaddr_un address = socketAddress(path);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only system calls from here on: the child of a threaded process.
            ::close(m_ready[0]);
            ::close(m_sent[0]);
            if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
                ::_exit(3);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0
                || ::chmod(address.sun_path, 0777) != 0 || ::listen(fd, 8) != 0)
                ::_exit(4);
            const char ready = 1;
            if (::write(m_ready[1], &ready, 1) != 1)
                ::_exit(5);
            for (;;) {
                const int client = ::accept(fd, nullptr, nullptr);
                if (client < 0)
                    continue;
                pollfd wait{client, POLLIN, 0};
                char buffer[256];
                ssize_t n = 0;
                while (::poll(&wait, 1, 500) > 0 && (n = ::read(client, buffer, sizeof buffer)) > 0)
                    if (::write(m_sent[1], buffer, size_t(n)) != n
                        || ::write(client, "ok\n", 3) != 3)
                        break;
                ::close(client);
            }
        }
        ::close(m_ready[1]);
        ::close(m_sent[1]);
        char ready = 0;
        m_valid = m_pid > 0 && ::read(m_ready[0], &ready, 1) == 1;
        ::fcntl(m_sent[0], F_SETFL, O_NONBLOCK);
    }

    ~ForeignListener()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_ready[0]);
        ::close(m_sent[0]);
    }

    bool isValid() const { return m_valid; }

    /// Everything connections sent it so far.
    QByteArray received()
    {
        char buffer[256];
        ssize_t n = 0;
        while ((n = ::read(m_sent[0], buffer, sizeof buffer)) > 0)
            m_received.append(buffer, n);
        return m_received;
    }

private:
    int m_ready[2] = {-1, -1};
    int m_sent[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_valid = false;
    QByteArray m_received;
};

int modeOf(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                      : -1;
}

bool refusedAndSentNothing(const ProgramRun &run)
{
    return run.exitCode == 1 && run.err.contains(QLatin1String("nothing sent"));
}

} // namespace

// A burst of connections while the trainer may open only a couple of files more: taking
// connections fails over and over. The trainer keeps its socket, says so once, and the
// user's commands get through, during the flood and after it.
TEST(RemoteControlAttack, ConnectionFloodUnderALowDescriptorLimit)
{
    constexpr int kFlood = 1050;
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    // The flood needs more descriptors than usual on this side.
    if (own.rlim_max != RLIM_INFINITY && own.rlim_max < rlim_t(kFlood + 100))
        GTEST_SKIP() << "the open-file limit is too low for the flood";
    rlimit raised = own;
    raised.rlim_cur = std::max<rlim_t>(own.rlim_cur, kFlood + 100);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &raised), 0);

    Home home(true);
    ASSERT_TRUE(home.isValid());
    Trainer trainer(home);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(home.socket()) || !trainer.isRunning(); }));
    ASSERT_TRUE(trainer.isRunning()) << qPrintable(trainer.errorOutput());
    // Once it answers, the window is up and opens no more files of its own.
    const ProgramRun before = home.remote("--stop");
    ASSERT_EQ(before.exitCode, 0) << qPrintable(before.err);
    rlimit original{};
    ASSERT_EQ(::prlimit(trainer.pid(), RLIMIT_NOFILE, nullptr, &original), 0);
    const int idle = openDescriptors(trainer.pid());
    ASSERT_GT(idle, 0);

    // Room for two connections: most of the flood meets a full table.
    ASSERT_TRUE(setDescriptorLimit(trainer.pid(), rlim_t(idle + 2)));
    std::vector<int> held = flood(home.socket(), kFlood);
    EXPECT_GT(held.size(), 2u) << "the flood did not get through at all";
    const ProgramRun during = home.remote("--stop");
    EXPECT_EQ(during.exitCode, 0) << qPrintable(during.err);
    closeAll(held);

    // No room at all: every connection fails until the shortage is over.
    ASSERT_TRUE(setDescriptorLimit(trainer.pid(), rlim_t(idle)));
    held = flood(home.socket(), kFlood);
    QThread::msleep(300);
    ASSERT_TRUE(setDescriptorLimit(trainer.pid(), original.rlim_cur));
    closeAll(held);

    for (const char *command : {"--start", "--stop"}) {
        const ProgramRun after = home.remote(command);
        EXPECT_EQ(after.exitCode, 0) << command << qPrintable(after.err);
    }
    EXPECT_TRUE(trainer.isRunning());
    EXPECT_TRUE(QFileInfo(home.socket()).exists());
    // Told once, however often it happened.
    const QLatin1String told("remote commands are held up");
    EXPECT_TRUE(waitUntil([&] { return trainer.errorOutput().contains(told); }, 5000));
    EXPECT_EQ(trainer.errorOutput().count(told), 1) << qPrintable(trainer.errorOutput());
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &own), 0);
}

// Without a runtime folder the socket lives in a folder of the user alone. Another user's
// listener planted in it while it was open gets no command from "--start"; the trainer
// closes the folder again, leaves the listener's socket where it is and says what holds the
// name.
TEST(RemoteControlAttack, ListenerOfAnotherUserInTheFolderGetsNothing)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can listen as another user";
    Home home(false);
    ASSERT_TRUE(home.isValid());
    const QString folder = home.socketFolder();
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ForeignListener squatter(home.socket());
    ASSERT_TRUE(squatter.isValid());

    // The folder is open to others: the client does not even connect.
    const ProgramRun open = home.remote("--start");
    EXPECT_TRUE(refusedAndSentNothing(open)) << open.exitCode << qPrintable(open.err);
    // The folder is closed again, but the listener is another user's.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    const ProgramRun closed = home.remote("--start");
    EXPECT_TRUE(refusedAndSentNothing(closed)) << closed.exitCode << qPrintable(closed.err);
    EXPECT_EQ(squatter.received(), QByteArray());

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    Trainer trainer(home);
    const QLatin1String off("remote commands are off");
    EXPECT_TRUE(waitUntil([&] {
        return trainer.errorOutput().contains(off) || !trainer.isRunning();
    })) << qPrintable(trainer.errorOutput());
    EXPECT_TRUE(trainer.isRunning()) << "the window opens all the same";
    EXPECT_TRUE(trainer.errorOutput().contains(
        QStringLiteral("a program of another user listens on %1").arg(home.socket())))
        << qPrintable(trainer.errorOutput());
    const ProgramRun start = home.remote("--start");
    EXPECT_TRUE(refusedAndSentNothing(start)) << start.exitCode << qPrintable(start.err);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_TRUE(QFileInfo(home.socket()).exists());
    EXPECT_EQ(squatter.received(), QByteArray());
}

// Something else already under the private folder's name: the trainer turns remote control
// off and says so, changes nothing there, and "--start" sends nothing.
TEST(RemoteControlAttack, FolderNameTakenFirstIsRefused)
{
    struct Squat
    {
        const char *what;
        bool needsRoot;
        std::function<void(const QString &folder, const QString &elsewhere)> make;
    };
    const std::vector<Squat> squats = {
        {"a folder of another user", true,
         [](const QString &folder, const QString &) {
             ::mkdir(QFile::encodeName(folder).constData(), 0777);
             ::chmod(QFile::encodeName(folder).constData(), 0777);
             ::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser);
         }},
        {"a link to an open folder of ours", false,
         [](const QString &folder, const QString &elsewhere) {
             ::mkdir(QFile::encodeName(elsewhere).constData(), 0755);
             ::chmod(QFile::encodeName(elsewhere).constData(), 0755);
             ::symlink(QFile::encodeName(elsewhere).constData(),
                       QFile::encodeName(folder).constData());
         }},
        {"a plain file", false,
         [](const QString &folder, const QString &) {
             writeFileBytes(folder, "taken\n");
         }},
    };
    for (const Squat &squat : squats) {
        SCOPED_TRACE(squat.what);
        if (squat.needsRoot && ::getuid() != 0)
            continue;
        Home home(false);
        ASSERT_TRUE(home.isValid());
        const QString folder = home.socketFolder();
        const QString elsewhere = QDir(home.tempFolder()).filePath(QStringLiteral("elsewhere"));
        squat.make(folder, elsewhere);
        const int folderMode = modeOf(folder);
        const int elsewhereMode = modeOf(elsewhere);
        // The other user's folder holds a listener of theirs under the trainer's name.
        std::unique_ptr<ForeignListener> squatter;
        if (squat.needsRoot) {
            squatter = std::make_unique<ForeignListener>(home.socket());
            ASSERT_TRUE(squatter->isValid());
        }

        Trainer trainer(home);
        EXPECT_TRUE(waitUntil([&] {
            return trainer.errorOutput().contains(QLatin1String("remote commands are off"))
                || !trainer.isRunning();
        })) << qPrintable(trainer.errorOutput());
        EXPECT_TRUE(trainer.isRunning()) << "the window opens all the same";
        const ProgramRun start = home.remote("--start");
        EXPECT_TRUE(refusedAndSentNothing(start)) << start.exitCode << qPrintable(start.err);
        EXPECT_EQ(modeOf(folder), folderMode);
        EXPECT_EQ(modeOf(elsewhere), elsewhereMode);
        if (squatter)
            EXPECT_EQ(squatter->received(), QByteArray());
        else
            EXPECT_EQ(folderEntries(elsewhere), QStringList());
    }
}

// Without a session runtime folder the window starts without a word about it on the
// terminal: Qt looks into the trainer's own private folder instead of making up one of its
// own, and the remote commands work from there.
TEST(RuntimeFolderStart, WithoutARuntimeFolderTheWindowStartsQuietly)
{
    Home home(false);
    ASSERT_TRUE(home.isValid());
    Trainer trainer(home);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(home.socket()) || !trainer.isRunning(); }))
        << qPrintable(trainer.errorOutput());
    const ProgramRun stop = home.remote("--stop");
    EXPECT_EQ(stop.exitCode, 0) << qPrintable(stop.err);
    EXPECT_TRUE(trainer.isRunning());
    const QString err = trainer.errorOutput();
    EXPECT_FALSE(err.contains(QLatin1String("XDG_RUNTIME_DIR"))) << qPrintable(err);
    EXPECT_FALSE(err.contains(QLatin1String("QStandardPaths"))) << qPrintable(err);
    EXPECT_FALSE(err.contains(QLatin1String("remote commands are off"))) << qPrintable(err);
    EXPECT_EQ(modeOf(home.socketFolder()), 0700);
    EXPECT_EQ(QDir(home.tempFolder())
                  .entryList(QStringList{QStringLiteral("runtime-*")},
                             QDir::AllEntries | QDir::Hidden | QDir::System),
              QStringList());
}
