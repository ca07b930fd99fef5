#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QTimer>

class QLocalServer;
class QLocalSocket;
class QSocketNotifier;

/// A listening local socket that stays up when taking a connection fails: when the process
/// runs out of descriptors or memory it asks its owner to give up a connection and goes on,
/// or, with none to give up, stops taking connections for a pause (growing while the
/// shortage lasts) and takes them again afterwards. Qt's own server closes and removes its
/// socket at the first such failure. Main thread only.
class LocalSocketListener : public QObject
{
    Q_OBJECT

public:
    /// Connections the system queues for us before it refuses more.
    static constexpr int kBacklog = 32;
    /// The first pause after a failed accept and the longest one, in milliseconds.
    static constexpr int kFirstPauseMs = 50;
    static constexpr int kLongestPauseMs = 1000;

    explicit LocalSocketListener(QObject *parent = nullptr);
    ~LocalSocketListener() override;

    /// Listens on path (a socket file only its owner may use). Fails, and says why in
    /// *error, when something is in the way at path (naming what: a file, a folder, a link, a
    /// socket of another user or program, all left as they are) or the socket cannot be
    /// made; call after a left-over socket file has been cleared. Main thread only.
    bool listen(const QString &path, QString *error = nullptr);
    /// Stops listening and removes the socket file when it is still this listener's own.
    /// Main thread only.
    void close();
    bool isListening() const;
    QString path() const { return m_path; }

    /// Called when taking a connection failed for want of resources (reason: the system's
    /// error text). Returns true when it closed a connection to make room, and the next one
    /// is taken at once; false pauses. Main thread only.
    void setShortageHandler(std::function<bool(const QString &reason)> handler)
    {
        m_shortage = std::move(handler);
    }

signals:
    /// A connection came in; the socket is a child of this listener until the receiver takes
    /// it over (setParent) or deletes it.
    void connectionAccepted(QLocalSocket *socket);

private:
    void acceptPending();
    bool relieve(int error);
    void resume();

#if defined(Q_OS_UNIX)
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    // Which file is ours, so closing never removes a socket someone else put there since.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    QTimer m_pause;
    int m_pauseMs = kFirstPauseMs;
#else
    QLocalServer *m_server = nullptr;
#endif
    QString m_path;
    std::function<bool(const QString &)> m_shortage;
};
