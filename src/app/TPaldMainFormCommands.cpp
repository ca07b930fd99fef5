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
    ToolBar1 = addToolBar(tr("Commands"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);

    const QHash<QString, QAction *> actions = addToolbarCommands(
        *ToolBar1, kToolbarCommands, this, [this](TrainerCommand command) { runCommand(command); });
    ToolButton3 = actions.value(QStringLiteral("ToolButton3"));
    ToolButton12 = actions.value(QStringLiteral("ToolButton12"));
    ToolButton6 = actions.value(QStringLiteral("ToolButton6"));
    ToolButton13 = actions.value(QStringLiteral("ToolButton13"));
    ToolButton7 = actions.value(QStringLiteral("ToolButton7"));
    ToolButton14 = actions.value(QStringLiteral("ToolButton14"));
    ToolButton8 = actions.value(QStringLiteral("ToolButton8"));
    ToolButton4 = actions.value(QStringLiteral("ToolButton4"));
    ToolButtonCheckCopy = actions.value(QStringLiteral("ToolButtonCheckCopy"));
    Progress1 = actions.value(QStringLiteral("Progress1"));
    ToolButton1 = actions.value(QStringLiteral("ToolButton1"));
    ToolButton10 = actions.value(QStringLiteral("ToolButton10"));
    ToolButton4->setEnabled(false);
    // Nothing to grade until a session has ended.
    ToolButtonCheckCopy->setEnabled(false);

    WordsPopupMenu = new QMenu(this);
    WordsPopupMenu->setObjectName(QStringLiteral("WordsPopupMenu"));
    attachDropDownMenu(*ToolBar1, ToolButton7, WordsPopupMenu);
    QSOPopupMenu = new QMenu(this);
    QSOPopupMenu->setObjectName(QStringLiteral("QSOPopupMenu"));
    attachDropDownMenu(*ToolBar1, ToolButton8, QSOPopupMenu);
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
        SetupButtonClick();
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
    connect(setup, &QAction::triggered, this, &TPaldMainForm::SetupButtonClick);
    file->addSeparator();
    RecordAudioFile1 = file->addAction(tr("Record Audio File"));
    RecordAudioFile1->setObjectName(QStringLiteral("RecordAudioFile1"));
    RecordAudioFile1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(RecordAudioFile1, &QAction::triggered, this, &TPaldMainForm::RecordAudioFile1Click);
    // The toolbar's Progress command, in the File menu too.
    file->addAction(Progress1);
    file->addSeparator();
    QAction *exit = file->addAction(tr("&Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &TPaldMainForm::Exit1Click);

    QAction *about = menuBar()->addAction(tr("About"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, &TPaldMainForm::About1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *font = PopupMenu1->addAction(tr("Select Font"));
    font->setObjectName(QStringLiteral("DecreadFontSize1"));
    connect(font, &QAction::triggered, this, &TPaldMainForm::DecreadFontSize1Click);
    PopupMenu1->addSeparator();
    SingleWordsOnly1 = PopupMenu1->addAction(tr("Single Words Only"));
    SingleWordsOnly1->setObjectName(QStringLiteral("SingleWordsOnly1"));
    SingleWordsOnly1->setCheckable(true);
    connect(SingleWordsOnly1, &QAction::triggered, this, &TPaldMainForm::SingleWordsOnly1Click);
    PopupMenu1->addSeparator();
    QAction *clear = PopupMenu1->addAction(tr("Clear "));
    clear->setObjectName(QStringLiteral("Clear1"));
    connect(clear, &QAction::triggered, this, &TPaldMainForm::Clear1Click);
    PopupMenu1->addSeparator();
    QAction *save = PopupMenu1->addAction(tr("Save To File"));
    save->setObjectName(QStringLiteral("SaveToFile1"));
    connect(save, &QAction::triggered, this, &TPaldMainForm::SaveToFile1Click);
    PopupMenu1->addSeparator();
    CheckCopy1 = PopupMenu1->addAction(tr("Check Copy"));
    CheckCopy1->setObjectName(QStringLiteral("CheckCopy1"));
    CheckCopy1->setEnabled(false);
    connect(CheckCopy1, &QAction::triggered, this, &TPaldMainForm::CheckCopyClick);
}
