#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Ends a process this test started, politely first.
void endProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The trainer on a real X server (Xvfb), its window captions read back from the server as a
// window manager or task bar would read them.
TEST(WindowCaption, TheX11CaptionIsExactlyTheWindowsOwn)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    if (xvfb.isEmpty() || xwininfo.isEmpty())
        GTEST_SKIP() << "needs Xvfb and xwininfo";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());

    // The server picks a free display and names it on its standard output.
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1024x768x24")});
    QByteArray number;
    const QDeadlineTimer serverStart(20000);
    while (!number.contains('\n') && !serverStart.hasExpired()
           && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(100);
        number += server.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        endProcess(server);
        GTEST_SKIP() << "no X server could be started: "
                     << server.readAllStandardError().toStdString();
    }
    const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    const QString runtime = root.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // No sound for this run: the sound tests beside it keep the test's sound server to
    // themselves.
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + root.filePath("none"));
    QProcess trainer;
    trainer.setProcessEnvironment(env);
    trainer.start(QStringLiteral(PALD_TRAINER_EXE), {});

    const QString caption = QStringLiteral("Pald Method CW Trainer - Orvan");
    QString windows;
    const QDeadlineTimer shown(60000);
    while (!windows.contains(caption) && !shown.hasExpired()
           && trainer.state() != QProcess::NotRunning) {
        QThread::msleep(200);
        QProcess list;
        list.start(xwininfo,
                   {QStringLiteral("-display"), display, QStringLiteral("-root"),
                    QStringLiteral("-tree")});
        list.waitForFinished(10000);
        windows = QString::fromLocal8Bit(list.readAllStandardOutput());
    }
    endProcess(trainer);
    endProcess(server);

    ASSERT_TRUE(windows.contains(caption)) << windows.toStdString();
    // xwininfo quotes each window's name: the caption ends where the window's title ends.
    EXPECT_TRUE(windows.contains(QLatin1Char('"') + caption + QStringLiteral("\":")))
        << windows.toStdString();
    EXPECT_FALSE(windows.contains(QStringLiteral("Orvan Morse Trainer"))) << windows.toStdString();
}

} // namespace
