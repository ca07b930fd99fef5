#pragma once

#include <csignal>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

/// A PulseAudio server of a test's own, with a null sink, in folder: the same set-up as
/// scripts/pulse-env, so a test may kill it and start it again without touching the server
/// the rest of the suite shares. A process reaches it through environment(). Main thread
/// only.
class PrivateSoundServer
{
public:
    explicit PrivateSoundServer(const QString &folder)
        : m_folder(folder)
    { }

    ~PrivateSoundServer() { kill(); }

    PrivateSoundServer(const PrivateSoundServer &) = delete;
    PrivateSoundServer &operator=(const PrivateSoundServer &) = delete;

    /// The variables that route ALSA's default device of a process to this server.
    static QProcessEnvironment environment(const QString &folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket(folder));
        env.insert(QStringLiteral("ALSA_CONFIG_PATH"), QDir(folder).filePath("asound.conf"));
        env.remove(QStringLiteral("PULSE_SINK"));
        return env;
    }

    /// Starts the server (again); true once its socket answers.
    bool start()
    {
        kill();
        QDir().mkpath(m_folder);
        const QDir dir(m_folder);
        QFile::remove(socket(m_folder));
        write(dir.filePath("server.pa"),
              QStringLiteral("load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                             "load-module module-null-sink sink_name=own_null format=s16le "
                             "rate=44100 channels=2 norewinds=1\n"
                             "set-default-sink own_null\n")
                  .arg(socket(m_folder)));
        write(dir.filePath("asound.conf"),
              QStringLiteral("pcm.!default { type pulse }\nctl.!default { type pulse }\n"));
        write(dir.filePath("daemon.conf"),
              QStringLiteral("default-sample-rate = 44100\nalternate-sample-rate = 44100\n"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
            env.insert(QString::fromLatin1(name), m_folder);
        m_server.setProcessEnvironment(env);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("-F"), dir.filePath("server.pa"),
                        QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disallow-exit"),
                        QStringLiteral("--log-target=file:") + dir.filePath("pulse.log")});
        if (!m_server.waitForStarted(20000))
            return false;
        QElapsedTimer wait;
        wait.start();
        while (!QFileInfo::exists(socket(m_folder)) && wait.elapsed() < 20000
               && m_server.state() == QProcess::Running)
            QThread::msleep(20);
        return QFileInfo::exists(socket(m_folder));
    }

    /// Kills the server at once (SIGKILL), as a crash would, and waits until it has gone.
    void kill()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(m_server.processId()), SIGKILL);
        m_server.waitForFinished(10000);
    }

    /// The server's process id while it runs.
    qint64 processId() const { return m_server.processId(); }

private:
    static QString socket(const QString &folder) { return QDir(folder).filePath("pulse.sock"); }

    static void write(const QString &path, const QString &text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toLocal8Bit());
    }

    QString m_folder;
    QProcess m_server;
};
