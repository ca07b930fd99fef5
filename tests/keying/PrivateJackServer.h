#pragma once

#include <csignal>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

/// A JACK server of the test's own on the dummy driver (no sound card), under a name of its
/// own that this process's JACK clients reach through JACK_DEFAULT_SERVER. Its output goes
/// nowhere; it is stopped when the object goes. Main thread only.
class PrivateJackServer
{
public:
    PrivateJackServer()
        : m_name(QStringLiteral("pald_test_%1").arg(QCoreApplication::applicationPid()))
    { }

    ~PrivateJackServer() { stop(); }

    PrivateJackServer(const PrivateJackServer &) = delete;
    PrivateJackServer &operator=(const PrivateJackServer &) = delete;

    /// True when the machine has jackd.
    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("jack_lsp")).isEmpty();
    }

    /// Starts the server; true once a client reaches it.
    bool start()
    {
        qputenv("JACK_DEFAULT_SERVER", m_name.toLocal8Bit());
        qputenv("JACK_NO_START_SERVER", "1");
        // No device to reserve over D-Bus: the dummy driver has none.
        qputenv("JACK_NO_AUDIO_RESERVATION", "1");
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(QStringLiteral("jackd"),
                       {QStringLiteral("--no-realtime"), QStringLiteral("--name"), m_name,
                        QStringLiteral("-d"), QStringLiteral("dummy"), QStringLiteral("-r"),
                        QStringLiteral("48000"), QStringLiteral("-p"), QStringLiteral("256")});
        if (!m_server.waitForStarted(20000))
            return false;
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 30000 && m_server.state() == QProcess::Running) {
            QProcess probe;
            probe.setStandardOutputFile(QProcess::nullDevice());
            probe.setStandardErrorFile(QProcess::nullDevice());
            probe.start(QStringLiteral("jack_lsp"), {QStringLiteral("--server"), m_name});
            if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit
                && probe.exitCode() == 0)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(m_server.processId()), SIGTERM);
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

private:
    QString m_name;
    QProcess m_server;
};
