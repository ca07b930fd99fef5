#pragma once

#include <QIcon>

/// The program's icon: the SVG compiled into the program (":/icons/pald-trainer.svg"), and
/// where Qt has no SVG support installed, the same picture painted at the usual sizes.
/// Main thread only, once a QGuiApplication exists.
QIcon appIcon();
