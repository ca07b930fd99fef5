#include "app/RemoteControl.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include "app/AppIdentity.h"

namespace RemoteControl {

QString defaultServerName()
{
#if defined(Q_OS_UNIX)
    const QString name
        = QStringLiteral("%1-%2").arg(QLatin1String(AppIdentity::kExecutable)).arg(::getuid());
    // The runtime folder belongs to the user alone (mode 0700), so nobody else can even
    // reach the socket; without one Qt's socket folder is used with user-only rights.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(name);
    return name;
#else
    return QStringLiteral("%1-%2").arg(QLatin1String(AppIdentity::kExecutable),
                                       qEnvironmentVariable("USERNAME"));
#endif
}

SendResult send(const QString &command, int timeoutMs, const QString &serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return SendResult::NoTrainer;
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
#if defined(Q_OS_LINUX)
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    const int fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

RemoteControlServer::RemoteControlServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &RemoteControlServer::acceptConnections);
}

RemoteControlServer::~RemoteControlServer()
{
    m_server->close();
}

bool RemoteControlServer::listen(const QString &serverName, QString *error)
{
    // Asked first: with user-only access Qt puts its socket in place by renaming, which
    // would quietly take the name from a trainer that is running.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(500)) {
        probe.abort();
        if (error)
            *error = tr("another trainer already takes the remote commands");
        return false;
    }
    // Nobody answers: a socket file left behind by a trainer that is gone.
    QLocalServer::removeServer(serverName);
    if (m_server->listen(serverName))
        return true;
    if (error)
        *error = m_server->errorString();
    return false;
}

bool RemoteControlServer::isListening() const
{
    return m_server->isListening();
}

QString RemoteControlServer::serverName() const
{
    return m_server->fullServerName();
}

void RemoteControlServer::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsCurrentUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            emit foreignPeerRejected();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readCommands(socket); });
        QTimer::singleShot(RemoteControl::kIdleTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        readCommands(socket);
    }
}

void RemoteControlServer::readCommands(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(RemoteControl::kMaxLineLength + 2);
        if (!line.endsWith('\n')) {
            socket->abort();
            return;
        }
        if (runCommand(line.trimmed())) {
            socket->write(QByteArray(RemoteControl::kAnswer) + '\n');
            socket->flush();
        }
        if (socket->state() != QLocalSocket::ConnectedState)
            return;
    }
    if (socket->bytesAvailable() > RemoteControl::kMaxLineLength)
        socket->abort();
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
