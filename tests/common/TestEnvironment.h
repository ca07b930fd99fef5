#pragma once

#include <QString>

/// Points XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR at a fresh temporary folder
/// that lives until the process ends. Call before any QCoreApplication exists.
void prepareTestEnvironment();

/// The temporary folder made by prepareTestEnvironment().
QString testRootFolder();
