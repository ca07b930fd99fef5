/*
 * Listens on a local socket and hands each connection out as a QLocalSocket through
 * connectionAccepted(). On Unix it owns the raw descriptor, and a notifier calls acceptPending()
 * when a connection waits; elsewhere a QLocalServer does the listening. When accept() fails for
 * want of resources, the shortage handler may make room; otherwise the notifier is switched off
 * until a timer calls resume(). On Unix a descriptor of -1 means that nothing is listening.
 */
#include "app/LocalSocketListener.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// The result is always false, so a caller can set the text and return in one statement; a null
// error drops the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

#if defined(Q_OS_UNIX)
// Takes the code as an argument, since errno may have changed by the time the text is wanted.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A descriptor that is not inherited by programs we start and never blocks.
bool makeQuiet(int fd)
{
    const int fdFlags = ::fcntl(fd, F_GETFD);
    const int statusFlags = ::fcntl(fd, F_GETFL);
    // The new flags are added to those read, so flags already set survive. A failed read gives -1,
    // which must not be written back as flags.
    return fdFlags >= 0 && statusFlags >= 0 && ::fcntl(fd, F_SETFD, fdFlags | FD_CLOEXEC) == 0
        && ::fcntl(fd, F_SETFL, statusFlags | O_NONBLOCK) == 0;
}

// What is in the way where the socket should be made, for the user; empty when nothing is
// there (any more).
QString obstacleAt(const QString &path)
{
    struct stat status = {};
    // lstat looks at a link itself; stat would follow it, and the link case below could never
    // match.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    if (S_ISDIR(status.st_mode))
        return LocalSocketListener::tr("%1 is a folder, not a socket; it is left as it is")
            .arg(path);
    if (S_ISLNK(status.st_mode))
        return LocalSocketListener::tr("%1 is a link, not a socket; it is left as it is").arg(path);
    if (S_ISREG(status.st_mode))
        return LocalSocketListener::tr("%1 is a file, not a socket; it is left as it is").arg(path);
    if (!S_ISSOCK(status.st_mode))
        return LocalSocketListener::tr("%1 is not a socket; it is left as it is").arg(path);
    if (status.st_uid != ::getuid())
        return LocalSocketListener::tr("%1 is a socket of another user; it is left as it is")
            .arg(path);
    return LocalSocketListener::tr("%1 is a socket of another program; it is left as it is")
        .arg(path);
}
#endif

} // namespace

LocalSocketListener::LocalSocketListener(QObject *parent)
    : QObject(parent)
{
#if defined(Q_OS_UNIX)
    // One timeout per pause; the next failed accept starts the timer again.
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &LocalSocketListener::resume);
#else
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LocalSocketListener::acceptPending);
#endif
}

LocalSocketListener::~LocalSocketListener()
{
    close();
}

#if defined(Q_OS_UNIX)

bool LocalSocketListener::listen(const QString &path, QString *error)
{
    // Listening again replaces the former socket, and a failure further down leaves the listener
    // closed.
    close();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The length counts encoded bytes, not characters, and one byte stays free for the ending zero
    // that the cleared structure supplies: where sun_path has 108 bytes, 107 fit and 108 are
    // refused.
    if (native.isEmpty() || size_t(native.size()) >= sizeof(address.sun_path))
        return fail(error, tr("the socket name %1 is too long").arg(path));
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return fail(error, tr("cannot make a socket: %1").arg(systemError(errno)));
    // Nobody can connect before listen(), so closing the file to others in between is safe.
    if (!makeQuiet(fd) || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::chmod(native.constData(), S_IRUSR | S_IWUSR) != 0) {
        // Saved at once, because the calls that follow may overwrite errno.
        const int bindError = errno;
        ::close(fd);
        // Only EADDRINUSE means that something occupies the path. It is looked up after the
        // failure and may be gone by then, in which case the system's own text is used.
        const QString obstacle = bindError == EADDRINUSE ? obstacleAt(path) : QString();
        if (!obstacle.isEmpty())
            return fail(error, obstacle);
        return fail(error, tr("cannot listen on %1: %2").arg(path, systemError(bindError)));
    }
    struct stat status = {};
    // The device and inode read here are what close() compares before it removes the file.
    if (::listen(fd, kBacklog) != 0 || ::lstat(native.constData(), &status) != 0) {
        // bind() has made the file by now, so it is removed along with the descriptor.
        const int listenError = errno;
        ::unlink(native.constData());
        ::close(fd);
        return fail(error, tr("cannot listen on %1: %2").arg(path, systemError(listenError)));
    }
    // The members are set only once every step has succeeded, so isListening() never reports a
    // half-made socket.
    m_fd = fd;
    m_device = quint64(status.st_dev);
    m_inode = quint64(status.st_ino);
    m_path = path;
    m_pauseMs = kFirstPauseMs;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalSocketListener::acceptPending);
    return true;
}

void LocalSocketListener::close()
{
    // Makes a second call harmless, such as the destructor's after an explicit close().
    if (m_fd < 0)
        return;
    // A pause left running would fire into a later listen().
    m_pause.stop();
    // The notifier goes before the descriptor, whose number the system may give out again once it
    // is closed.
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    const QByteArray native = QFile::encodeName(m_path);
    struct stat status = {};
    if (::lstat(native.constData(), &status) == 0 && quint64(status.st_dev) == m_device
        && quint64(status.st_ino) == m_inode)
        ::unlink(native.constData());
    m_path.clear();
}

bool LocalSocketListener::isListening() const
{
    return m_fd >= 0;
}

void LocalSocketListener::acceptPending()
{
    // A round takes no more than the queue holds, so a flood cannot keep the event loop here.
    for (int round = 0; round < kBacklog && m_fd >= 0; ++round) {
        const int client = ::accept(m_fd, nullptr, nullptr);
        if (client < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNABORTED || error == EPROTO)
                continue; // that one connection is gone; the next may be fine
            if (error == EAGAIN || error == EWOULDBLOCK)
                return; // all taken
            // Out of descriptors or memory, or something unforeseen.
            if (relieve(error))
                continue;
            // The waiting connection keeps the descriptor readable, so a notifier left on would
            // fire over and over during the shortage.
            m_notifier->setEnabled(false);
            m_pause.start(m_pauseMs);
            // Failures in a row wait 50, 100, 200, 400, 800 and then 1000 ms, where 1600 is cut to
            // the longest pause.
            m_pauseMs = std::min(2 * m_pauseMs, int(kLongestPauseMs));
            return;
        }
        // One accepted connection ends the shortage, so the next pause starts short again.
        m_pauseMs = kFirstPauseMs;
        auto *socket = new QLocalSocket(this);
        // Until setSocketDescriptor() succeeds the raw descriptor has to be closed here;
        // afterwards the QLocalSocket owns it.
        if (!makeQuiet(client)
            || !socket->setSocketDescriptor(qintptr(client), QLocalSocket::ConnectedState)) {
            ::close(client);
            delete socket;
            continue;
        }
        // A receiver may call close() from its slot; the loop condition then ends the round.
        emit connectionAccepted(socket);
    }
}

bool LocalSocketListener::relieve(int error)
{
    // Without a handler the result is false, and the caller pauses.
    return m_shortage && m_shortage(systemError(error)) && m_fd >= 0;
}

void LocalSocketListener::resume()
{
    // Switching it on is enough: a connection still waiting makes the notifier fire again.
    if (m_notifier)
        m_notifier->setEnabled(true);
}

#else

bool LocalSocketListener::listen(const QString &path, QString *error)
{
    close();
    if (!m_server->listen(path))
        return fail(error, m_server->errorString());
    // The full name Qt made of the argument, so path() may differ from what was passed in.
    m_path = m_server->fullServerName();
    return true;
}

void LocalSocketListener::close()
{
    m_server->close();
    m_path.clear();
}

bool LocalSocketListener::isListening() const
{
    return m_server->isListening();
}

void LocalSocketListener::acceptPending()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Qt hands the socket out as a child of the server; the new parent gives receivers the
        // same ownership as on Unix.
        socket->setParent(this);
        emit connectionAccepted(socket);
    }
}

bool LocalSocketListener::relieve(int)
{
    return false;
}

// Nothing pauses here, so there is nothing to take up again.
void LocalSocketListener::resume() { }

#endif
