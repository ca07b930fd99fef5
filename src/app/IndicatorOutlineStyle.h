#pragma once

#include <QColor>
#include <QProxyStyle>

class QPalette;

/// The application's style with the outline of every check box and radio button indicator
/// drawn again, on a dark palette, in a colour that stands out from the window and from the
/// indicator's inside: the base styles take the outline from the window colour, which all but
/// hides an unchecked indicator on a dark window. On a light palette it draws exactly as its
/// base style. Main thread only.
class IndicatorOutlineStyle : public QProxyStyle
{
    Q_OBJECT

public:
    /// Wraps the application's current style.
    IndicatorOutlineStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    /// The least contrast of an outline against the surfaces around and inside it.
    static constexpr double kMinContrast = 3.0;

    /// The outline of an indicator on a dark palette: the window colour moved towards the
    /// text colour until it stands out from every surface of the window.
    static QColor outlineColour(const QPalette &palette);
    /// Makes this the application's style, once; the palette is the caller's to set again.
    static void install();
};
