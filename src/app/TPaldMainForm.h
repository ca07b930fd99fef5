#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "app/GradingCommands.h"
#include "app/PracticeCommands.h"
#include "app/SignalControlsPanel.h"
#include "material/WordListFilter.h"
#include "recording/RecordingNames.h"
#include "session/EnginePhase.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsBinding.h"

class AppTheme;
class QAction;
class QFont;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QUrl;
class QToolBar;
class AudioBackend;
class DeferredSettingWrites;
class DrillCommands;
class LessonStrip;
class LameLibrary;
class MaterialLocator;
class SendWindow;
class SessionEngine;
class SettingsStore;
class StatusNotices;
class TConfigureForm;
class RecognitionDrillWindow;
enum class TrainerCommand;

/// The trainer's main window: toolbar, signal controls, speed rows, the copy display, menus
/// and tray icon. Each handler reads its control, calls the session engine or the practice
/// material loaders, and shows the result; the window holds no session logic of its own.
/// Main thread only.
class TPaldMainForm : public QMainWindow
{
    Q_OBJECT

public:
    /// Shows a message box with a title and a text (replaceable for tests and tools).
    using MessageHandler = std::function<void(const QString &title, const QString &text)>;

    struct Options
    {
        /// The settings store; null: the user's store, owned by the window.
        SettingsStore *store = nullptr;
        /// Where the voices play; null: the sound device is opened (PortAudio, or the silent
        /// back end after one "No Sound" message). Must outlive the window.
        AudioBackend *audio = nullptr;
        /// The MP3 encoder library; null: the window loads its own. Must outlive the window.
        const LameLibrary *lame = nullptr;
        /// Folders searched for "Word Files" and "QSO Files"; empty: the default folders.
        QStringList materialRoots;
        /// How message boxes are shown; empty: a modal QMessageBox.
        MessageHandler messageHandler;
        /// Seed of the session engine's random generator; none: the millisecond tick count.
        std::optional<std::uint32_t> randomSeed;
        /// The progress record's database file; empty: ProgressRecord::defaultPath(). The
        /// file is made only when a copy is graded or the progress is shown.
        QString progressRecordPath;
        /// The monotonic clock, ns, the Send window times the keying on; empty: the system's
        /// (tests give a virtual one).
        std::function<std::int64_t()> sendingClock;
    };

    /// The smallest outer size of the window in pixels.
    static constexpr int kMinimumWidth = 651;
    static constexpr int kMinimumHeight = 508;

    /// Builds the window and loads the stored settings into its controls (loadSettings),
    /// then creates the setup dialog. Main thread only.
    explicit TPaldMainForm(Options options, QWidget *parent = nullptr);
    /// The window on the user's store and the sound device. Main thread only.
    explicit TPaldMainForm(QWidget *parent = nullptr);
    ~TPaldMainForm() override;

    /// The session engine the window drives (for the remote commands and tools).
    SessionEngine &engine() { return *m_engine; }
    /// The settings store the window reads and writes.
    SettingsStore &store() { return *m_store; }
    /// The setup dialog, created with the window.
    TConfigureForm &configureForm() { return *m_configureForm; }
    /// The row of the lesson's characters above the copy display (character notes are set
    /// there).
    LessonStrip &lessonStrip() { return m_panel->lessonStrip(); }

    /// What "About" runs (the about box); without one the command does nothing.
    void setAboutHandler(std::function<void()> handler) { m_aboutHandler = std::move(handler); }
    /// What "Check Copy" runs instead of the window's own grading dialog (tools and tests).
    void setCheckCopyHandler(std::function<void()> handler)
    {
        m_grading->setCheckCopyHandler(std::move(handler));
    }

    // Commands, as the controls and menus run them. Main thread only.

    void showSetup();
    /// "Send": the sending practice window (non-modal; a second use brings it to the front).
    /// Main thread only.
    void showSend();
    /// The sending practice window once opened; null before.
    SendWindow *sendWindow() const;
    /// Plays on the stored sound device from now on, when it is not the one in use; a device
    /// that is not there is told once in the status bar. Main thread only.
    void applySoundDevice();
    void exitProgram();
    void showAbout();
    /// "Check Copy": grades the copy of the session that has just ended (the Check Copy
    /// dialog); an accepted next character raises the lesson size by one. Does nothing while
    /// a session runs or before one has ended.
    void checkCopy() { m_grading->checkCopy(); }
    /// Whether "Check Copy" has a session to grade: one has ended and none runs now.
    bool checkCopyAvailable() const { return m_grading->checkCopyAvailable(); }
    /// "Progress": the Progress window over the progress record (non-modal; a second use
    /// replaces the open window with a fresh one).
    void showProgress() { m_grading->showProgress(); }
    /// The drills' commands and their open windows.
    DrillCommands &drills() { return *m_drills; }
    /// "Recognition": the recognition drill's window (window-modal), over the progress record;
    /// nothing while a session or its countdown runs.
    void showRecognitionDrill();
    /// The database file the progress record uses (nothing is created by asking).
    QString progressRecordPath() const { return m_grading->progressRecordPath(); }
    /// "Select Font": the font dialog, then applyCopyFont with the chosen font.
    void chooseCopyFont();
    /// Gives the copy display a font and stores only its size ("FontSize") and family
    /// ("Font Name"); style and colour last until the program ends.
    void applyCopyFont(const QFont &font);
    /// "Save To File" of the copy display's menu: the save dialog, then saveCopyTo.
    void saveCopy();
    /// Saves the copy display's text; a failure is shown in a message box.
    bool saveCopyTo(const QString &path);
    void toggleSingleWordsOnly();
    void clearCopy();

    /// The Words button: a word session with the current word list, if it exists.
    void playWords() { m_practice->playWords(); }
    /// Refills the Words drop-down with the files of "Word Files".
    void fillWordsMenu() { m_practice->fillWordsMenu(); }
    /// A Words menu entry chosen: it becomes the current word list and plays.
    void chooseWordList(const QString &caption) { m_practice->chooseWordList(caption); }
    /// The QSO's button: a QSO session with the current QSO file, if it exists.
    void playQsos() { m_practice->playQsos(); }
    /// Refills the QSO's drop-down with the files of "QSO Files".
    void fillQsoMenu() { m_practice->fillQsoMenu(); }
    /// A QSO menu entry chosen: it becomes the current QSO file and plays.
    void chooseQsoFile(const QString &caption) { m_practice->chooseQsoFile(caption); }
    /// "Text FIle": asks for a text file and plays it; the current folder is kept.
    void openTextFile() { m_practice->openTextFile(); }
    /// Plays a text file from its first line to its last.
    void playTextFile(const QString &path) { m_practice->playTextFile(path); }
    /// One dropped file reported.
    void dropItem(const QString &name) { m_practice->dropItem(name); }
    /// The end of a drop: plays the last file reported when the drop rule allows it.
    void dropFinished() { m_practice->dropFinished(); }
    /// A drop of files on the window: each local file reported in turn, then the end.
    void dropUrls(const QList<QUrl> &urls) { m_practice->dropUrls(urls); }

    /// "Record Audio File": the save dialog, then recordAudioFile with the choice.
    void chooseRecordingFile();
    /// Arms a recording of the next session to a chosen name and type.
    RecordingNames recordAudioFile(const QString &chosenName, RecordingType type);
    /// The name the record dialog proposes for the current lesson and speeds.
    QString defaultRecordingName() const;

    /// The tray icon clicked: shows the window again (the show steps run again).
    void showFromTray();

    /// The word settings copied from the setup dialog ("Common Words Size" is read at each
    /// word-session start).
    const WordListSettings &wordListSettings() const { return m_wordSettings; }
    /// Whether the window hides to the tray when minimised.
    bool hidesToTray() const;

    /// The value the window writes for a setting when it closes (for the close order).
    int closeValue(const IntSetting &setting) const;
    /// The settings the window writes when it closes, in that order. Main thread only.
    std::vector<const IntSetting *> closeWriteOrder() const { return m_closeWrites->order(); }

    /// Places the window before it is shown: the stored placement is restored at every show.
    void setVisible(bool visible) override;

signals:
    /// Emitted when "About" has run (with or without a handler).
    void aboutRequested();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void loadSettings();
    void runShowSteps();
    void finishClose();
    void buildToolBar();
    void buildMenus();
    void buildCentralWidget();
    void buildTrayIcon();
    // Each toolbar command and its button of the client area runs its handler here.
    void runCommand(TrainerCommand command);
    void connectEngine();
    void connectControls();
    // Stores each close-time value shortly after its control changes.
    void connectSettingWrites();
    void settingChanged(const IntSetting &setting);
    // Each close-time setting bound to its control, in the order of the close writes.
    std::vector<SettingBinding> closeWriteTable();

    // Control handlers.
    void chooseCharacterSpeed(int index);
    void chooseEffectiveSpeed(int index);
    /// Labels the effective-speed items with the speeds they give at the character speed in
    /// the current timing. Main thread only.
    void labelEffectiveItems();
    void chooseDisplayDelay(int index);
    void changeLessonSize(int value);
    void syncControls();

    // What the engine reports.
    // The commands enabled as the phase (and characters playing between sessions) allow.
    void showPhase(EnginePhase phase);
    void showPracticeCommands(bool visible);
    void takeCharacterList(int maxLessonSize);
    void showMessage(const QString &title, const QString &text, bool critical = false);

    void restorePlacement();
    void savePlacement();
    void updateMinimumSize();

    Options m_options;
    std::unique_ptr<SettingsStore> m_ownStore;
    SettingsStore *m_store = nullptr;
    std::unique_ptr<AudioBackend> m_ownAudio;
    AudioBackend *m_audio = nullptr;
    std::unique_ptr<LameLibrary> m_ownLame;
    std::unique_ptr<MaterialLocator> m_locator;
    std::unique_ptr<SessionEngine> m_engine;
    std::unique_ptr<SettingsBinding> m_closeWrites;
    std::unique_ptr<DeferredSettingWrites> m_settingWrites;
    // While stored values are put into the controls, their changes are not written back.
    bool m_loadingSettings = false;
    QString m_audioOpenError;
    QString m_audioNotice; // the chosen device was not there
    QString m_soundDevice; // the stored device name the back end was opened on
    std::unique_ptr<AppTheme> m_theme;

    TConfigureForm *m_configureForm = nullptr;
    std::function<void()> m_aboutHandler;
    WordListSettings m_wordSettings;
    bool m_shownOnce = false;
    bool m_closed = false;
    EnginePhase m_shownPhase = EnginePhase::Idle;
    std::unique_ptr<PracticeCommands> m_practice;
    std::unique_ptr<GradingCommands> m_grading;
    std::unique_ptr<DrillCommands> m_drills;

    // Toolbar and menus.
    QToolBar *m_toolBar = nullptr;
    // The command of every practice kind, in the toolbar's order; and those of material with
    // their separators.
    std::vector<QAction *> m_practiceActions;
    std::vector<QAction *> m_materialActions;
    QAction *m_textFileAction = nullptr;
    QAction *m_wordsAction = nullptr;
    QAction *m_qsoAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_checkCopyAction = nullptr;
    QAction *m_setupAction = nullptr;
    QAction *m_finishAction = nullptr;
    QMenu *m_wordsMenu = nullptr;
    QMenu *m_qsoMenu = nullptr;
    QMenu *m_copyMenu = nullptr;
    QAction *m_singleWordsOnlyAction = nullptr;
    QAction *m_checkCopyMenuAction = nullptr;
    QAction *m_progressAction = nullptr;
    QAction *m_sendAction = nullptr;
    QPointer<SendWindow> m_sendWindow;
    QMenu *m_drillsMenu = nullptr;
    QAction *m_ladderAction = nullptr;
    QAction *m_testAction = nullptr;
    QAction *m_recognitionAction = nullptr;
    QPointer<RecognitionDrillWindow> m_recognitionWindow;

    SignalControlsPanel *m_panel = nullptr;
    QLabel *m_statusPanel = nullptr;
    StatusNotices *m_notices = nullptr;
    QAction *m_recordAction = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
};
