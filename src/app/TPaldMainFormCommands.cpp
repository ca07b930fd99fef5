#include "app/TPaldMainForm.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

#include "app/DrillCommands.h"
#include "app/PracticeCommands.h"
#include "app/RecognitionDrillWindow.h"
#include "app/TrainerToolBar.h"
#include "session/PracticeKind.h"
#include "session/SessionEngine.h"
#include "signal/SpeedSelection.h"

// The window's commands: the toolbar built from its table, the menus, and what each command
// runs.

namespace {

// What the window adds to a practice kind's command (caption, hint, icon and shortcut are the
// kind's): the command of the client area's button that runs it too (None: no button), and the
// style's picture when neither the desktop nor we draw its icon.
struct PracticeCommand
{
    PracticeKindId kind;
    TrainerCommand command;
    QStyle::StandardPixmap fallback;
};

constexpr PracticeCommand kPracticeCommands[] = {
    {PracticeKindId::RandomGroups, TrainerCommand::Start, QStyle::SP_MediaPlay},
    {PracticeKindId::TextFile, TrainerCommand::TextFile, QStyle::SP_DialogOpenButton},
    {PracticeKindId::Words, TrainerCommand::Words, QStyle::SP_FileDialogDetailedView},
    {PracticeKindId::Qso, TrainerCommand::Qsos, QStyle::SP_DriveNetIcon},
};

// The commands after the practice kinds', in their order; the captions are translated as the
// window's.
constexpr ToolbarCommand kSessionCommands[] = {
    {},
    {"ToolButton4", TrainerCommand::Stop, QT_TRANSLATE_NOOP("TPaldMainForm", "Stop"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to stop the current operation"),
     "media-playback-stop", QStyle::SP_MediaStop, Qt::Key_F6},
    {},
    {"ToolButtonCheckCopy", TrainerCommand::CheckCopy,
     QT_TRANSLATE_NOOP("TPaldMainForm", "Check Copy"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to grade your copy of the last session"),
     "tools-check-spelling", QStyle::SP_DialogApplyButton, Qt::CTRL | Qt::Key_G},
    {"Progress1", TrainerCommand::Progress, QT_TRANSLATE_NOOP("TPaldMainForm", "Progress"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to see your graded sessions over time"),
     "x-office-spreadsheet", QStyle::SP_FileDialogContentsView, QKeyCombination()},
    {},
    {"ToolButton1", TrainerCommand::Setup, QT_TRANSLATE_NOOP("TPaldMainForm", "Setup"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to configure the software"),
     "preferences-system", QStyle::SP_FileDialogInfoView, Qt::CTRL | Qt::Key_Comma},
    {},
    {"ToolButton10", TrainerCommand::Finish, QT_TRANSLATE_NOOP("TPaldMainForm", "Finish"),
     QT_TRANSLATE_NOOP("TPaldMainForm",
                       "Click here to stop the current session or close the application"),
     "application-exit", QStyle::SP_DialogCloseButton, Qt::CTRL | Qt::Key_Q},
};

// The toolbar's commands in their order: one per practice kind, each after its separator,
// then the session's.
std::vector<ToolbarCommand> toolbarCommands()
{
    std::vector<ToolbarCommand> commands;
    for (const PracticeCommand &practice : kPracticeCommands) {
        const PracticeKind &kind = practiceKind(practice.kind);
        if (kind.separatorName)
            commands.push_back(ToolbarCommand{kind.separatorName});
        // Connected to its kind, not to a command (buildToolBar).
        commands.push_back(ToolbarCommand{kind.commandName, TrainerCommand::None, kind.caption,
                                          kind.hint, kind.icon, practice.fallback, kind.shortcut});
    }
    commands.insert(commands.end(), std::begin(kSessionCommands), std::end(kSessionCommands));
    return commands;
}

} // namespace

void TPaldMainForm::buildToolBar()
{
    // The title is what screen readers announce for the bar.
    m_toolBar = addToolBar(tr("Commands"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);

    const QHash<QString, QAction *> actions
        = addToolbarCommands(*m_toolBar, toolbarCommands(), this,
                             [this](TrainerCommand command) { runCommand(command); });
    for (const PracticeCommand &practice : kPracticeCommands) {
        const PracticeKind &kind = practiceKind(practice.kind);
        QAction *action = actions.value(QLatin1String(kind.commandName));
        connect(action, &QAction::triggered, this, [this, id = kind.id] { m_practice->play(id); });
        m_practiceActions.push_back(action);
        // The commands of material, with their separators, show once the lesson is full.
        if (kind.wholeLesson) {
            m_materialActions.push_back(action);
            if (kind.separatorName)
                m_materialActions.push_back(actions.value(QLatin1String(kind.separatorName)));
        }
    }
    const auto commandOf = [&actions](PracticeKindId kind) {
        return actions.value(QLatin1String(practiceKind(kind).commandName));
    };
    m_textFileAction = commandOf(PracticeKindId::TextFile);
    m_wordsAction = commandOf(PracticeKindId::Words);
    m_qsoAction = commandOf(PracticeKindId::Qso);
    m_stopAction = actions.value(QStringLiteral("ToolButton4"));
    m_checkCopyAction = actions.value(QStringLiteral("ToolButtonCheckCopy"));
    m_progressAction = actions.value(QStringLiteral("Progress1"));
    // The recognition drill sits in Start's drop-down (and the File menu): a button of its own
    // would take the toolbar past the window's smallest width. It plays on the session's
    // sound, so it is enabled with the practice commands.
    m_recognitionAction = new QAction(tr("Recognition Drill"), this);
    m_recognitionAction->setObjectName(QStringLiteral("RecognitionDrill1"));
    m_recognitionAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    m_recognitionAction->setStatusTip(tr("Drill instant recognition of single characters"));
    connect(m_recognitionAction, &QAction::triggered, this, &TPaldMainForm::showRecognitionDrill);
    m_practiceActions.push_back(m_recognitionAction);
    auto *startMenu = new QMenu(this);
    startMenu->setObjectName(QStringLiteral("StartPopupMenu"));
    startMenu->addAction(m_recognitionAction);
    // Sending practice sits there too, for the same reason; it keys on a stream of its own.
    m_sendAction = startMenu->addAction(
        themedIcon(QStringLiteral("input-keyboard"), QStyle::SP_ArrowUp, style()), tr("Send"));
    m_sendAction->setObjectName(QStringLiteral("Send1"));
    m_sendAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_sendAction->setStatusTip(tr("Practise sending with your own key"));
    connect(m_sendAction, &QAction::triggered, this, &TPaldMainForm::showSend);
    attachDropDownMenu(*m_toolBar, commandOf(PracticeKindId::RandomGroups), startMenu);
    m_setupAction = actions.value(QStringLiteral("ToolButton1"));
    m_finishAction = actions.value(QStringLiteral("ToolButton10"));
    // The callsign ladder and the proficiency test, in Start's drop-down too and in the menu
    // bar's Drills menu with the recognition drill. They run while no session does; the test
    // plays text, so it needs the whole lesson.
    m_drillsMenu = new QMenu(this);
    m_drillsMenu->setObjectName(QStringLiteral("Drills1"));
    m_drillsMenu->setTitle(tr("&Drills"));
    m_drillsMenu->addAction(m_recognitionAction);
    m_ladderAction = m_drillsMenu->addAction(tr("Callsign &Ladder"));
    m_ladderAction->setObjectName(QStringLiteral("CallsignLadder1"));
    m_ladderAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    m_ladderAction->setStatusTip(tr("Copy callsigns at a speed that rises with every right one"));
    m_testAction = m_drillsMenu->addAction(tr("Proficiency &Test"));
    m_testAction->setObjectName(QStringLiteral("ProficiencyTest1"));
    m_testAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    m_testAction->setStatusTip(tr("Five minutes of plain text: copy one minute without an error"));
    connect(m_ladderAction, &QAction::triggered, this,
            [this] { runCommand(TrainerCommand::CallsignLadder); });
    connect(m_testAction, &QAction::triggered, this,
            [this] { runCommand(TrainerCommand::ProficiencyTest); });
    m_practiceActions.insert(m_practiceActions.end(), {m_ladderAction, m_testAction});
    m_materialActions.push_back(m_testAction);
    startMenu->addActions({m_ladderAction, m_testAction});
    m_stopAction->setEnabled(false);
    // Nothing to grade until a session has ended.
    m_checkCopyAction->setEnabled(false);

    m_wordsMenu = new QMenu(this);
    m_wordsMenu->setObjectName(QStringLiteral("WordsPopupMenu"));
    attachDropDownMenu(*m_toolBar, m_wordsAction, m_wordsMenu);
    m_qsoMenu = new QMenu(this);
    m_qsoMenu->setObjectName(QStringLiteral("QSOPopupMenu"));
    attachDropDownMenu(*m_toolBar, m_qsoAction, m_qsoMenu);
}

void TPaldMainForm::runCommand(TrainerCommand command)
{
    switch (command) {
    case TrainerCommand::None:
        break;
    case TrainerCommand::Start:
    case TrainerCommand::TextFile:
    case TrainerCommand::Words:
    case TrainerCommand::Qsos:
        for (const PracticeCommand &practice : kPracticeCommands) {
            if (practice.command == command)
                m_practice->play(practice.kind);
        }
        break;
    case TrainerCommand::CallsignLadder:
        m_drills->openCallsignLadder();
        break;
    case TrainerCommand::ProficiencyTest:
        m_drills->openProficiencyTest();
        break;
    case TrainerCommand::Stop:
        m_engine->stop();
        break;
    case TrainerCommand::CheckCopy:
        m_grading->checkCopy();
        break;
    case TrainerCommand::Progress:
        m_grading->showProgress();
        break;
    case TrainerCommand::Setup:
        showSetup();
        break;
    case TrainerCommand::Finish:
        m_engine->finish();
        break;
    }
}

void TPaldMainForm::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("File1"));
    QAction *setup = file->addAction(tr("&Setup"));
    setup->setObjectName(QStringLiteral("Setup1"));
    connect(setup, &QAction::triggered, this, &TPaldMainForm::showSetup);
    file->addSeparator();
    m_recordAction = file->addAction(tr("Record Audio File"));
    m_recordAction->setObjectName(QStringLiteral("RecordAudioFile1"));
    m_recordAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(m_recordAction, &QAction::triggered, this, &TPaldMainForm::chooseRecordingFile);
    // The toolbar's Progress command, in the File menu too.
    file->addAction(m_progressAction);
    // And Send.
    file->addAction(m_sendAction);
    file->addAction(m_recognitionAction);
    file->addSeparator();
    QAction *exit = file->addAction(tr("&Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &TPaldMainForm::exitProgram);

    // The toolbar's drills, in the menu bar too.
    menuBar()->addMenu(m_drillsMenu);

    QAction *about = menuBar()->addAction(tr("About"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, &TPaldMainForm::showAbout);

    m_copyMenu = new QMenu(this);
    m_copyMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *font = m_copyMenu->addAction(tr("Select Font"));
    font->setObjectName(QStringLiteral("DecreadFontSize1"));
    connect(font, &QAction::triggered, this, &TPaldMainForm::chooseCopyFont);
    m_copyMenu->addSeparator();
    m_singleWordsOnlyAction = m_copyMenu->addAction(tr("Single Words Only"));
    m_singleWordsOnlyAction->setObjectName(QStringLiteral("SingleWordsOnly1"));
    m_singleWordsOnlyAction->setCheckable(true);
    connect(m_singleWordsOnlyAction, &QAction::triggered, this,
            &TPaldMainForm::toggleSingleWordsOnly);
    m_copyMenu->addSeparator();
    QAction *clear = m_copyMenu->addAction(tr("Clear "));
    clear->setObjectName(QStringLiteral("Clear1"));
    connect(clear, &QAction::triggered, this, &TPaldMainForm::clearCopy);
    m_copyMenu->addSeparator();
    QAction *save = m_copyMenu->addAction(tr("Save To File"));
    save->setObjectName(QStringLiteral("SaveToFile1"));
    connect(save, &QAction::triggered, this, &TPaldMainForm::saveCopy);
    m_copyMenu->addSeparator();
    m_checkCopyMenuAction = m_copyMenu->addAction(tr("Check Copy"));
    m_checkCopyMenuAction->setObjectName(QStringLiteral("CheckCopy1"));
    m_checkCopyMenuAction->setEnabled(false);
    connect(m_checkCopyMenuAction, &QAction::triggered, this, &TPaldMainForm::checkCopy);
}

void TPaldMainForm::showRecognitionDrill()
{
    // The drill has the sound to itself: not while a session or its countdown runs.
    if (!m_engine->startEnabled())
        return;
    m_engine->stopPlayingCharacters();
    RecognitionDrillWindow::Setup setup;
    const ActiveLessonSet &lesson = m_engine->activeLessonSet();
    for (int i = 1; i < lesson.size(); ++i)
        setup.lesson.push_back(lesson.at(i));
    const CharacterList &list = m_engine->characterList();
    for (int position = 1; position < list.size(); ++position)
        setup.all.push_back(list.at(position));
    const SignalControls &controls = m_engine->controls();
    setup.wpm = controls.speed.charSpeed;
    setup.effectiveWpm
        = std::max(1,
                   effectiveWpm(controls.speed.charSpeed, controls.speed.effectiveIndex,
                                controls.style.timing));
    setup.pitch = controls.pitch;
    auto *window = new RecognitionDrillWindow(*m_audio, m_grading->progressRecord(),
                                              m_engine->draws(), std::move(setup), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A session started from outside (the remote start command) takes the sound: the drill
    // ends, its answers kept, and its window closes.
    connect(m_engine.get(), &SessionEngine::phaseChanged, window, [window](EnginePhase phase) {
        if (phase != EnginePhase::Idle)
            window->reject();
    });
    m_recognitionWindow = window;
    window->open();
}
