/*
 * Draws toolbar pictures in code and packs them into an icon. A theme name selects a drawing
 * function from a table, and that function runs once for each icon size on a painter scaled from
 * the shared grid. The drawing functions take their colours from an Ink filled from the palette,
 * so they hold no fixed colours of their own. To add a picture, write such a function and enter it
 * in the table.
 */
#include "app/ToolbarIcons.h"

#include <functional>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

// Every picture is drawn on a 32 × 32 grid and painted at the sizes a toolbar asks for.
constexpr int kGrid = 32;

struct Ink
{
    QColor line; // outlines and glyphs: the window's text colour
    QColor accent; // the one coloured part: the palette's highlight
    QColor paper; // the inside of a page: the palette's base
    QColor window; // holes cut into a glyph
};

using Painter = std::function<void(QPainter &, const Ink &)>;

// Round caps and joins reach half the pen's width beyond the given points, so shapes near the
// grid's edge need that much room.
QPen pen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawStart(QPainter &p, const Ink &ink)
{
    // darker(130) divides the colour's brightness by 1.3, which gives the shape an edge that
    // stands out from its own fill.
    p.setPen(pen(ink.accent.darker(130), 1.5));
    p.setBrush(ink.accent);
    p.drawPolygon(QPolygonF({{9, 5}, {27, 16}, {9, 27}}));
}

void drawStop(QPainter &p, const Ink &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink.line);
    p.drawRoundedRect(QRectF(7, 7, 18, 18), 2.5, 2.5);
}

void drawTextFile(QPainter &p, const Ink &ink)
{
    p.setPen(pen(ink.line, 1.5));
    p.setBrush(ink.paper);
    // The page's top right corner is cut from (19, 3) to (25, 9); the polyline below adds the fold
    // inside that cut.
    p.drawPolygon(QPolygonF({{7, 3}, {19, 3}, {25, 9}, {25, 29}, {7, 29}}));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{19, 3}, {19, 9}, {25, 9}}));
    p.setPen(pen(ink.accent, 2));
    for (int y : {14, 18, 22})
        p.drawLine(QPointF(11, y), QPointF(21, y));
    p.drawLine(QPointF(11, 26), QPointF(17, 26));
}

void drawWords(QPainter &p, const Ink &ink)
{
    QFont font = p.font();
    // The pixel size counts in grid units, because the painter is already scaled: 14 becomes 21
    // pixels in a 48 pixel icon.
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink.line);
    p.drawText(QRectF(0, 4, kGrid, 18), Qt::AlignCenter, QStringLiteral("ABC"));
    p.setPen(pen(ink.accent, 2.5));
    p.drawLine(QPointF(5, 25), QPointF(27, 25));
}

void drawQsos(QPainter &p, const Ink &ink)
{
    QPainterPath first;
    first.addRoundedRect(QRectF(2, 4, 19, 13), 4, 4);
    // The tail starts at y 16.5, just inside the bubble that ends at 17, so the two overlap and
    // simplified() merges them into one outline with no line between them.
    first.moveTo(6, 16.5);
    first.lineTo(5, 22);
    first.lineTo(11, 16.5);
    p.setPen(pen(ink.line, 1.5));
    p.setBrush(ink.paper);
    p.drawPath(first.simplified());
    QPainterPath second;
    second.addRoundedRect(QRectF(11, 13, 19, 12), 4, 4);
    second.moveTo(25, 24.5);
    second.lineTo(27, 29);
    second.lineTo(21, 24.5);
    p.setPen(pen(ink.accent.darker(130), 1.5));
    p.setBrush(ink.accent);
    p.drawPath(second.simplified());
}

void drawCheckCopy(QPainter &p, const Ink &ink)
{
    p.setPen(pen(ink.line, 1.5));
    p.setBrush(ink.paper);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
    p.setPen(pen(ink.accent, 3.5));
    p.drawPolyline(QPolygonF({{9, 16}, {14, 21}, {23, 10}}));
}

void drawProgress(QPainter &p, const Ink &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink.accent);
    const qreal heights[] = {7, 12, 10, 17};
    // Bars stand on y 26 and are 5.5 apart: the last has x = 8 + 3 * 5.5 = 24.5 and its top at 26
    // - 17 = 9.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(8 + i * 5.5, 26 - heights[i], 4, heights[i]));
    p.setPen(pen(ink.line, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{5, 4}, {5, 27}, {29, 27}}));
}

void drawSetup(QPainter &p, const Ink &ink)
{
    p.save();
    p.translate(16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.line);
    // Eight turns of 45 degrees make a full circle around the origin, which was moved to the
    // grid's centre. The disc drawn afterwards covers the inner ends of the teeth.
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.drawRoundedRect(QRectF(-3, -14, 6, 8), 1, 1);
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 10, 10);
    // The hole is painted in the window's colour, not left transparent.
    p.setBrush(ink.window);
    p.drawEllipse(QPointF(0, 0), 4.5, 4.5);
    p.restore();
}

void drawFinish(QPainter &p, const Ink &ink)
{
    p.setPen(pen(ink.line, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{17, 9}, {17, 4}, {5, 4}, {5, 28}, {17, 28}, {17, 23}}));
    p.setPen(pen(ink.accent, 3));
    p.drawLine(QPointF(11, 16), QPointF(27, 16));
    p.drawPolyline(QPolygonF({{22, 10.5}, {27.5, 16}, {22, 21.5}}));
}

// A straight key: the lever on its base, the knob at its end.
void drawSend(QPainter &p, const Ink &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink.line);
    p.drawRoundedRect(QRectF(3, 24, 26, 4), 1, 1);
    p.drawRect(QRectF(20, 19, 3, 5));
    p.setPen(pen(ink.line, 2.2));
    p.drawLine(QPointF(24, 17), QPointF(9, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(ink.accent);
    p.drawEllipse(QPointF(8, 13), 4.5, 3.5);
}

// The name must match exactly, case included. An unknown name gives an empty Painter, which the
// caller has to test before calling it.
Painter painterFor(const QString &themeName)
{
    static const struct
    {
        const char *name;
        void (*draw)(QPainter &, const Ink &);
    } pictures[] = {
        {"media-playback-start", drawStart},    {"media-playback-stop", drawStop},
        {"document-open", drawTextFile},        {"accessories-dictionary", drawWords},
        {"network-wireless", drawQsos},         {"tools-check-spelling", drawCheckCopy},
        {"x-office-spreadsheet", drawProgress}, {"preferences-system", drawSetup},
        {"application-exit", drawFinish},       {"input-keyboard", drawSend},
    };
    for (const auto &picture : pictures) {
        if (themeName == QLatin1String(picture.name))
            return picture.draw;
    }
    return {};
}

QPixmap paint(const Painter &draw, const Ink &ink, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the grid onto the pixmap: at size 48 the factor is 1.5, so grid point 16 lands on pixel
    // 24.
    p.scale(qreal(size) / kGrid, qreal(size) / kGrid);
    draw(p, ink);
    return pixmap;
}

} // namespace

QIcon drawnToolbarIcon(const QString &themeName, const QPalette &palette)
{
    const Painter draw = painterFor(themeName);
    if (!draw)
        return {};
    // The colours are fixed in the pixmaps here; after a palette change the icon has to be drawn
    // again.
    const Ink ink{palette.color(QPalette::WindowText), palette.color(QPalette::Highlight),
                  palette.color(QPalette::Base), palette.color(QPalette::Window)};
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(paint(draw, ink, size));
    return icon;
}
