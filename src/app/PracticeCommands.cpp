/*
 * Starts practice from menu choices, the open dialog and dropped files. A loader reads the
 * material into a PracticeLoad, and startPractice() passes it to the engine or reports an
 * unreadable file through the window's hooks. A choice from the word or QSO menu is written to the
 * settings before it is played, and play() reads it back from there, so the same file serves later
 * sessions. Dropped items are gathered one by one and judged together when the drop is finished.
 */
#include "app/PracticeCommands.h"

#include <optional>
#include <utility>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QTextEdit>
#include <QUrl>

#include "app/SignalControlsPanel.h"
#include "material/MaterialLocator.h"
#include "material/MenuCaption.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"

// Practice material: word lists, QSO files, text files and dropped files.

PracticeCommands::PracticeCommands(SessionEngine &engine, SettingsStore &store,
                                   const MaterialLocator &locator,
                                   const WordListSettings &wordSettings, SignalControlsPanel &panel,
                                   QMenu &wordsMenu, QMenu &qsoMenu, QWidget &window,
                                   WindowHooks hooks)
    : m_engine(&engine)
    , m_store(&store)
    , m_locator(&locator)
    , m_wordSettings(wordSettings)
    , m_panel(&panel)
    , m_wordsMenu(wordsMenu)
    , m_qsoMenu(qsoMenu)
    , m_window(window)
    , m_hooks(std::move(hooks))
{
    // The folder is listed anew each time the menu is about to open.
    connect(&m_wordsMenu, &QMenu::aboutToShow, this, &PracticeCommands::fillWordsMenu);
    connect(&m_qsoMenu, &QMenu::aboutToShow, this, &PracticeCommands::fillQsoMenu);
}

PracticeCommands::~PracticeCommands() = default;

void PracticeCommands::startPractice(const PracticeLoad &load)
{
    // Both lesson masks in one rewrite of the settings file.
    const auto enableEveryLessonCharacter = [this] {
        // The batch ends with the lambda, so it is over before the switch below can start a
        // session.
        const SettingsStore::Batch batch(*m_store);
        m_engine->enableEveryLessonCharacter();
    };
    // Asked before the status is looked at, so the characters are switched on before the engine
    // starts.
    if (load.enablesLessonCharacters())
        enableEveryLessonCharacter();
    switch (load.status) {
    case PracticeLoad::Status::NoFile:
    case PracticeLoad::Status::Empty:
        // Neither a session nor a message; only the focus moves, below.
        break;
    case PracticeLoad::Status::Ready:
        m_engine->startPractice(load.start);
        break;
    case PracticeLoad::Status::Unreadable:
        // Nothing was switched for a session yet; the idle controls stay as they are.
        showMessage(tr("Text File"), load.message);
        // The controls count as idle only if the engine is idle and a start is allowed, the exact
        // opposite of sessionActive().
        showIdleControls(m_engine->idle() && m_engine->startEnabled());
        break;
    }
    // Reached for every status, so the copy area has the focus even after a failed load.
    m_panel->copyArea().setFocus();
}

void PracticeCommands::play(PracticeKindId kind)
{
    switch (practiceKind(kind).material) {
    case MaterialSource::None:
        // This kind needs no file, so the engine starts without a PracticeLoad.
        m_engine->start();
        break;
    case MaterialSource::WordList:
        playWords();
        break;
    case MaterialSource::QsoFile:
        playQsos();
        break;
    case MaterialSource::TextFile:
        openTextFile();
        break;
    }
}

void PracticeCommands::showMessage(const QString &title, const QString &text)
{
    m_hooks.showMessage(title, text);
}

void PracticeCommands::showIdleControls(bool idle)
{
    m_hooks.showIdleControls(idle);
}

void PracticeCommands::playWords()
{
    const QString path = m_locator->resolve(m_store->read(Setting::CommonWordFile));
    if (path.isEmpty())
        return;
    playWordList(path);
}

void PracticeCommands::playWordList(const QString &path)
{
    // Works on a copy: the size is read from the settings at each load, and the settings shared by
    // all loads stay as they were given.
    WordListSettings settings = m_wordSettings;
    settings.commonWordsSize = m_store->read(Setting::CommonWordsSize);
    const RandomDraws draws = m_engine->draws();
    startPractice(loadWordList(path, settings, draws));
}

// Serves both menus: choose is the method that gets the caption of the entry picked.
void PracticeCommands::fillMaterialMenu(QMenu *menu, const QString &folder,
                                        void (PracticeCommands::*choose)(const QString &))
{
    // Deletes the entries of the previous opening together with their connections.
    menu->clear();
    for (const QString &name : m_locator->listTextFiles(folder)) {
        QAction *entry = menu->addAction(menuCaptionForFile(name));
        // The entry carries nothing but its caption, read when it is triggered; choose turns it
        // back into a stored value.
        connect(entry, &QAction::triggered, this,
                [this, entry, choose] { (this->*choose)(entry->text()); });
    }
}

void PracticeCommands::fillWordsMenu()
{
    fillMaterialMenu(&m_wordsMenu, QLatin1String(kWordFilesFolder),
                     &PracticeCommands::chooseWordList);
}

void PracticeCommands::chooseWordList(const QString &caption)
{
    // The value is rebuilt from the folder and the caption. The same value is stored and resolved,
    // so playWords() finds this file again later.
    const QString stored = storedValueForMenuChoice(QLatin1String(kWordFilesFolder), caption);
    m_store->write(Setting::CommonWordFile, stored);
    playWordList(m_locator->resolve(stored));
}

// Reads the file that the settings name without starting anything: no lesson character is switched
// on and no message is shown. The caller's draws are used for words only; a QSO file is loaded
// without them.
QList<QByteArray> PracticeCommands::currentMaterial(bool words, RandomDraws draws)
{
    const QString path
        = m_locator->resolve(m_store->read(words ? Setting::CommonWordFile : Setting::QsoFile));
    if (path.isEmpty())
        return {};
    WordListSettings settings = m_wordSettings;
    settings.commonWordsSize = m_store->read(Setting::CommonWordsSize);
    const PracticeLoad load = words ? loadWordList(path, settings, draws) : loadQsoFile(path);
    // A load that is not ready gives an empty list, just like a path that does not resolve, so
    // callers cannot tell the two apart.
    return load.status == PracticeLoad::Status::Ready ? load.start.entries : QList<QByteArray>{};
}

void PracticeCommands::playQsos()
{
    const QString path = m_locator->resolve(m_store->read(Setting::QsoFile));
    if (path.isEmpty())
        return;
    startPractice(loadQsoFile(path));
}

void PracticeCommands::fillQsoMenu()
{
    fillMaterialMenu(&m_qsoMenu, QLatin1String(kQsoFilesFolder), &PracticeCommands::chooseQsoFile);
}

void PracticeCommands::chooseQsoFile(const QString &caption)
{
    const QString stored = storedValueForMenuChoice(QLatin1String(kQsoFilesFolder), caption);
    // Stored before loading, so the choice stays even if the file turns out to be unreadable.
    m_store->write(Setting::QsoFile, stored);
    startPractice(loadQsoFile(m_locator->resolve(stored)));
}

void PracticeCommands::openTextFile()
{
    // Remembered because a file dialog may change the working directory of the whole process.
    const QString folder = QDir::currentPath();
    QFileDialog dialog(&m_window, tr("Open"), folder, tr("Text Files (*.txt)"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    QString path;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path = dialog.selectedFiles().constFirst();
    // Put back whether or not a file was chosen, and before it is played. The chosen path is
    // absolute, so this does not affect it.
    QDir::setCurrent(folder);
    if (!path.isEmpty())
        playTextFile(path);
    // Needed for a cancelled dialog; after a chosen file startPractice() has already set the
    // focus.
    m_panel->copyArea().setFocus();
}

void PracticeCommands::playTextFile(const QString &path)
{
    startPractice(loadTextFile(path));
}

void PracticeCommands::dropItem(const QString &name)
{
    m_dropState.itemReported(name);
}

void PracticeCommands::dropFinished()
{
    // The lesson and the session are judged as they stand at the end of the drop; without a result
    // nothing is played.
    if (const std::optional<QString> file = m_dropState.fileToPlay(lessonFull(), sessionActive()))
        playTextFile(*file);
}

// Runs a list of URLs through the same two steps as single items: two files and a web link give
// two dropItem() calls and one dropFinished().
void PracticeCommands::dropUrls(const QList<QUrl> &urls)
{
    bool any = false;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        dropItem(url.toLocalFile());
        any = true;
    }
    // A drop of nothing but web links reports no item, so it is not finished either.
    if (any)
        dropFinished();
}

bool PracticeCommands::lessonFull() const
{
    return m_engine->lessonHoldsEveryCharacter();
}

bool PracticeCommands::sessionActive() const
{
    // An idle engine whose start is disabled counts as active too.
    return !m_engine->idle() || !m_engine->startEnabled();
}
