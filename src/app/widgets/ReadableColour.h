#pragma once

#include <QColor>
#include <QList>

class QPalette;

/// Colours chosen for contrast, by the relative luminance and contrast ratio of the web's
/// accessibility rules (4.5:1 for text, 3:1 for the outline of a control). Any thread.
namespace ReadableColour {

/// The contrast ratio of two colours, 1 to 21.
double contrast(const QColor &a, const QColor &b);
/// The colours a style paints the surfaces of a window with: the window, the fields' base,
/// buttons, and the light shade panes and group boxes take.
QList<QColor> surfaces(const QPalette &palette);
/// The first colour from `from` towards `towards` (in steps of 5 percent) that has at least
/// minContrast against every one of backgrounds; `towards` itself when none has.
QColor firstReadable(const QColor &from, const QColor &towards, const QList<QColor> &backgrounds,
                     double minContrast);

} // namespace ReadableColour
