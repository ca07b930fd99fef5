#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QString>

class LocalSocketListener;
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
/// A connection is dropped this long after it came in, whatever it sent.
inline constexpr int kIdleTimeoutMs = 5000;
/// Lines one connection may send; then it is dropped.
inline constexpr int kMaxLinesPerConnection = 16;
/// Connections held at once; a new one beyond this drops the oldest.
inline constexpr int kMaxClients = 8;

/// The socket name for the current user: "pald-trainer-<uid>" in the user's runtime folder
/// (XDG_RUNTIME_DIR) when the session gives one, else in the trainer's own private folder in
/// the temporary folder (see RuntimeFolder). Creates nothing. Any thread.
QString defaultServerName();

/// The session's runtime folder when XDG_RUNTIME_DIR names a usable one, else empty. The
/// session keeps it private, so sockets there need no further check of their folder.
/// Any thread.
QString sessionRuntimeFolder();

/// What the client learnt.
enum class SendResult
{
    Answered, ///< a trainer took the command
    NoTrainer, ///< nobody listens, or nobody answered in time
    Refused, ///< the socket or its folder is not the current user's own: nothing was sent
};

/// Sends one command to the trainer listening on serverName and waits up to timeoutMs for
/// its answer. Sends nothing unless the listener runs as the current user (and, outside the
/// session's runtime folder, the socket's folder is the user's alone). Blocks; main thread only
/// (any thread with a QCoreApplication would do).
SendResult send(const QString &command, int timeoutMs = 2000,
                const QString &serverName = defaultServerName());

} // namespace RemoteControl

/// The listening side, run by the trainer window: accepts connections of the same user only,
/// reads one-line commands and calls the handlers. It holds few connections at once and
/// keeps listening when the process runs short of descriptors. Main thread only.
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

    /// Starts listening on serverName, accessible to the current user only. Outside the
    /// session's runtime folder the socket's folder is made private first (created with mode
    /// 0700, or closed to others), and refused when it is a link or another user's. Our own
    /// socket file that nobody listens on, left behind by a trainer that is gone, is removed;
    /// anything else under the name (a trainer of this user that answers, a listener or a
    /// socket of another user, a file, a folder) is left as it is, and the call returns false
    /// and says what is there in *error. Main thread only.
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
    struct Client
    {
        QLocalSocket *socket = nullptr;
        int linesLeft = RemoteControl::kMaxLinesPerConnection;
    };

    void admit(QLocalSocket *socket);
    void drop(QLocalSocket *socket);
    Client *client(QLocalSocket *socket);
    bool relieveShortage(const QString &reason);
    void readCommands(QLocalSocket *socket);
    bool runCommand(const QByteArray &line);

    LocalSocketListener *m_listener = nullptr;
    std::vector<Client> m_clients; // oldest first
    bool m_toldStall = false;
    Handlers m_handlers;
};

/// Whether the peer of a connected local socket runs as the same user as this process: for
/// a server the user that connected, for a client the user that listens. On Unix the
/// kernel's peer credentials decide; on Windows the pipe's access rights are relied on and
/// this is true. Main thread only.
bool peerIsCurrentUser(const QLocalSocket &socket);
