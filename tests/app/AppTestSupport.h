#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>

/// What one run of the built program gave.
struct TrainerRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

/// Runs the built pald-trainer with args and waits for it (blocking; nothing in this process
/// has to answer it). The test environment's XDG folders are inherited.
inline TrainerRun runTrainer(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(PALD_TRAINER_EXE), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

/// The user's settings store of the test environment (the temporary XDG_CONFIG_HOME).
inline QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Orvan Software"), QStringLiteral("Pald Morse Trainer"));
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

/// Names in a folder, hidden ones included.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
