/*
 * Picks a red that reads well on the label's palette and writes it back as the text colour, at
 * construction and after each palette change. A flag ends the nested call that this write sets
 * off.
 */
#include "app/widgets/WarningNote.h"

#include <QEvent>
#include <QPalette>

#include "app/widgets/ReadableColour.h"

WarningNote::WarningNote(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setWordWrap(true);
    recolour();
}

QColor WarningNote::readableRed(const QPalette &palette)
{
    // Lightness runs from 0 to 255: a window at 127 counts as dark and picks white, 128 picks
    // black.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    return ReadableColour::firstReadable(QColor(255, 0, 0), dark ? Qt::white : Qt::black,
                                         ReadableColour::surfaces(palette), kMinContrast);
}

void WarningNote::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void WarningNote::recolour()
{
    // Setting the palette sends another PaletteChange.
    if (m_recolouring)
        return;
    m_recolouring = true;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, readableRed(p));
    setPalette(p);
    m_recolouring = false;
}
