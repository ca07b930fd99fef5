#pragma once

#include <vector>

#include <QHash>
#include <QString>
#include <QWidget>

#include "session/LessonStripEntries.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

/// The main window's row of the lesson's characters in learning order: one button per
/// character, the newest marked, those switched off in setup shown as off. Clicking a
/// character (or choosing it with the keyboard) asks for it to be played and shows its dots
/// and dashes; a button asks for the introduction of the newest character again.
/// Main thread only.
class LessonStrip : public QWidget
{
    Q_OBJECT

public:
    explicit LessonStrip(QWidget *parent = nullptr);

    /// Shows these characters, replacing the ones shown. Main thread only.
    void setEntries(std::vector<LessonStripEntry> entries);
    const std::vector<LessonStripEntry> &entries() const { return m_entries; }
    /// A text per character, keyed by its display text, shown in that character's tooltip
    /// under its code (an empty or missing text shows none). Kept across setEntries.
    /// Main thread only.
    void setCharacterNotes(QHash<QString, QString> notes);
    /// Shows the code of the character at this master position under the strip.
    void showCode(int position);
    /// The code line under the strip ("K  -.-"), empty before a character was chosen.
    QString codeText() const;

signals:
    /// A character was clicked or chosen with the keyboard: its master position.
    void characterChosen(int position);
    /// "Introduce" clicked: the newest character's introduction once more.
    void introductionRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildButtons();
    void placeInTabOrder(const std::vector<QWidget *> &buttons);
    // One row of buttons and the sideways scroll bar.
    void fitScrollHeight();
    QString toolTipFor(const LessonStripEntry &entry) const;

    std::vector<LessonStripEntry> m_entries;
    QHash<QString, QString> m_notes;
    QHBoxLayout *m_buttons = nullptr;
    QLabel *m_caption = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_code = nullptr;
    QPushButton *m_introduce = nullptr;
};
