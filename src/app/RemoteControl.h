#pragma once

#include <functional>

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

/// The trainer's remote commands: other programs (and "pald-trainer --start" / "--stop")
/// connect to a local socket of the current user and send one command per line, "start" or
/// "stop". The server answers "ok" to each command it carried out; anything else is ignored.
namespace RemoteControl {

inline constexpr char kStartCommand[] = "start";
inline constexpr char kStopCommand[] = "stop";
inline constexpr char kAnswer[] = "ok";
/// Longest line taken; a connection that sends more without a line break is dropped.
inline constexpr int kMaxLineLength = 64;
/// A connection that has said nothing useful for this long is dropped.
inline constexpr int kIdleTimeoutMs = 5000;

/// The socket name for the current user: "pald-trainer-<uid>" in the user's runtime folder
/// (XDG_RUNTIME_DIR) when there is one, else in the system's socket folder. Any thread.
QString defaultServerName();

/// What the client learnt.
enum class SendResult
{
    Answered, ///< a trainer took the command
    NoTrainer, ///< nobody listens, or nobody answered in time
};

/// Sends one command to the trainer listening on serverName and waits up to timeoutMs for
/// its answer. Blocks; main thread only (any thread with a QCoreApplication would do).
SendResult send(const QString &command, int timeoutMs = 2000,
                const QString &serverName = defaultServerName());

} // namespace RemoteControl

/// The listening side, run by the trainer window: accepts connections of the same user only,
/// reads one-line commands and calls the handlers. Main thread only.
class RemoteControlServer : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        std::function<void()> start;
        std::function<void()> stop;
    };

    explicit RemoteControlServer(QObject *parent = nullptr);
    ~RemoteControlServer() override;

    /// What "start" and "stop" run (the window binds them to the session engine).
    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

    /// Starts listening on serverName, accessible to the current user only. A socket file
    /// left behind by a trainer that is gone is removed first; when another trainer answers
    /// on the name, returns false and says so in *error. Main thread only.
    bool listen(const QString &serverName = RemoteControl::defaultServerName(),
                QString *error = nullptr);
    bool isListening() const;
    QString serverName() const;

signals:
    /// A command was carried out ("start" or "stop").
    void commandReceived(const QString &command);
    /// A connection was dropped because it came from another user.
    void foreignPeerRejected();

private:
    void acceptConnections();
    void readCommands(QLocalSocket *socket);
    bool runCommand(const QByteArray &line);

    QLocalServer *m_server = nullptr;
    Handlers m_handlers;
};

/// Whether the peer of a connected local socket runs as the same user as this process. On
/// Linux the kernel's peer credentials (SO_PEERCRED) decide; elsewhere the socket's access
/// rights are relied on and this is true. Main thread only.
bool peerIsCurrentUser(const QLocalSocket &socket);
