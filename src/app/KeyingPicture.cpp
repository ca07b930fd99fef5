/*
 * Sorts mark and gap lengths into bins of equal width and paints one row of bars for each.
 * setLengths() replaces both sets of counts and asks for a repaint; painting reads only those
 * counts, never the lengths. Bars, ideal lines and scale labels share one mapping from dits to
 * pixels, so they must change together.
 */
#include "app/KeyingPicture.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace {

// 9 dits in steps of 0.25 make 36 bins.
constexpr int kBins = static_cast<int>(KeyingPicture::kMostDits / KeyingPicture::kBinDits);

} // namespace

KeyingPicture::KeyingPicture(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KeyingPicture"));
    setAccessibleName(tr("Keying against ideal timing"));
    // Gives both rows their zeroed bins before the first paint, since paintRow() dereferences the
    // largest element and an empty vector has none.
    setLengths({}, {});
}

std::vector<int> KeyingPicture::histogram(const std::vector<double> &dits)
{
    std::vector<int> bins(kBins, 0);
    for (const double d : dits) {
        // Converting NaN or infinity to int is undefined, and a length of -0.25 or below would
        // index before the first bin.
        if (!std::isfinite(d) || d < 0.0)
            continue;
        // Each bin includes its lower edge: 1.1 dits falls in bin 4 and 3.0 in bin 12. 9.0 would
        // give 36, one past the end, and is held at 35.
        const int bin = std::min(kBins - 1, static_cast<int>(d / kBinDits));
        ++bins[bin];
    }
    return bins;
}

void KeyingPicture::setLengths(std::vector<double> markDits, std::vector<double> gapDits)
{
    m_markBins = histogram(markDits);
    m_gapBins = histogram(gapDits);
    setAccessibleDescription(markDits.empty()
                                 ? tr("Nothing keyed yet.")
                                 : tr("%1 marks and %2 gaps, counted by their length in dits; "
                                      "ideal marks are 1 and 3 dits, ideal gaps 1, 3 and 7 dits.")
                                       .arg(markDits.size())
                                       .arg(gapDits.size()));
    update();
}

void KeyingPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QRect area = rect().adjusted(4, 4, -4, -4);
    // One line of text is kept back for the scale: a widget 120 high leaves an area of 112, and
    // with a 16-pixel font each row gets 48.
    const int rowHeight = (area.height() - fontMetrics().height()) / 2;
    paintRow(painter, QRect(area.left(), area.top(), area.width(), rowHeight), m_markBins,
             {1.0, 3.0}, tr("Marks"), palette().color(QPalette::Highlight));
    paintRow(painter, QRect(area.left(), area.top() + rowHeight, area.width(), rowHeight),
             m_gapBins, {1.0, 3.0, 7.0}, tr("Gaps"), palette().color(QPalette::Link));
    // The scale in dits under both rows.
    painter.setPen(palette().color(QPalette::Text));
    const int labelTop = area.top() + 2 * rowHeight;
    for (int dits = 0; dits <= static_cast<int>(kMostDits); ++dits) {
        // kMostDits is a double, so the division keeps its fraction: 3 dits in an area 412 wide
        // lands 137 pixels in.
        const int x = area.left() + static_cast<int>(dits / kMostDits * area.width());
        painter.drawText(QRect(x - 20, labelTop, 40, fontMetrics().height()), Qt::AlignCenter,
                         QString::number(dits));
    }
}

void KeyingPicture::paintRow(QPainter &painter, const QRect &area, const std::vector<int> &bins,
                             const std::vector<double> &ideals, const QString &caption,
                             const QColor &colour)
{
    // Each row is scaled to its own fullest bin, so heights do not compare between rows. The floor
    // of 1 avoids dividing by zero.
    const int most = std::max(1, *std::max_element(bins.begin(), bins.end()));
    const double binWidth = static_cast<double>(area.width()) / kBins;
    const int barSpace = area.height() - fontMetrics().height() - 2;
    for (int i = 0; i < kBins; ++i) {
        if (bins[i] == 0)
            continue;
        // Multiplying first keeps the integer division useful. One count against a most of 100 in
        // 30 pixels still gives 0, so it is raised to 1 to stay visible.
        const int height = std::max(1, bins[i] * barSpace / most);
        painter.fillRect(QRectF(area.left() + i * binWidth + 1, area.bottom() - height,
                                std::max(1.0, binWidth - 2), height),
                         colour);
    }
    // The ideal lengths as dashed lines.
    QPen ideal(palette().color(QPalette::Text), 1, Qt::DashLine);
    painter.setPen(ideal);
    for (const double dits : ideals) {
        // An ideal line falls on the left edge of the bin starting at that length, so slightly
        // short keying shows to its left.
        const int x = area.left() + static_cast<int>(dits / kMostDits * area.width());
        painter.drawLine(x, area.top() + fontMetrics().height(), x, area.bottom());
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawText(area.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, caption);
}
