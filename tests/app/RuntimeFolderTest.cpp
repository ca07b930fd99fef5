/*
 * Checks the private folder that holds the trainer's socket when the session offers no runtime
 * folder, the socket name that results from it, and the comparison of a peer's user id. The folder
 * cases are built with plain system calls inside a fresh temporary folder, handed to the code
 * under test, and then judged by the mode bits left on disk. Environment variables are changed for
 * one scope and put back afterwards. The case of a folder owned by another user needs root and is
 * passed over otherwise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/PeerCredentials.h"
#include "app/RemoteControl.h"
#include "app/RuntimeFolder.h"

namespace {

constexpr uid_t kOtherUser = 65534;

// Returns the permission bits with setuid, setgid and sticky, or -1 if there is no such entry.
// lstat() looks at a link itself, not at its target.
int modeOf(const QString &path)
{
    // The keyword struct is needed because stat is also the name of a function.
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                      : -1;
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Sets an environment variable for one scope, or removes it (value null).
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        // Null and empty differ here: QByteArray() removes the variable, while an empty but
        // non-null value sets it to nothing.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char *m_name;
    // Kept apart from the old value so that a variable that was set but empty comes back as empty
    // instead of being removed.
    bool m_had;
    QByteArray m_old;
};

} // namespace

// What may already be under the folder's name, and what making it private does about it.
TEST(RuntimeFolder, MakePrivateCreatesClosesOrRefuses)
{
    // One starting situation and its expected outcome. make() builds it under folder, and
    // elsewhere is a second path for a link to point to; usable is the result expected from both
    // makePrivate() and isPrivate().
    struct Case
    {
        const char *what;
        std::function<void(const QString &folder, const QString &elsewhere)> make;
        bool usable;
        // A refused entry must keep the mode it had. For the link this is the link's own 0777, as
        // Linux reports it, not the 0755 of its target.
        int modeAfter; // of the folder's own entry
        bool needsRoot = false;
    };
    const auto makeFolder = [](int mode) {
        // mkdir() is subject to the umask, which at 022 would turn 0777 into 0755, so chmod() sets
        // the exact mode afterwards.
        return [mode](const QString &folder, const QString &) {
            ::mkdir(native(folder).constData(), 0700);
            ::chmod(native(folder).constData(), mode_t(mode));
        };
    };
    const std::vector<Case> cases = {
        {"nothing", [](const QString &, const QString &) {}, true, 0700},
        {"a private folder of ours", makeFolder(0700), true, 0700},
        {"an open folder of ours", makeFolder(0777), true, 0700},
        {"an open folder of ours with the sticky bit", makeFolder(01777), true, 0700},
        {"a folder of ours others may enter", makeFolder(0711), true, 0700},
        {"a link to a folder of ours",
         [](const QString &folder, const QString &elsewhere) {
             ::mkdir(native(elsewhere).constData(), 0755);
             ::chmod(native(elsewhere).constData(), 0755);
             ::symlink(native(elsewhere).constData(), native(folder).constData());
         },
         false, 0777},
        {"a file",
         [](const QString &folder, const QString &) {
             QFile file(folder);
             file.open(QIODevice::WriteOnly);
             file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         false, 0600},
        {"a folder of another user",
         [](const QString &folder, const QString &) {
             ::mkdir(native(folder).constData(), 0777);
             ::chmod(native(folder).constData(), 0777);
             ::chown(native(folder).constData(), kOtherUser, kOtherUser);
         },
         false, 0777, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::getuid() != 0)
            continue;
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString folder = root.filePath(QStringLiteral("private"));
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        c.make(folder, elsewhere);
        // Read before the call under test. Where the case put nothing there it is -1, so the later
        // comparison also shows that nothing was created at that path.
        const int elsewhereMode = modeOf(elsewhere);

        QString problem;
        EXPECT_EQ(RuntimeFolder::makePrivate(folder, &problem), c.usable) << qPrintable(problem);
        // The message has to be empty on success and filled on refusal.
        EXPECT_EQ(problem.isEmpty(), c.usable) << qPrintable(problem);
        EXPECT_EQ(modeOf(folder), c.modeAfter);
        EXPECT_EQ(modeOf(elsewhere), elsewhereMode) << "a link is never followed";
        // Asked after makePrivate(), so a folder that started out as 0777 must now count as
        // private.
        EXPECT_EQ(RuntimeFolder::isPrivate(folder), c.usable);
    }
}

TEST(RuntimeFolder, IsPrivateOnlyLooks)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("open"));
    ASSERT_EQ(::mkdir(native(folder).constData(), 0700), 0);
    ASSERT_EQ(::chmod(native(folder).constData(), 0770), 0);
    QString problem;
    EXPECT_FALSE(RuntimeFolder::isPrivate(folder, &problem));
    EXPECT_TRUE(problem.contains(folder)) << qPrintable(problem);
    // The group bits are still there: a negative answer must not tighten the folder the way
    // makePrivate() does.
    EXPECT_EQ(modeOf(folder), 0770);
    EXPECT_FALSE(RuntimeFolder::isPrivate(root.filePath(QStringLiteral("missing"))));
}

// Without a session runtime folder the socket goes into the trainer's own folder in the
// temporary folder, never as a bare name into the shared one.
TEST(RemoteControlName, WithoutARuntimeFolderIsInThePrivateFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const ScopedVariable noRuntime("XDG_RUNTIME_DIR", QByteArray());
    // QDir::tempPath() follows TMPDIR on Unix, which moves the fallback folder into this test's
    // own one.
    const ScopedVariable tmpdir("TMPDIR", native(temp.path()));
    // One arg() call fills both places of %2. For user id 1000 the result is
    // "pald-trainer-runtime-1000/pald-trainer-1000" below the temporary folder.
    const QString expected = QStringLiteral("%1/pald-trainer-runtime-%2/pald-trainer-%2")
                                 .arg(QDir::cleanPath(temp.path()))
                                 .arg(::getuid());
    EXPECT_EQ(QDir::cleanPath(RemoteControl::defaultServerName()), expected);
    EXPECT_EQ(RuntimeFolder::fallbackPath(), QFileInfo(expected).path());
    EXPECT_TRUE(RemoteControl::sessionRuntimeFolder().isEmpty());
}

// The peer's user is compared with the one the caller expects, whoever that is.
TEST(PeerCredentials, PeerIsJudgedAgainstTheUserToExpect)
{
    // Both ends of the pair belong to this process, so the peer is known to be the current user
    // without a server or a second process.
    int pair[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const uint me = PeerCredentials::currentUserId();
    EXPECT_EQ(me, uint(::getuid()));
    EXPECT_EQ(PeerCredentials::peerUserId(pair[0]), std::optional<uint>(me));
    EXPECT_TRUE(PeerCredentials::peerIsUser(pair[0], me));
    EXPECT_FALSE(PeerCredentials::peerIsUser(pair[0], me + 1));
    // If the tests themselves run as kOtherUser, 0 is used instead, so the expected user still
    // differs from the real one.
    EXPECT_FALSE(PeerCredentials::peerIsUser(pair[0], kOtherUser == me ? 0 : kOtherUser));
    ::close(pair[0]);
    ::close(pair[1]);
    // A descriptor that is no socket tells nothing, and that is never "the same user".
    EXPECT_FALSE(PeerCredentials::peerIsUser(-1, me));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Unlike -1 this is a valid descriptor, so here the refusal has to come from its not being a
    // socket.
    EXPECT_FALSE(PeerCredentials::peerIsUser(file.handle(), me));
}
