/*
 * Turns practice material into sessions. The toolbar buttons, popup menus, open dialog and file
 * drops each arrive at a path, a loader turns it into a PracticeLoad, and startPractice acts on
 * its status. Menu choices are stored first, so the matching toolbar button later plays the same
 * file. Drops are collected in m_dropState, which decides at the end of the drop whether a file is
 * played.
 */
#include "app/TPaldMainForm.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AppTheme.h"
#include "app/LearningLoop.h"
#include "app/LessonStrip.h"
#include "app/SignalControlsPanel.h"
#include "app/StatusNotices.h"
#include "app/TrainerToolBar.h"
#include "app/WindowPlacement.h"
#include "app/widgets/TConfigureForm.h"
#include "audio/AudioBackend.h"
#include "audio/AudioBackendFactory.h"
#include "audio/OutputDevices.h"
#include "grading/CheckCopyContext.h"
#include "grading/LessonWeights.h"
#include "grading/ProgressRecord.h"
#include "grading/widgets/CheckCopyDialog.h"
#include "grading/widgets/ProgressWindow.h"
#include "material/MaterialLocator.h"
#include "material/MenuCaption.h"
#include "recording/LameLibrary.h"
#include "recording/Recorder.h"
#include "session/CopyDisplay.h"
#include "session/SerialRigControl.h"
#include "session/SessionEngine.h"
#include "settings/DeferredSettingWrites.h"
#include "settings/SettingsBinding.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/CheckBoxState.h"
#include "settings/widgets/RadioGroup.h"
#include "signal/SpeedSelection.h"
#include "signal/SynthesisStyle.h"

// Practice material: word lists, QSO files, text files and dropped files.

void TPaldMainForm::startPractice(const PracticeLoad &load)
{
    // Both lesson masks in one rewrite of the settings file.
    const auto enableEveryLessonCharacter = [this] {
        const SettingsStore::Batch batch(*m_store);
        m_engine->enableEveryLessonCharacter();
    };
    switch (load.status) {
    case PracticeLoad::Status::NoFile:
        break;
    // An empty load still enables the lesson characters but starts no session.
    case PracticeLoad::Status::Empty:
        enableEveryLessonCharacter();
        break;
    case PracticeLoad::Status::Ready:
        // The characters are enabled before the engine starts, so the session begins with the full
        // set.
        enableEveryLessonCharacter();
        m_engine->startPractice(load.start);
        break;
    case PracticeLoad::Status::Unreadable:
        // Nothing was switched for a session yet; the idle controls stay as they are.
        showMessage(tr("Text File"), load.message);
        // A failed load is not taken as proof that the window is idle: the engine is asked, and
        // the argument is true only if it is idle and starting is enabled.
        showIdleControls(m_engine->idle() && m_engine->startEnabled());
        break;
    }
    // Reached for every status, so the focus returns to the copy area after a failure too.
    m_panel->Sent->setFocus();
}

void TPaldMainForm::ToolButton7Click()
{
    const QString path = m_locator->resolve(m_store->read(Setting::CommonWordFile));
    // A stored file that resolves to nothing ends the command silently, with no message and no
    // change of focus.
    if (path.isEmpty())
        return;
    playWordList(path);
}

void TPaldMainForm::playWordList(const QString &path)
{
    // Works on a copy, so the size read from the store for this load does not alter
    // m_wordSettings.
    WordListSettings settings = m_wordSettings;
    settings.commonWordsSize = m_store->read(Setting::CommonWordsSize);
    startPractice(loadWordList(path, settings, m_engine->random()));
}

// Rebuilds the menu each time it pops up, so files added to the folder meanwhile appear. choose is
// the member function that receives the caption of the chosen entry.
void TPaldMainForm::fillMaterialMenu(QMenu *menu, const QString &folder,
                                     void (TPaldMainForm::*choose)(const QString &))
{
    // Deletes the entries the menu owns, and their connections go with them, so a lambda cannot
    // outlive the entry it captures.
    menu->clear();
    for (const QString &name : m_locator->listTextFiles(folder)) {
        QAction *entry = menu->addAction(menuCaptionForFile(name));
        // The caption is passed on, not the file name; storedValueForMenuChoice has to turn it
        // back into a stored value, so changes to menuCaptionForFile must keep that possible.
        connect(entry, &QAction::triggered, this,
                [this, entry, choose] { (this->*choose)(entry->text()); });
    }
}

void TPaldMainForm::WordsPopupMenuPopup()
{
    fillMaterialMenu(WordsPopupMenu, QLatin1String(kWordFilesFolder),
                     &TPaldMainForm::WordPopupMenuItem1Click);
}

void TPaldMainForm::WordPopupMenuItem1Click(const QString &caption)
{
    const QString stored = storedValueForMenuChoice(QLatin1String(kWordFilesFolder), caption);
    // Written before loading, so the choice is kept even if the file proves unreadable.
    m_store->write(Setting::CommonWordFile, stored);
    playWordList(m_locator->resolve(stored));
}

void TPaldMainForm::ToolButton8Click()
{
    const QString path = m_locator->resolve(m_store->read(Setting::QsoFile));
    if (path.isEmpty())
        return;
    startPractice(loadQsoFile(path));
}

void TPaldMainForm::QSOPopupMenuPopup()
{
    fillMaterialMenu(QSOPopupMenu, QLatin1String(kQsoFilesFolder),
                     &TPaldMainForm::QSOPopupMenu1Click);
}

void TPaldMainForm::QSOPopupMenu1Click(const QString &caption)
{
    const QString stored = storedValueForMenuChoice(QLatin1String(kQsoFilesFolder), caption);
    m_store->write(Setting::QsoFile, stored);
    startPractice(loadQsoFile(m_locator->resolve(stored)));
}

void TPaldMainForm::SendFileClick()
{
    const QString folder = QDir::currentPath();
    QFileDialog dialog(this, tr("Open"), folder, tr("Text Files (*.txt)"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    QString path;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path = dialog.selectedFiles().constFirst();
    // Restores the folder after accepting or cancelling, as the dialog can change the process's
    // current folder. It comes before PlayTextFile, so loading runs with the original folder in
    // place.
    QDir::setCurrent(folder);
    if (!path.isEmpty())
        PlayTextFile(path);
    m_panel->Sent->setFocus();
}

void TPaldMainForm::PlayTextFile(const QString &path)
{
    startPractice(loadTextFile(path));
}

void TPaldMainForm::DnDForm1DnDItem(const QString &name)
{
    m_dropState.itemReported(name);
}

void TPaldMainForm::DnDForm1DnDFinish()
{
    // The lesson and session states are asked once, after all items are reported, and the answer
    // can be that nothing is played.
    if (const std::optional<QString> file = m_dropState.fileToPlay(lessonFull(), sessionActive()))
        PlayTextFile(*file);
}

void TPaldMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Without this acceptance Qt delivers no drop. Whether the URLs are local files is settled
    // later, in dropUrls.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TPaldMainForm::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    dropUrls(event->mimeData()->urls());
}

void TPaldMainForm::dropUrls(const QList<QUrl> &urls)
{
    // Two local files and one web address give two calls of DnDForm1DnDItem and one of
    // DnDForm1DnDFinish. With no local file at all, the finish is skipped and the drop has no
    // effect.
    bool any = false;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        DnDForm1DnDItem(url.toLocalFile());
        any = true;
    }
    if (any)
        DnDForm1DnDFinish();
}
