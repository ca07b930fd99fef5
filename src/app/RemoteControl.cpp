#include "app/RemoteControl.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include "app/AppIdentity.h"
#include "app/LocalSocketListener.h"
#include "app/PeerCredentials.h"
#include "app/RuntimeFolder.h"

namespace RemoteControl {
namespace {

// The folder holding a socket named by path, when the name is a path at all (a bare name
// is a Windows pipe).
QString folderOf(const QString &serverName)
{
    if (!serverName.contains(QLatin1Char('/')))
        return {};
    return QDir::cleanPath(QFileInfo(serverName).absolutePath());
}

bool isSessionRuntimeFolder(const QString &folder)
{
    const QString runtime = sessionRuntimeFolder();
    return !runtime.isEmpty() && QDir::cleanPath(runtime) == folder;
}

} // namespace

QString sessionRuntimeFolder()
{
    // Asked only when the variable is set: without it Qt makes up a folder of its own and
    // warns about it on the terminal.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return {};
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !QDir(runtime).exists())
        return {};
    return runtime;
}

QString defaultServerName()
{
#if defined(Q_OS_UNIX)
    const QString name
        = QStringLiteral("%1-%2").arg(QLatin1String(AppIdentity::kExecutable)).arg(::getuid());
    // The session's runtime folder belongs to the user alone (mode 0700), so nobody else can
    // even reach the socket. Without one, a bare name in the shared temporary folder could be
    // taken by anybody first; our own private folder there cannot.
    QString folder = sessionRuntimeFolder();
    if (folder.isEmpty())
        folder = RuntimeFolder::fallbackPath();
    return QDir(folder).filePath(name);
#else
    return QStringLiteral("%1-%2").arg(QLatin1String(AppIdentity::kExecutable),
                                       qEnvironmentVariable("USERNAME"));
#endif
}

SendResult send(const QString &command, int timeoutMs, const QString &serverName)
{
    const QString folder = folderOf(serverName);
    if (!folder.isEmpty() && !isSessionRuntimeFolder(folder)) {
        const QFileInfo info(folder);
        if (!info.exists() && !info.isSymLink())
            return SendResult::NoTrainer;
        if (!RuntimeFolder::isPrivate(folder))
            return SendResult::Refused;
    }
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return SendResult::NoTrainer;
    // Whoever set up the listening socket: another user's listener gets no command.
    if (!peerIsCurrentUser(socket)) {
        socket.abort();
        return SendResult::Refused;
    }
    socket.write(command.toLatin1() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return SendResult::NoTrainer;
    QByteArray reply;
    while (!reply.contains('\n')) {
        if (!socket.waitForReadyRead(timeoutMs))
            return SendResult::NoTrainer;
        reply += socket.readAll();
        if (reply.size() > kMaxLineLength)
            return SendResult::NoTrainer;
    }
    socket.disconnectFromServer();
    return reply.left(reply.indexOf('\n')).trimmed() == kAnswer ? SendResult::Answered
                                                                : SendResult::NoTrainer;
}

} // namespace RemoteControl

bool peerIsCurrentUser(const QLocalSocket &socket)
{
    return PeerCredentials::peerIsUser(socket.socketDescriptor(), PeerCredentials::currentUserId());
}

RemoteControlServer::RemoteControlServer(QObject *parent)
    : QObject(parent)
    , m_listener(new LocalSocketListener(this))
{
    connect(m_listener, &LocalSocketListener::connectionAccepted, this,
            &RemoteControlServer::admit);
    m_listener->setShortageHandler(
        [this](const QString &reason) { return relieveShortage(reason); });
}

RemoteControlServer::~RemoteControlServer()
{
    m_listener->close();
}

bool RemoteControlServer::listen(const QString &serverName, QString *error)
{
    const QString folder = RemoteControl::folderOf(serverName);
    QString problem;
    if (!folder.isEmpty() && !RemoteControl::isSessionRuntimeFolder(folder)
        && !RuntimeFolder::makePrivate(folder, &problem)) {
        if (error)
            *error = problem;
        return false;
    }
    // Asked first, so a trainer that is running keeps its name, and a listener of somebody
    // else keeps theirs.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(500)) {
        const bool ours = peerIsCurrentUser(probe);
        probe.abort();
        if (error)
            *error = ours ? tr("another trainer already takes the remote commands")
                          : tr("a program of another user listens on %1; it is left as it is")
                                .arg(serverName);
        return false;
    }
#if defined(Q_OS_UNIX)
    // Only our own socket file that nobody listens on is cleared: what a trainer that is gone
    // left behind. Anything else in the way stays, and the listener names it.
    struct stat status = {};
    const QByteArray native = QFile::encodeName(serverName);
    if (probe.error() == QLocalSocket::ConnectionRefusedError
        && ::lstat(native.constData(), &status) == 0 && S_ISSOCK(status.st_mode)
        && status.st_uid == ::getuid())
        ::unlink(native.constData());
#else
    QLocalServer::removeServer(serverName);
#endif
    return m_listener->listen(serverName, error);
}

bool RemoteControlServer::isListening() const
{
    return m_listener->isListening();
}

QString RemoteControlServer::serverName() const
{
    return m_listener->path();
}

void RemoteControlServer::admit(QLocalSocket *socket)
{
    socket->setParent(this);
    if (!peerIsCurrentUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        emit foreignPeerRejected();
        return;
    }
    if (m_clients.size() >= size_t(RemoteControl::kMaxClients))
        drop(m_clients.front().socket);
    m_clients.push_back({socket});
    // Qt would otherwise read all a peer sends into memory; a line is all we take.
    socket->setReadBufferSize(RemoteControl::kMaxLineLength + 1);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readCommands(socket); });
    QTimer::singleShot(RemoteControl::kIdleTimeoutMs, socket, [this, socket] { drop(socket); });
    readCommands(socket);
}

RemoteControlServer::Client *RemoteControlServer::client(QLocalSocket *socket)
{
    const auto found = std::find_if(m_clients.begin(), m_clients.end(),
                                    [socket](const Client &c) { return c.socket == socket; });
    return found == m_clients.end() ? nullptr : &*found;
}

void RemoteControlServer::drop(QLocalSocket *socket)
{
    Client *const held = client(socket);
    if (!held)
        return;
    m_clients.erase(m_clients.begin() + (held - m_clients.data()));
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

bool RemoteControlServer::relieveShortage(const QString &reason)
{
    if (!m_toldStall) {
        m_toldStall = true;
        qWarning("pald-trainer: remote commands are held up (%s); trying again shortly",
                 qPrintable(reason));
    }
    // Each connection held is a descriptor; the oldest is the one to give up for the next.
    if (m_clients.empty())
        return false;
    drop(m_clients.front().socket);
    return true;
}

void RemoteControlServer::readCommands(QLocalSocket *socket)
{
    // A handler may run an event loop of its own (a message box), in which the connection
    // can be dropped.
    const QPointer<QLocalSocket> alive(socket);
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(RemoteControl::kMaxLineLength + 2);
        if (!line.endsWith('\n')) {
            drop(socket);
            return;
        }
        const bool carriedOut = runCommand(line.trimmed());
        Client *const held = alive ? client(socket) : nullptr;
        if (!held)
            return;
        if (carriedOut) {
            socket->write(QByteArray(RemoteControl::kAnswer) + '\n');
            socket->flush();
        }
        if (--held->linesLeft <= 0) {
            drop(socket);
            return;
        }
        if (socket->state() != QLocalSocket::ConnectedState)
            return;
    }
    if (socket->bytesAvailable() > RemoteControl::kMaxLineLength)
        drop(socket);
}

bool RemoteControlServer::runCommand(const QByteArray &line)
{
    const std::function<void()> *handler = nullptr;
    if (line == RemoteControl::kStartCommand)
        handler = &m_handlers.start;
    else if (line == RemoteControl::kStopCommand)
        handler = &m_handlers.stop;
    else
        return false;
    if (*handler)
        (*handler)();
    emit commandReceived(QString::fromLatin1(line));
    return true;
}
