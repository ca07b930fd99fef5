#include "app/RuntimeFolder.h"

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include "app/AppIdentity.h"

namespace RuntimeFolder {
namespace {

// Stores the text and returns false, so a caller can report and leave in one return statement. A
// null problem is allowed and drops the text.
bool fail(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
    return false;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("RuntimeFolder", text);
}

#if defined(Q_OS_UNIX)
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What is wrong with a folder's status for private use, or an empty text when nothing is.
QString statusProblem(const QString &path, const struct stat &status)
{
    if (!S_ISDIR(status.st_mode))
        return tr("%1 is not a folder").arg(path);
    if (status.st_uid != ::getuid())
        return tr("the folder %1 belongs to another user").arg(path);
    return {};
}
#endif

} // namespace

QString fallbackPath()
{
#if defined(Q_OS_UNIX)
    // The user id keeps the names of several users apart in a shared temporary folder: user 1000
    // gets a name ending in "-runtime-1000".
    const QString name = QStringLiteral("%1-runtime-%2")
                             .arg(QLatin1String(AppIdentity::kExecutable))
                             .arg(::getuid());
#else
    const QString name = QStringLiteral("%1-runtime").arg(QLatin1String(AppIdentity::kExecutable));
#endif
    return QDir(QDir::tempPath()).filePath(name);
}

bool makePrivate(const QString &path, QString *problem)
{
#if defined(Q_OS_UNIX)
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is no failure here: whatever already has the name goes on to the checks below.
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return fail(problem, tr("cannot create the folder %1: %2").arg(path, systemError(errno)));
    // Opened without following links, so the checks and the repair below are about the
    // very folder found here, not whatever a name is switched to in between.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, because building the message may change errno. O_NOFOLLOW and O_DIRECTORY
        // make links and plain files fail with one of the two codes tested next.
        const int error = errno;
        if (error == ELOOP || error == ENOTDIR)
            return fail(problem, tr("%1 is not a folder").arg(path));
        return fail(problem, tr("cannot open the folder %1: %2").arg(path, systemError(error)));
    }
    struct stat status = {};
    QString text;
    if (::fstat(fd, &status) != 0)
        text = tr("cannot read the folder %1: %2").arg(path, systemError(errno));
    else
        text = statusProblem(path, status);
    // The mask includes the set-id and sticky bits, so 0755, 0500 and 01700 are all reset to 0700.
    // The empty text comes first in the test, so another user's folder is never changed.
    if (text.isEmpty() && (status.st_mode & 07777) != S_IRWXU && ::fchmod(fd, S_IRWXU) != 0)
        text = tr("cannot close the folder %1 to others: %2").arg(path, systemError(errno));
    ::close(fd);
    return text.isEmpty() || fail(problem, text);
#else
    if (QDir().mkpath(path))
        return true;
    return fail(problem, tr("cannot create the folder %1").arg(path));
#endif
}

bool isPrivate(const QString &path, QString *problem)
{
#if defined(Q_OS_UNIX)
    struct stat status = {};
    // lstat describes a link itself, not its target, so statusProblem rejects a link to a folder
    // as not being a folder.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return fail(problem, tr("cannot read the folder %1: %2").arg(path, systemError(errno)));
    QString text = statusProblem(path, status);
    // Only the bits of group and others count: 0500 passes here, though makePrivate would change
    // it to 0700.
    if (text.isEmpty() && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        text = tr("the folder %1 is open to other users").arg(path);
    return text.isEmpty() || fail(problem, text);
#else
    Q_UNUSED(path);
    Q_UNUSED(problem);
    return true;
#endif
}

LentToQt::LentToQt()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = fallbackPath();
    // Where the folder is taken by someone else, Qt is left to say so: the remote commands
    // then say why they are off, too.
    if (!makePrivate(folder))
        return;
    m_folder = folder;
    m_wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

LentToQt::~LentToQt()
{
    if (m_folder.isEmpty())
        return;
    // Set but empty stays so.
    if (m_wasSet)
        qputenv("XDG_RUNTIME_DIR", QByteArray());
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace RuntimeFolder
