#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QString>

#include "material/DropState.h"
#include "material/PracticeLoader.h"
#include "material/WordListFilter.h"

class MaterialLocator;
class QMenu;
class QUrl;
class QWidget;
class SessionEngine;
class SettingsStore;
class SignalControlsPanel;

/// The main window's practice-material commands: the word list and the Words menu, the QSO
/// file and the QSO's menu, a chosen text file and files dropped on the window. Each loads
/// its material and starts its session on the engine. Main thread only.
class PracticeCommands : public QObject
{
    Q_OBJECT

public:
    /// What the window does for these commands: shows a message box (title, text), and its
    /// idle controls (true: the practice commands may be used).
    struct WindowHooks
    {
        std::function<void(const QString &title, const QString &text)> showMessage;
        std::function<void(bool idle)> showIdleControls;
    };

    /// Everything given must outlive the commands. window is the parent of the file dialog;
    /// wordSettings are the window's word settings as the setup dialog last left them;
    /// wordsMenu and qsoMenu are the drop-down menus of the Words and QSO's buttons, filled
    /// each time they open. Main thread only.
    PracticeCommands(SessionEngine &engine, SettingsStore &store, const MaterialLocator &locator,
                     const WordListSettings &wordSettings, SignalControlsPanel &panel,
                     QMenu &wordsMenu, QMenu &qsoMenu, QWidget &window, WindowHooks hooks);
    ~PracticeCommands() override;

    /// The command of a practice kind: random groups start at once (after their countdown);
    /// material is asked for or read, as its kind's command does. Main thread only.
    void play(PracticeKindId kind);
    /// Words: a word session with the current word list, if it exists. Main thread only.
    void playWords();
    /// Refills the Words menu with the files of "Word Files". Main thread only.
    void fillWordsMenu();
    /// A Words menu entry chosen: it becomes the current word list and plays. Main thread only.
    void chooseWordList(const QString &caption);
    /// QSO's: a QSO session with the current QSO file, if it exists. Main thread only.
    void playQsos();
    /// Refills the QSO's menu with the files of "QSO Files". Main thread only.
    void fillQsoMenu();
    /// A QSO's menu entry chosen: it becomes the current QSO file and plays. Main thread only.
    void chooseQsoFile(const QString &caption);
    /// Text File: asks for a text file and plays it; the current folder is kept. Main thread
    /// only.
    void openTextFile();
    /// Plays a text file from its first line to its last. Main thread only.
    void playTextFile(const QString &path);
    /// One dropped file reported. Main thread only.
    void dropItem(const QString &name);
    /// The end of a drop: plays the last file reported when the drop rule allows it. Main
    /// thread only.
    void dropFinished();
    /// A drop of files: each local file reported in turn, then the end. Main thread only.
    void dropUrls(const QList<QUrl> &urls);
    /// The entries of the current word list (words, cut to its size with draws) or QSO file
    /// as a session would play them, for sending practice; nothing is started. Empty when
    /// there is none. Main thread only.
    QList<QByteArray> currentMaterial(bool words, RandomDraws draws);

private:
    void startPractice(const PracticeLoad &load);
    // A word list with the window's word settings and the stored list size.
    void playWordList(const QString &path);
    void fillMaterialMenu(QMenu *menu, const QString &folder,
                          void (PracticeCommands::*choose)(const QString &));
    void showMessage(const QString &title, const QString &text);
    void showIdleControls(bool idle);
    bool sessionActive() const;
    bool lessonFull() const;

    // Held as pointers, so the handlers read as the window's own did.
    SessionEngine *const m_engine;
    SettingsStore *const m_store;
    const MaterialLocator *const m_locator;
    const WordListSettings &m_wordSettings;
    SignalControlsPanel *const m_panel;
    QMenu &m_wordsMenu;
    QMenu &m_qsoMenu;
    QWidget &m_window;
    WindowHooks m_hooks;
    DropState m_dropState;
};
