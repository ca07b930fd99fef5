/*
 * Builds a temporary folder tree and points the XDG variables into it, keeping tests off the
 * user's settings.
 */
#include "TestEnvironment.h"

#include <cstdlib>
#include <memory>

#include <QDir>
#include <QTemporaryDir>

namespace {
std::unique_ptr<QTemporaryDir> &rootDir()
{
    // Destroyed at normal process exit, which deletes the folder.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void prepareTestEnvironment()
{
    rootDir() = std::make_unique<QTemporaryDir>();
    const QString root = rootDir()->path();
    for (const char *sub : {"config", "data", "runtime"})
        QDir(root).mkpath(sub);
    setenv("XDG_CONFIG_HOME", QDir(root).filePath("config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", QDir(root).filePath("data").toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", QDir(root).filePath("runtime").toLocal8Bit().constData(), 1);
    // Mode 0700: Qt warns about a runtime folder that others can access.
    QFile::setPermissions(QDir(root).filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString testRootFolder()
{
    // Empty until prepareTestEnvironment() has run.
    return rootDir() ? rootDir()->path() : QString();
}
