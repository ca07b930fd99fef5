#pragma once

#include <QCheckBox>
#include <QFont>
#include <QFontInfo>
#include <QtGlobal>

/// Small pieces the main window's source files share. Main thread only.
namespace MainFormParts {

inline const char *const kCaption
    = QT_TRANSLATE_NOOP("TPaldMainForm", "Pald Method CW Trainer - Orvan");
inline const char *const kWavFilter = QT_TRANSLATE_NOOP("TPaldMainForm", "Audio WAV Files (*.wav)");
inline const char *const kMp3Filter = QT_TRANSLATE_NOOP("TPaldMainForm", "MP3 Audio Files (*.mp3)");
// How long a word on the sound device stays in the status bar.
inline constexpr int kNoticeMs = 20000;

// Only a ticked box is on: a grayed one counts as not checked.
inline bool isTicked(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}

// A font given in pixels has no point size of its own; the one it shows in is taken then.
inline int fontPointSize(const QFont &font)
{
    return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
}

} // namespace MainFormParts
