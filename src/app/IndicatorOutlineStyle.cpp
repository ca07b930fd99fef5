/*
 * Wraps a copy of the application's base style and, on dark palettes, strokes a second outline
 * over check box and radio button indicators. Every other element, and every light palette, gets
 * the base drawing alone.
 */
#include "app/IndicatorOutlineStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "app/AppTheme.h"
#include "app/widgets/ReadableColour.h"

// The base is created anew by name because a proxy style owns its base, and setStyle() deletes the
// style it replaces.
IndicatorOutlineStyle::IndicatorOutlineStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{ }

QColor IndicatorOutlineStyle::outlineColour(const QPalette &palette)
{
    return ReadableColour::firstReadable(palette.color(QPalette::Window),
                                         palette.color(QPalette::WindowText),
                                         ReadableColour::surfaces(palette), kMinContrast);
}

void IndicatorOutlineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                          QPainter *painter, const QWidget *widget) const
{
    // The base draws first so that the new outline lies on top of its own.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool indicator = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
    if (!indicator || !AppTheme::isDark(option->palette))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(outlineColour(option->palette), 1));
    // A one-pixel pen is centred on its path, so the half-pixel inset fills whole pixels: a
    // 13-pixel indicator is stroked from 0.5 to 12.5 and covers pixels 0 to 12.
    const QRectF frame = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorCheckBox)
        painter->drawRect(frame);
    else
        painter->drawEllipse(frame);
    painter->restore();
}

void IndicatorOutlineStyle::install()
{
    if (!qobject_cast<IndicatorOutlineStyle *>(QApplication::style()))
        QApplication::setStyle(new IndicatorOutlineStyle);
}
