#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

/// The toolbar's own pictures, drawn in the palette's colours so that they read on a light
/// and on a dark window alike; used where the desktop's icon theme has no picture of that
/// name. themeName is the freedesktop name the toolbar asks the theme for
/// ("media-playback-start", "document-open", ...). Returns a null icon for a name without a
/// picture of ours. Main thread only (it paints pixmaps).
QIcon drawnToolbarIcon(const QString &themeName, const QPalette &palette);
