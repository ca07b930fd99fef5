#pragma once

#include <QSize>

class QWidget;
class SettingsStore;

/// Puts a window at the place and size stored in "FormState", maximised again when it was;
/// a place on no screen moves to the top left corner. Until a placement was saved the window
/// keeps the place the system gives it. Main thread only.
void restoreWindowPlacement(QWidget &window, const SettingsStore &store);

/// Stores a window's normal place and size and whether it is maximised in "FormState".
/// Main thread only.
void saveWindowPlacement(const QWidget &window, SettingsStore &store);

/// Keeps a window's outer size (frame included, in pixels) at least outerMinimum, and never
/// smaller than its controls need. Main thread only.
void updateWindowMinimumSize(QWidget &window, QSize outerMinimum);
