#pragma once

#include <csignal>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

/// A null sink of our own on the private sound server, and a recording of its monitor made
/// with parecord, read while it grows or once it has stopped. A program started with
/// PULSE_SINK=name() plays into this sink alone, so nothing else that plays on the server
/// gets into the recording. Main thread only.
class SoundServerSink
{
public:
    /// Loads the sink; isValid() tells whether pactl managed it. The recording goes to a
    /// file in folder.
    explicit SoundServerSink(const QString &folder)
    {
        static int count = 0;
        m_name = QStringLiteral("pald_test_%1_%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(++count);
        m_file = QDir(folder).filePath(m_name + QStringLiteral(".raw"));
        // The shared test server turns a connection away now and then while many tests
        // connect at once, so each step is tried a few times.
        for (int attempt = 0; attempt < 3 && m_module.isEmpty(); ++attempt) {
            QProcess pactl;
            pactl.start(QStringLiteral("pactl"),
                        {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                         QStringLiteral("sink_name=") + m_name, QStringLiteral("format=s16le"),
                         QStringLiteral("rate=44100"), QStringLiteral("channels=2"),
                         QStringLiteral("norewinds=1")});
            if (pactl.waitForFinished(30000) && pactl.exitCode() == 0)
                m_module = QString::fromLocal8Bit(pactl.readAllStandardOutput()).trimmed();
            else
                QThread::msleep(300);
        }
    }

    ~SoundServerSink()
    {
        stopRecording();
        if (!m_module.isEmpty())
            QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), m_module});
    }

    SoundServerSink(const SoundServerSink &) = delete;
    SoundServerSink &operator=(const SoundServerSink &) = delete;

    bool isValid() const { return !m_module.isEmpty(); }
    QString name() const { return m_name; }

    /// Starts recording the monitor; true once the recording holds sound frames.
    bool startRecording()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_recorder.start(QStringLiteral("parecord"),
                             {QStringLiteral("--device=") + m_name + QStringLiteral(".monitor"),
                              QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                              QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                              QStringLiteral("--latency-msec=50"), m_file});
            if (!m_recorder.waitForStarted(20000))
                return false;
            QElapsedTimer wait;
            wait.start();
            while (QFileInfo(m_file).size() == 0 && wait.elapsed() < 20000
                   && m_recorder.state() == QProcess::Running)
                QThread::msleep(20);
            if (QFileInfo(m_file).size() > 0)
                return true;
            // Turned away by the server: parecord has ended; try again.
            m_recorder.waitForFinished(5000);
            QThread::msleep(300);
        }
        return false;
    }

    /// Everything recorded so far, interleaved stereo; grows with every call.
    const std::vector<std::int16_t> &samples()
    {
        QFile file(m_file);
        if (file.open(QIODevice::ReadOnly) && file.seek(m_read)) {
            const qint64 whole = (file.size() - m_read) / 4 * 4;
            if (whole > 0) {
                const QByteArray bytes = file.read(whole);
                const std::size_t old = m_samples.size();
                m_samples.resize(old + std::size_t(bytes.size()) / 2);
                std::memcpy(m_samples.data() + old, bytes.constData(), std::size_t(bytes.size()));
                m_read += bytes.size();
            }
        }
        return m_samples;
    }

    /// Stops the recording (parecord flushes on SIGINT) and returns all it heard.
    const std::vector<std::int16_t> &stopRecording()
    {
        if (m_recorder.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_recorder.processId()), SIGINT);
            if (!m_recorder.waitForFinished(10000))
                m_recorder.kill();
            m_recorder.waitForFinished(5000);
        }
        return samples();
    }

    /// Frames recorded so far.
    std::int64_t frames() { return static_cast<std::int64_t>(samples().size() / 2); }

private:
    QString m_name;
    QString m_module;
    QString m_file;
    QProcess m_recorder;
    qint64 m_read = 0;
    std::vector<std::int16_t> m_samples;
};
