/*
 * Takes the copy area's commands and the setup of a recording from a dialog to the session engine
 * or the settings store. Each chooser runs a modal dialog and hands an accepted choice to a method
 * that takes plain values, so that method works without a dialog too. A cancelled dialog changes
 * neither font, file nor recording.
 */
#include "app/TPaldMainForm.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDialog>

#include "app/LearningLoop.h"
#include "app/MainFormParts.h"
#include "recording/Recorder.h"
#include "session/CopyDisplay.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"

// The copy area's commands and recording a session.

using namespace MainFormParts;

void TPaldMainForm::chooseCopyFont()
{
    QFontDialog dialog(m_panel->copyArea().font(), this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setWindowTitle(tr("Select Font"));
    if (dialog.exec() == QDialog::Accepted)
        applyCopyFont(dialog.selectedFont());
}

// Both values go to the store at once, not through the deferred writes that the bound controls
// use.
void TPaldMainForm::applyCopyFont(const QFont &font)
{
    m_panel->copyArea().setFont(font);
    m_store->write(Setting::FontSize, fontPointSize(font));
    m_store->write(Setting::FontName, font.family());
}

void TPaldMainForm::saveCopy()
{
    QFileDialog dialog(this, tr("Save To File"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("Text Files (*.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // With the dialog's own overwrite question off, picking an existing file goes straight on to
    // saveCopyTo.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveCopyTo(dialog.selectedFiles().constFirst());
}

bool TPaldMainForm::saveCopyTo(const QString &path)
{
    QString error;
    if (m_engine->saveCopy(path, &error))
        return true;
    showMessage(
        tr("Save To File"),
        tr("The copy could not be saved to %1: %2").arg(QDir::toNativeSeparators(path), error));
    return false;
}

void TPaldMainForm::toggleSingleWordsOnly()
{
    // The engine switches first and its answer sets the check mark. A changed mark emits toggled,
    // which the binding from closeWriteTable listens to, and that binding reads its value from the
    // engine.
    m_singleWordsOnlyAction->setChecked(m_engine->toggleSingleWordsOnly());
}

void TPaldMainForm::clearCopy()
{
    m_engine->clearCopy();
}

QString TPaldMainForm::defaultRecordingName() const
{
    return RecordingNaming::defaultName(m_panel->lessonSize(), m_engine->speed().charSpeed,
                                        m_panel->effectiveSpeedShown());
}

void TPaldMainForm::chooseRecordingFile()
{
    const bool mp3 = m_engine->mp3Offered();
    const QString folder = QDir::currentPath();
    // No folder of its own: always the process's current folder, never the folder the last
    // file dialog ended in.
    QFileDialog dialog(this, tr("Create Audio File"), folder);
    dialog.setObjectName(QStringLiteral("WaveSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setSizeGripEnabled(true);
    QStringList filters{tr(kWavFilter)};
    if (mp3)
        filters << tr(kMp3Filter);
    dialog.setNameFilters(filters);
    if (mp3)
        dialog.selectNameFilter(tr(kMp3Filter));
    dialog.selectFile(defaultRecordingName());
    QString chosen;
    RecordingType type = RecordingType::Wav;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        chosen = dialog.selectedFiles().constFirst();
        // Any filter but the WAV one means MP3; when MP3 is not offered, WAV is the only filter in
        // the list.
        type = dialog.selectedNameFilter() == tr(kWavFilter) ? RecordingType::Wav
                                                             : RecordingType::Mp3;
    }
    // Put back after a cancel too, and before the recording is armed, because a file dialog can
    // move the process's current folder.
    QDir::setCurrent(folder);
    if (!chosen.isEmpty())
        recordAudioFile(chosen, type);
    m_grading->learningLoop().refreshRecording();
}

RecordingNames TPaldMainForm::recordAudioFile(const QString &chosenName, RecordingType type)
{
    // The type from the dialog is only a proposal: the name and whether MP3 is offered also count,
    // and the engine is armed with the settled type.
    type = RecordingNaming::typeFor(chosenName, type, m_engine->mp3Offered());
    const RecordingNames names
        = m_engine->armRecording(chosenName, type, m_store->read(Setting::Mp3BitRate));
    // When the engine names no audio file, the text file's name stands for the recording.
    m_grading->learningLoop().recordingArmed(names.audioFile.isEmpty() ? names.textFile
                                                                       : names.audioFile);
    return names;
}

// Window events.
