#pragma once

#include <QLabel>

class QPalette;

/// A bold, wrapped note in red that stays readable on the palette it is shown with: its red
/// moves towards white on a dark palette and towards black on a light one until the text has
/// the contrast asked of text (4.5:1) on every surface the window paints, again at every
/// change of palette. Main thread only.
class WarningNote : public QLabel
{
public:
    /// The least contrast ratio of the note's text against its background.
    static constexpr double kMinContrast = 4.5;

    WarningNote(const QString &text, QWidget *parent);

    /// The red for text on the surfaces of palette.
    static QColor readableRed(const QPalette &palette);

protected:
    void changeEvent(QEvent *event) override;

private:
    void recolour();

    bool m_recolouring = false;
};
