#include "app/TPaldMainForm.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextCursor>
#include <QTextEdit>

#include "app/AppTheme.h"
#include "app/DrillCommands.h"
#include "app/MainFormParts.h"
#include "app/RecognitionDrillWindow.h"
#include "app/SendWindow.h"
#include "app/SignalControlsPanel.h"
#include "app/StatusNotices.h"
#include "app/TrainerToolBar.h"
#include "app/TypedCopyBox.h"
#include "app/widgets/TConfigureForm.h"
#include "audio/AudioBackend.h"
#include "audio/AudioBackendFactory.h"
#include "audio/OutputDevices.h"
#include "audio/SoundDeviceList.h"
#include "audio/WaveOut.h"
#include "grading/LessonWeights.h"
#include "keying/MidiKeySource.h"
#include "material/MaterialLocator.h"
#include "recording/LameLibrary.h"
#include "session/EngineSettings.h"
#include "session/SerialRigControl.h"
#include "session/SessionEngine.h"
#include "settings/DeferredSettingWrites.h"
#include "settings/SettingsBinding.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/RadioGroup.h"
#include "signal/SynthesisStyle.h"

using namespace MainFormParts;

TPaldMainForm::TPaldMainForm(Options options, QWidget *parent)
    : QMainWindow(parent)
    , m_options(std::move(options))
{
    if (m_options.store) {
        m_store = m_options.store;
    } else {
        m_ownStore = std::make_unique<SettingsStore>();
        m_store = m_ownStore.get();
    }
    if (m_options.audio) {
        m_audio = m_options.audio;
    } else {
        m_soundDevice = m_store->read(Setting::SoundDevice);
        OpenedAudioBackend opened = openAudioBackend(m_soundDevice);
        m_ownAudio = std::move(opened.backend);
        m_audio = m_ownAudio.get();
        m_audioOpenError = opened.errorText;
        m_audioNotice = opened.notice;
    }
    const LameLibrary *lame = m_options.lame;
    if (!lame) {
        m_ownLame = std::make_unique<LameLibrary>();
        lame = m_ownLame.get();
    }
    m_locator = m_options.materialRoots.isEmpty()
        ? std::make_unique<MaterialLocator>()
        : std::make_unique<MaterialLocator>(m_options.materialRoots);

    SessionEngine::Options engineOptions;
    engineOptions.callbackMode = EngineSettings::fromStore(*m_store).callbackMode;
    engineOptions.lame = lame;
    m_engine = std::make_unique<SessionEngine>(*m_store, *m_audio, engineOptions);

    setObjectName(QStringLiteral("PaldMainForm"));
    setWindowTitle(tr(kCaption));
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    else
        setWindowIcon(
            themedIcon(QStringLiteral("audio-headphones"), QStyle::SP_MediaVolume, style()));
    setAcceptDrops(true);

    buildToolBar();
    buildMenus();
    buildCentralWidget();
    buildTrayIcon();
    m_practice = std::make_unique<PracticeCommands>(
        *m_engine, *m_store, *m_locator, m_wordSettings, *m_panel, *m_wordsMenu, *m_qsoMenu, *this,
        PracticeCommands::WindowHooks{
            [this](const QString &title, const QString &text) { showMessage(title, text); },
            [this](bool idle) {
                showPhase(idle ? EnginePhase::Idle : EnginePhase::Running);
            }});
    connectEngine();
    connectControls();

    resize(668, 535);
    updateMinimumSize();

    m_loadingSettings = true;
    loadSettings();
    m_loadingSettings = false;
    connectSettingWrites();

    m_configureForm = new TConfigureForm(*m_store, this);
    m_configureForm->setObjectName(QStringLiteral("ConfigureForm"));

    m_theme = std::make_unique<AppTheme>();
    m_theme->setChoice(m_store->read(Setting::Theme));
    if (!m_audioNotice.isEmpty())
        statusBar()->showMessage(m_audioNotice, kNoticeMs);

    if (!m_audioOpenError.isEmpty()) {
        // Shown once, after the window is up, so that the failure does not block creation.
        const QString text = m_audioOpenError;
        QMetaObject::invokeMethod(
            this, [this, text] { showMessage(WaveOut::openFailureTitle(), text); },
            Qt::QueuedConnection);
    }
}

TPaldMainForm::TPaldMainForm(QWidget *parent)
    : TPaldMainForm(Options{}, parent)
{ }

TPaldMainForm::~TPaldMainForm()
{
    // A window destroyed without its close sequence keeps its last changes all the same.
    if (m_settingWrites && !m_closed)
        m_settingWrites->flush();
    // The engine reports to widgets that are destroyed after it; it goes first, quietly.
    if (m_engine)
        m_engine->disconnect(this);
    // The sending practice keys on the engine and records through the grading commands.
    delete m_sendWindow;
    // The drill's window plays on the sound and writes to the record: it goes before both.
    delete m_recognitionWindow;
    // The grading commands' learning loop listens to the engine, so they go before it.
    m_drills.reset();
    m_grading.reset();
    m_practice.reset();
    m_engine.reset();
    m_audio->setUnderflowListener({});
    m_audio->setNoticeListener({});
}

void TPaldMainForm::buildCentralWidget()
{
    m_panel = new SignalControlsPanel(*m_engine, this);
    connect(m_panel, &SignalControlsPanel::copyMenuRequested, this,
            [this](const QPoint &globalPos) { m_copyMenu->popup(globalPos); });
    // The buttons of the client area run the toolbar's commands.
    using Button = SignalControlsPanel::LegacyButton;
    const std::pair<Button, TrainerCommand> buttons[] = {
        {Button::Start, TrainerCommand::Start},   {Button::Stop, TrainerCommand::Stop},
        {Button::Finish, TrainerCommand::Finish}, {Button::TextFile, TrainerCommand::TextFile},
        {Button::Words, TrainerCommand::Words},   {Button::Qsos, TrainerCommand::Qsos},
        {Button::Setup, TrainerCommand::Setup},
    };
    for (const auto &[button, command] : buttons) {
        connect(&m_panel->legacyButton(button), &QPushButton::clicked, this,
                [this, which = command] { runCommand(which); });
    }
    setCentralWidget(m_panel);

    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(true);
    m_statusPanel = new QLabel(status);
    m_statusPanel->setObjectName(QStringLiteral("StatusBar1Panel"));
    // The sent-character count shows in 12-point regular type.
    QFont statusFont = m_statusPanel->font();
    statusFont.setPointSize(12);
    statusFont.setBold(false);
    statusFont.setItalic(false);
    m_statusPanel->setFont(statusFont);
    status->addWidget(m_statusPanel, 1);
    // Shown only once the sound device has run dry, so that a user (and a bug report) can
    // tell a broken dash from a fault of the trainer's timing.
    auto *underflows = new QLabel(status);
    underflows->setObjectName(QStringLiteral("SoundUnderflowLabel"));
    underflows->setToolTip(tr("The sound device was not fed in time and played silence. A "
                              "busy machine causes this."));
    underflows->hide();
    status->addPermanentWidget(underflows);
    m_audio->setUnderflowListener([underflows](std::uint64_t count) {
        underflows->setText(tr("Sound ran dry: %1").arg(count));
        underflows->show();
    });
    // The sound device gone (sessions go on without sound) or back again.
    m_audio->setNoticeListener(
        [this](const QString &notice) { statusBar()->showMessage(notice, kNoticeMs); });
    m_notices = new StatusNotices(status);
    status->addPermanentWidget(m_notices);

    showPracticeCommands(false);
}

void TPaldMainForm::buildTrayIcon()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(windowIcon(), this);
    m_trayIcon->setObjectName(QStringLiteral("TrayIcon1"));
    m_trayIcon->setToolTip(tr(kCaption));
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    showFromTray();
            });
    m_trayIcon->show();
}

void TPaldMainForm::connectEngine()
{
    SessionEngine *engine = m_engine.get();
    connect(engine, &SessionEngine::clockTextChanged, m_panel, &SignalControlsPanel::setClockText);
    connect(engine, &SessionEngine::statusTextChanged, m_statusPanel, &QLabel::setText);
    connect(engine, &SessionEngine::phaseChanged, this, &TPaldMainForm::showPhase);
    connect(engine, &SessionEngine::focusCopyDisplay, m_panel, &SignalControlsPanel::focusCopy);
    connect(engine, &SessionEngine::problemOccurred, this, [this](const EngineProblem &problem) {
        const ProblemMessage message = problemMessage(problem);
        showMessage(message.title, message.text, message.critical);
    });
    // Queued: the close runs once the Finish command has returned.
    connect(engine, &SessionEngine::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
    connect(engine, &SessionEngine::practiceCommandsVisible, this,
            &TPaldMainForm::showPracticeCommands);
    connect(engine, &SessionEngine::characterListBuilt, this, &TPaldMainForm::takeCharacterList);
    connect(engine, &SessionEngine::sessionBegun, &m_panel->typedCopyBox(),
            &TypedCopyBox::sessionBegun);
    connect(engine, &SessionEngine::lessonSizeChanged, this, [this](int lessonSize) {
        if (m_configureForm)
            m_configureForm->UpdateCharacterBoxes(lessonSize);
    });
    m_grading = std::make_unique<GradingCommands>(
        *engine, *m_store, *m_panel, *m_notices,
        GradingCommands::Actions{*m_checkCopyAction, *m_checkCopyMenuAction, *m_recordAction},
        *this, m_options.progressRecordPath);
    m_drills = std::make_unique<DrillCommands>(
        *engine, *m_audio, *m_store, *m_locator,
        [this]() -> ProgressRecord & { return m_grading->progressRecord(); }, *this);
    // Stop also ends a character or an introduction playing between sessions.
    connect(engine, &SessionEngine::playingCharactersChanged, this,
            [this] { showPhase(m_shownPhase); });

    QTextEdit *copyArea = &m_panel->copyArea();
    connect(engine, &SessionEngine::copyTextReset, copyArea, [copyArea](const QString &text) {
        copyArea->setPlainText(text);
        copyArea->moveCursor(QTextCursor::End);
    });
    connect(engine, &SessionEngine::copyTextAppended, copyArea, [copyArea](const QString &text) {
        QTextCursor cursor = copyArea->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        copyArea->setTextCursor(cursor);
        copyArea->ensureCursorVisible();
    });
    connect(engine, &SessionEngine::trayHintChanged, this, [this](const QString &hint) {
        if (m_trayIcon)
            m_trayIcon->setToolTip(hint);
    });
}

void TPaldMainForm::loadSettings()
{
    SettingsStore &store = *m_store;
    SessionEngine &engine = *m_engine;

    // The engine took its state from the store when it was made (EngineSettings); the
    // controls show the same values, in the order of the table, and their handlers keep the
    // engine in step. The spinners clamp to their ranges.
    m_closeWrites = std::make_unique<SettingsBinding>(closeWriteTable());
    m_closeWrites->load(store);
    // "Port" is the engine's rig control.
    engine.setLessonWeightSource([this](const ActiveLessonSet &set) {
        return LessonWeights::fromRecord(set, m_grading->progressRecord());
    });
    m_wordSettings.wordFilter = store.read(Setting::WordFilter);
    m_wordSettings.maxWordLength = store.read(Setting::MaxWordLength);
    // "Common Word File" and "QSO File" are read from the store whenever they are used.

    engine.seedRandom(m_options.randomSeed);

    // The effective speed, applied once more as at every creation.
    chooseEffectiveSpeed(m_panel->effectiveSpeedItem());
    connect(m_panel, &SignalControlsPanel::displayDelayChosen, this,
            &TPaldMainForm::chooseDisplayDelay);

    // The rig-control port, opened once; a port that does not open is simply not used.
    engine.setRigControl(SerialRigControl::open(store));

    engine.resetDither();
    syncControls();

    // Attached only now, so that loading the stored size never rewrote the masks.
    connect(m_panel, &SignalControlsPanel::lessonSizeChanged, this,
            &TPaldMainForm::changeLessonSize);
}

void TPaldMainForm::runShowSteps()
{
    const bool first = !m_shownOnce;
    m_shownOnce = true;

    QFont font = m_panel->copyArea().font();
    font.setPointSize(std::max(1, m_store->read(Setting::FontSize)));
    font.setFamily(m_store->read(Setting::FontName));
    m_panel->copyArea().setFont(font);

    if (first) {
        // Sets the idle flag, builds the master list and the active lesson set. A stored
        // lesson size above the largest lesson is lowered here, but stays stored as it is
        // until the next write.
        m_loadingSettings = true;
        m_engine->firstShow();
        m_loadingSettings = false;
        syncControls();
    }
}

void TPaldMainForm::finishClose()
{
    m_closeWrites->writeAll(*m_store);
    m_store->sync();
    m_engine->setRigControl(nullptr);
    // A recording still armed stays as last written: nothing plays or finishes after this.
    m_engine->closeSoundDevice();
}

// What the engine reports.

void TPaldMainForm::showPhase(EnginePhase phase)
{
    const EnabledCommands enabled = enabledCommands(phase, m_engine->playingCharacters());
    for (QAction *action : m_practiceActions)
        action->setEnabled(enabled.start);
    using Button = SignalControlsPanel::LegacyButton;
    for (Button button : {Button::Start, Button::TextFile, Button::Words, Button::Qsos})
        m_panel->legacyButton(button).setEnabled(enabled.start);
    m_stopAction->setEnabled(enabled.stop);
    m_panel->legacyButton(Button::Stop).setEnabled(enabled.stop);
    m_panel->setLessonSizeEnabled(enabled.start);
    m_shownPhase = phase;
    if (m_grading)
        m_grading->setIdle(enabled.start);
}

void TPaldMainForm::showPracticeCommands(bool visible)
{
    for (QAction *action : m_materialActions)
        action->setVisible(visible);
    // "Play Text File" follows the toolbar's material buttons; "Common Words" and "Sample QSO"
    // never show.
    m_panel->legacyButton(SignalControlsPanel::LegacyButton::TextFile).setVisible(visible);
}

void TPaldMainForm::takeCharacterList(int maxLessonSize)
{
    m_panel->setLargestLessonSize(maxLessonSize);
    m_engine->setLessonSize(m_panel->lessonSize());
    if (m_configureForm)
        m_configureForm->SetCharacterCaptions(m_engine->characterList());
}

void TPaldMainForm::showMessage(const QString &title, const QString &text, bool critical)
{
    if (m_options.messageHandler) {
        m_options.messageHandler(title, text);
        return;
    }
    // A recording or sound buffer that cannot be had is an error; the rest are warnings.
    if (critical)
        QMessageBox::critical(this, title, text);
    else
        QMessageBox::warning(this, title, text);
}

// Commands.

void TPaldMainForm::showSetup()
{
    m_engine->stop();
    m_configureForm->setLessonSize(m_panel->lessonSize());
    m_configureForm->setCommonWordsTabVisible(m_textFileAction->isVisible());
    if (m_audio->kind() == AudioBackendKind::PortAudio) {
        m_configureForm->setSoundDevices(OutputDevices::names());
        m_configureForm->setSoundInputDevices(
            SoundDeviceList::names(SoundDeviceList::Direction::Input, nullptr));
    }
    m_configureForm->setMidiPorts(MidiKeySource::inputPorts());
    m_configureForm->exec();

    m_theme->setChoice(m_store->read(Setting::Theme));
    applySoundDevice();
    if (m_sendWindow)
        m_sendWindow->takeStoredKeying();

    m_wordSettings.wordFilter = static_cast<std::int32_t>(m_configureForm->wordFilter());
    m_wordSettings.maxWordLength = m_configureForm->maxWordLength();
    // The timing takes effect from the next character; the effective-speed items then show
    // the speeds it gives.
    m_engine->applySetup(SessionEngine::Setup{
        m_configureForm->useMfj(), m_configureForm->favourRecent(), m_configureForm->favourWeak(),
        m_configureForm->sessionLength(), SynthesisStyle::fromSettings(*m_store)});
    if (m_engine->speed().charSpeedIndex >= 0)
        labelEffectiveItems();
}

void TPaldMainForm::applySoundDevice()
{
    const QString wanted = m_store->read(Setting::SoundDevice);
    if (wanted == m_soundDevice)
        return;
    m_soundDevice = wanted;
    QString notice;
    QString error;
    if (!m_audio->switchDevice(wanted, &notice, &error))
        showMessage(WaveOut::openFailureTitle(), error);
    else if (!notice.isEmpty())
        statusBar()->showMessage(notice, kNoticeMs);
}

void TPaldMainForm::exitProgram()
{
    close();
}

void TPaldMainForm::showAbout()
{
    if (m_aboutHandler)
        m_aboutHandler();
    emit aboutRequested();
}
