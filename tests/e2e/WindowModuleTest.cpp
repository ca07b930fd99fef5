#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "ProgramRun.h"

namespace {

// The libraries the dynamic loader reports loading for one run of the program.
QString loadedLibraries(const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return runProgram(args, env).err;
}

} // namespace

// The commands without a window start without the graphical and network libraries; the
// remote commands, which need the latter, load the window's module for them.
TEST(WindowModule, CommandsWithoutAWindowLoadNoWindowLibraries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QStringList &args :
         {QStringList{QStringLiteral("--version")},
          QStringList{QStringLiteral("render"), QStringLiteral("--minutes"), QStringLiteral("1"),
                      QStringLiteral("-o"), dir.filePath(QStringLiteral("x.wav"))}}) {
        SCOPED_TRACE(qPrintable(args.join(QLatin1Char(' '))));
        const QString loaded = loadedLibraries(args);
        ASSERT_TRUE(loaded.contains(QLatin1String("libQt6Core"))) << qPrintable(loaded.left(400));
        // A WAV render needs no encoder, no voice and no window.
        for (const char *library : {"libQt6Gui", "libQt6Widgets", "libQt6Network", "libespeak",
                                    "libmp3lame", "pald-trainer-window"})
            EXPECT_FALSE(loaded.contains(QLatin1String(library))) << library;
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("x.wav"))).size() > 10'000'000);
    EXPECT_TRUE(loadedLibraries({QStringLiteral("--stop")})
                    .contains(QLatin1String("pald-trainer-window.so")));
}

// A program whose window module is missing says so in one line instead of failing to start;
// the commands without a window still work.
TEST(WindowModule, ProgramWithoutItsModuleSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("pald-trainer"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PALD_TRAINER_EXE), copy));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QStringList &args : {QStringList{}, QStringList{QStringLiteral("--start")}}) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(copy, args);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(
            err.startsWith(QLatin1String("pald-trainer: cannot load pald-trainer-window.so, "
                                         "which the window and --start and --stop need: "
                                         "it is neither in ")))
            << qPrintable(err);
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << qPrintable(err);
    }
    QProcess version;
    version.start(copy, {QStringLiteral("--version")});
    ASSERT_TRUE(version.waitForFinished(60000));
    EXPECT_EQ(version.exitCode(), 0);
}
