/*
 * Loads the program's icon from the compiled-in SVG and, when that yields no picture, draws it
 * with QPainter at eight sizes from 16 to 256 pixels.
 */
#include "app/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The picture of desktop/pald-trainer.svg on its 64 x 64 grid.
QPixmap paintedIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are grid units: at size 32 the factor is 0.5, so the disc of radius
    // 30 gets a radius of 15 pixels.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.drawEllipse(QPointF(32, 32), 30, 30);
    p.setPen(QPen(QColor(0x9c, 0xc3, 0xe6), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 32), 27, 27);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(17, 22), 4, 4);
    p.drawRoundedRect(QRectF(25, 18, 16, 8), 4, 4);
    p.drawEllipse(QPointF(48, 22), 4, 4);
    p.setBrush(QColor(0xc9, 0xd6, 0xe3));
    p.drawRoundedRect(QRectF(12, 45, 40, 6), 2, 2);
    p.drawRect(QRectF(20, 41, 4, 5));
    // Only this bar is tilted, 6 degrees counter-clockwise about (18, 40); restore() brings the
    // plain grid back for the shapes that follow.
    p.save();
    p.translate(18, 40);
    p.rotate(-6);
    p.setBrush(QColor(0xe8, 0xed, 0xf2));
    p.drawRoundedRect(QRectF(0, -2, 30, 4), 2, 2);
    p.restore();
    p.setBrush(QColor(0x2b, 0x2b, 0x2b));
    p.drawEllipse(QPointF(46, 35), 5, 5);
    p.drawRect(QRectF(44, 36, 4, 7));
    return pixmap;
}

} // namespace

QIcon appIcon()
{
    // The resource lives in a static library, so nothing would pull it in otherwise.
    Q_INIT_RESOURCE(pald_trainer);
    QIcon icon(QStringLiteral(":/icons/pald-trainer.svg"));
    // A QIcon made from a file name is not null even if the file cannot be rendered, so asking for
    // a pixmap is the real test.
    if (!icon.pixmap(32, 32).isNull())
        return icon;
    QIcon painted;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        painted.addPixmap(paintedIcon(size));
    return painted;
}
