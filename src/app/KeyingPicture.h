#pragma once

#include <vector>

#include <QWidget>

/// The keying against ideal timing at a glance: how often each length of mark and of gap
/// was keyed, in dits, as two histograms one above the other, with the ideal lengths (marks
/// 1 and 3, gaps 1, 3 and 7 dits) marked. Main thread only.
class KeyingPicture : public QWidget
{
    Q_OBJECT

public:
    /// Lengths up to this many dits are shown; longer ones count in the last bin.
    static constexpr double kMostDits = 9.0;
    /// The width of a bin, dits.
    static constexpr double kBinDits = 0.25;

    explicit KeyingPicture(QWidget *parent = nullptr);

    /// Shows these lengths (dits, as the keying analysis gives them); empty: nothing keyed.
    /// Main thread only.
    void setLengths(std::vector<double> markDits, std::vector<double> gapDits);
    /// The count in each bin of lengths (tests and the accessible description). Pure.
    static std::vector<int> histogram(const std::vector<double> &dits);

    QSize sizeHint() const override { return {420, 180}; }
    QSize minimumSizeHint() const override { return {240, 120}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintRow(class QPainter &painter, const QRect &area, const std::vector<int> &bins,
                  const std::vector<double> &ideals, const QString &caption, const QColor &colour);

    std::vector<int> m_markBins;
    std::vector<int> m_gapBins;
};
