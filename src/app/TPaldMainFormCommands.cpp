#include "app/TPaldMainForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

#include "app/TrainerToolBar.h"
#include "session/SessionEngine.h"

// The window's commands: the toolbar built from its table, the menus, and what each command
// runs.

// The toolbar's commands in their order; the captions are translated as the window's.
constexpr ToolbarCommand kToolbarCommands[] = {
    {"ToolButton3", TrainerCommand::Start, QT_TRANSLATE_NOOP("TPaldMainForm", "Start"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to listen to random groups of Morse"),
     "media-playback-start", QStyle::SP_MediaPlay, Qt::Key_F5},
    {"ToolButton12"},
    {"ToolButton6", TrainerCommand::TextFile, QT_TRANSLATE_NOOP("TPaldMainForm", "Text FIle"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to listen to a text file in Morse"),
     "document-open", QStyle::SP_DialogOpenButton, Qt::CTRL | Qt::Key_O},
    {"ToolButton13"},
    {"ToolButton7", TrainerCommand::Words, QT_TRANSLATE_NOOP("TPaldMainForm", "Words"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to listen to random words"),
     "accessories-dictionary", QStyle::SP_FileDialogDetailedView, Qt::Key_F7},
    {"ToolButton14"},
    {"ToolButton8", TrainerCommand::Qsos, QT_TRANSLATE_NOOP("TPaldMainForm", "QSO's"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to listen to random QSO's"), "network-wireless",
     QStyle::SP_DriveNetIcon, Qt::Key_F8},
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
        = addToolbarCommands(*m_toolBar, kToolbarCommands, this,
                             [this](TrainerCommand command) { runCommand(command); });
    m_startAction = actions.value(QStringLiteral("ToolButton3"));
    m_textFileSeparator = actions.value(QStringLiteral("ToolButton12"));
    m_textFileAction = actions.value(QStringLiteral("ToolButton6"));
    m_wordsSeparator = actions.value(QStringLiteral("ToolButton13"));
    m_wordsAction = actions.value(QStringLiteral("ToolButton7"));
    m_qsoSeparator = actions.value(QStringLiteral("ToolButton14"));
    m_qsoAction = actions.value(QStringLiteral("ToolButton8"));
    m_stopAction = actions.value(QStringLiteral("ToolButton4"));
    m_checkCopyAction = actions.value(QStringLiteral("ToolButtonCheckCopy"));
    m_progressAction = actions.value(QStringLiteral("Progress1"));
    m_setupAction = actions.value(QStringLiteral("ToolButton1"));
    m_finishAction = actions.value(QStringLiteral("ToolButton10"));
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
        m_engine->start();
        break;
    case TrainerCommand::TextFile:
        m_practice->openTextFile();
        break;
    case TrainerCommand::Words:
        m_practice->playWords();
        break;
    case TrainerCommand::Qsos:
        m_practice->playQsos();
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
    file->addSeparator();
    QAction *exit = file->addAction(tr("&Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &TPaldMainForm::exitProgram);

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
