#include "session/SessionEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QMetaMethod>
#include <QMetaObject>

#include "audio/AudioBackend.h"
#include "audio/Clock.h"
#include "audio/PcmFormat.h"
#include "recording/Recorder.h"
#include "session/CharacterPlayer.h"
#include "session/EngineSettings.h"
#include "session/LessonMasks.h"
#include "session/RigControl.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "signal/CharacterSynthesis.h"
#include "signal/QrmRules.h"
#include "signal/SignalConditions.h"
#include "signal/TCWSender.h"
#include "util/RandomGenerator.h"

namespace {

constexpr int kTicksPerSecond = 20;

// Milliseconds past the whole second of a time of day in seconds, 0..999.
int msIntoSecond(double timeOfDaySeconds)
{
    const auto ms = static_cast<std::int64_t>(std::llround(timeOfDaySeconds * 1000.0));
    return static_cast<int>(((ms % 1000) + 1000) % 1000);
}

// The characters of a played buffer's text as Check Copy counts the sent ones: word gaps
// (blanks and control bytes) and the run-together marker are none.
int countedCharacters(const QByteArray &text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) > ' ' && c != '^';
    }));
}

} // namespace

SessionEngine::SessionEngine(SettingsStore &store, AudioBackend &audio, Options options,
                             QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_audio(audio)
    , m_options(options)
{
    const EngineSettings settings = EngineSettings::fromStore(store);
    m_controls = settings.controls;
    m_sessionMinutes = settings.sessionMinutes;
    m_useMfj = settings.useMfj;
    m_copy.setDisplayDelay(settings.displayDelayItem);
    m_copy.setSingleWordsOnly(settings.singleWordsOnly);
    // Its updates take the route of the requests that make them.
    m_copy.setPostFunction([this](QObject *context, std::function<void()> call) {
        m_audio.postCall(context, std::move(call));
    });

    // The window shows the copy display's text through the engine's own signals.
    connect(&m_copy, &CopyDisplay::textReset, this, &SessionEngine::copyTextReset);
    connect(&m_copy, &CopyDisplay::textAppended, this, &SessionEngine::copyTextAppended);
    connect(&m_copy, &CopyDisplay::trayHintChanged, this, &SessionEngine::trayHintChanged);

    m_lesson = std::make_unique<LessonSelection>(m_characters, m_store, m_random);
    m_lesson->setLessonSize(settings.lessonSize);
    m_lesson->setFavourRecent(settings.favourRecent);
    m_lesson->setFavourWeak(settings.favourWeak);
    m_lesson->setListeners({
        [this](int lessonSize) { emit lessonSizeChanged(lessonSize); },
        [this](bool visible) { emit practiceCommandsVisible(visible); },
    });
    m_characters.setBuiltListener(
        [this](const CharacterList &list) { emit characterListBuilt(list.maxLessonSize()); });

    m_feed = std::make_unique<TextFeed>(m_characters, m_copy, m_random,
                                        [this] { m_lesson->drawDither(m_controls); });
    // Recording failures arise while a buffer is handed over (or the session winds down);
    // the message box is opened once that has returned, so its event loop never runs
    // inside the hand-off. Only an MP3 recording that cannot go on at all is critical.
    m_recorder = std::make_unique<Recorder>(m_options.lame, [this](const RecordingError &error) {
        EngineProblem problem;
        problem.kind = error.critical ? EngineProblem::Kind::RecordingStopped
                                      : EngineProblem::Kind::RecordingFile;
        problem.detail = error.text;
        QMetaObject::invokeMethod(
            this, [this, problem] { emit problemOccurred(problem); }, Qt::QueuedConnection);
    });

    m_ring = std::make_unique<PlaybackRing>(
        m_audio,
        [this](const std::optional<PlaybackRing::ReturnedBuffer> &returned) {
            onBufferReturned(returned);
        },
        [this](PlaybackRing::Problem problem, const QString &deviceText) {
            reportProblem(ringProblem(problem, deviceText));
        });
    m_ring->setRecorder(
        [this](const char *data, std::uint32_t bytes) { m_recorder->write(data, bytes); });
    m_ring->open(m_options.callbackMode ? CompletionMode::Callback
                                        : CompletionMode::WindowMessages);

    for (auto &sender : m_senders) {
        sender = std::make_unique<TCWSender>(m_audio, m_random, m_stationPhases);
        QrmRules::placeSender(*sender, m_options.callbackMode);
        connect(sender.get(), &TCWSender::MorseSent, this, &SessionEngine::senderMorseSent);
        connect(sender.get(), &TCWSender::messageBox, this,
                [this](const QString &title, const QString &text, bool critical) {
                    reportProblem(EngineProblem{.kind = EngineProblem::Kind::InterferingStation,
                                                .detail = text,
                                                .title = title,
                                                .critical = critical});
                });
    }

    m_timer = m_audio.clock().createTimer(Clock::kSessionTickMs, [this] { onTick(); });
    m_player = std::make_unique<CharacterPlayer>(m_audio);
    connect(m_player.get(), &CharacterPlayer::playingChanged, this,
            &SessionEngine::playingCharactersChanged);
    m_constructed = true;
}

SessionEngine::~SessionEngine()
{
    m_timer.reset();
    m_player.reset();
    for (auto &sender : m_senders)
        sender.reset();
    m_ring.reset();
}

void SessionEngine::setRigControl(std::unique_ptr<RigControl> rig)
{
    m_rig = std::move(rig);
}

TCWSender &SessionEngine::sender(int index)
{
    return *m_senders.at(static_cast<std::size_t>(index));
}

int SessionEngine::nextHeader() const
{
    return m_ring->nextHeader();
}

int SessionEngine::buffersInFlight() const
{
    return m_ring->buffersInFlight();
}

void SessionEngine::firstShow()
{
    m_lesson->setWindowShown();
    m_idle = true;
    rebuildCharacters();
}

void SessionEngine::rebuildCharacters()
{
    m_characters.buildCharacterList(m_useMfj, m_store);
    m_lesson->lessonChanged();
}

// --- Commands ----------------------------------------------------------------------------

void SessionEngine::start()
{
    startPractice(PracticeStart::randomGroups());
}

bool SessionEngine::startPractice(const PracticeStart &start)
{
    const PracticeKind &kind = practiceKind(start.kind);
    switch (kind.feed) {
    case FeedMode::RandomGroups:
        return startRandomGroups();
    case FeedMode::RandomEntries:
        return startRandomEntrySession(
            kind, start.entries,
            start.wordsFlag.value_or(kind.material == MaterialSource::WordList),
            start.qsoFlag.value_or(kind.endsAfterOneEntry));
    case FeedMode::Sequential:
        return startTextFileSession(kind, start.entries);
    }
    return false;
}

bool SessionEngine::startRandomGroups()
{
    m_player->stop();
    const int pause = m_store.read(Setting::Pause);
    m_feed->clearRandomEntryMode();
    if (pause <= 0) {
        m_randomGroupMode = true;
        if (!beginSession())
            return false;
    } else {
        m_tickCounter = 1;
        m_countdown = pause;
        emit clockTextChanged(QString::asprintf("%d", m_countdown));
    }
    showSessionControls();
    m_timer->start();
    emit focusCopyDisplay();
    return true;
}

void SessionEngine::stop()
{
    m_player->stop();
    m_stopCommanded = true;
    windDownOrRestore();
}

void SessionEngine::windDownOrRestore()
{
    if (m_controls.qrm)
        closeQrm();
    if (m_state == SessionState::Running && m_countdown == 0 && !m_deferredBegin) {
        // The buffers in flight play out; the end-of-session steps restore the window.
        m_state = SessionState::Finishing;
        followSessionPhase();
        return;
    }
    // A countdown, a session already winding down, or a session waiting for the last one's
    // buffers: the window is idle again at once. Buffers still in flight drain on their own.
    m_deferredBegin = false;
    m_idle = true;
    m_countdown = 0;
    restoreIdleControls();
}

void SessionEngine::finish()
{
    if (m_deferredBegin) {
        // A begin still waiting for the last session's buffers would otherwise run behind
        // the idle controls.
        m_deferredBegin = false;
        m_idle = true;
    }
    restoreIdleControls();
    emit closeRequested();
}

bool SessionEngine::mayClose()
{
    if (m_idle)
        return true;
    stop();
    return false;
}

void SessionEngine::remoteStart()
{
    if (startEnabled())
        start();
}

void SessionEngine::remoteStop()
{
    stop();
}

bool SessionEngine::beginSession()
{
    // Checked before anything changes, so that a session that cannot begin leaves the
    // window exactly as it was (and still free to close).
    if (!m_lesson->activeLessonSet().hasCharacters())
        return false;
    if (m_ring->outstandingRequests() > 0) {
        // Buffers of the last session are still coming back. The new session begins once
        // they are all back, so the ring never holds more than two sessions' worth in
        // flight and the old session's end does not run inside the new one.
        m_deferredBegin = true;
        m_idle = false;
        if (m_state == SessionState::Running)
            m_state = SessionState::Finishing;
        followSessionPhase();
        return true;
    }
    beginNow();
    return true;
}

void SessionEngine::beginNow()
{
    m_deferredBegin = false;
    if (!m_endStepsRan)
        windDownUnfinishedSession();

    m_player->stop();
    m_stopCommanded = false;
    m_startMs = m_audio.clock().elapsedMs();
    m_soundEnds.clear();
    // The sound ends are kept only for a copy typed while listening.
    m_keepSoundEnds = m_store.read(Setting::TypeWhileListening) != 0 && takesTypedCopy();
    m_startMsIntoSecond = msIntoSecond(m_audio.clock().timeOfDaySeconds());
    m_idle = false;
    m_feed->clearRunTogether();
    m_switches.handOverAtSessionBegin(m_controls);
    m_timeline.reset();
    if (m_controls.style.standard())
        m_noise.reseed(static_cast<std::uint64_t>(m_random.below(0x7fffffff)));
    // The receiver noise of the standard sound peaks higher than the classic noise, and with
    // a strong signal and the interfering stations their sum would leave the synthesis range.
    m_audio.setMixInSynthesisRange(m_controls.style.standard());
    m_lesson->buildActiveLessonSet();
    m_sentCounter = -2;
    m_charactersSent = 0;
    emit statusTextChanged(QString());
    m_lesson->startRandomGroups();
    m_copy.beginSession(m_randomGroupMode ? SessionKind::RandomGroups : m_feed->sessionKind());
    m_state = SessionState::Running;
    m_tickCounter = 1;
    emit clockTextChanged(QStringLiteral("00:00"));
    m_endStepsRan = false;
    if (m_rig)
        m_rig->raiseLines();
    m_ring->prime();
    if (m_controls.qrm)
        setUpQrm();
    followSessionPhase();
    emit sessionBegun();
}

void SessionEngine::closeSoundDevice()
{
    // Nothing is heard after the close; a device still running would make every voice's
    // reset wait for its next callback.
    m_audio.stopNow();
    m_ring->close();
}

std::int64_t SessionEngine::soundClockMs() const
{
    return m_audio.clock().elapsedMs();
}

Clock &SessionEngine::soundClock() const
{
    return m_audio.clock();
}

// --- Practice sessions -------------------------------------------------------------------

void SessionEngine::enableEveryLessonCharacter()
{
    LessonMasks::enablingFirst(m_lesson->lessonSize()).write(m_store);
    m_lesson->lessonChanged();
}

void SessionEngine::enableWholeLessonFor(const PracticeKind &kind)
{
    if (kind.wholeLesson && m_lesson->activeLessonSet().size() != m_characters.size())
        enableEveryLessonCharacter();
}

bool SessionEngine::startRandomEntrySession(const PracticeKind &kind, QList<QByteArray> entries,
                                            bool wordsFlag, bool qsoFlag)
{
    if (entries.isEmpty())
        return false;
    enableWholeLessonFor(kind);
    showSessionControls();
    m_tickCounter = 1;
    m_timer->start();
    m_copy.clear();
    m_randomGroupMode = false;
    m_feed->startRandomEntries(std::move(entries), wordsFlag, qsoFlag);
    const bool begun = beginSession();
    if (!begun)
        restoreIdleControls();
    emit focusCopyDisplay();
    return begun;
}

bool SessionEngine::startTextFileSession(const PracticeKind &kind, QList<QByteArray> lines)
{
    m_randomGroupMode = false;
    showSessionControls();
    m_tickCounter = 1;
    m_timer->start();
    m_feed->startSequential(std::move(lines));
    m_copy.clear();
    enableWholeLessonFor(kind);
    const bool begun = beginSession();
    if (!begun)
        restoreIdleControls();
    emit focusCopyDisplay();
    return begun;
}

void SessionEngine::changeLessonSize(int lessonSize)
{
    m_lesson->changeLessonSize(lessonSize);
}

// --- The next-character request ----------------------------------------------------------

void SessionEngine::onBufferReturned(const std::optional<PlaybackRing::ReturnedBuffer> &returned)
{
    m_effectiveMode = m_store.read(Setting::EffectiveMode);
    if (!m_lesson->activeLessonSet().exists())
        return;

    m_sentCounter += 1;
    if (returned)
        m_charactersSent += countedCharacters(returned->text);
    // The characters played so far, as Check Copy will count them; the word gaps are not.
    // Formatted only for someone who shows it (not for a render).
    if (isSignalConnected(QMetaMethod::fromSignal(&SessionEngine::statusTextChanged)))
        emit statusTextChanged(
            m_charactersSent > 0 ? tr("  %1 characters sent").arg(m_charactersSent) : QString());

    std::optional<QByteArray> text;
    if (returned) {
        text = returned->text;
        // The buffer comes back when its sound has played: the end of that character.
        if (m_keepSoundEnds)
            m_soundEnds.push_back(SoundEnd{returned->text, m_audio.clock().elapsedMs()});
    }

    switch (m_state) {
    case SessionState::Running:
        if (m_randomGroupMode) {
            m_feed->clearRunTogether();
            m_copy.takeReturnedText(text, m_state);
            renderAndQueue(m_lesson->nextGroupCharacter(m_controls));
        } else {
            const bool lengthReached = elapsedSeconds() >= 60 * m_sessionMinutes;
            const std::optional<int> position
                = m_feed->nextTextCharacter(text, m_state, lengthReached);
            if (position)
                renderAndQueue(*position);
        }
        break;
    case SessionState::Finishing:
        m_copy.takeReturnedText(text, m_state);
        m_state = SessionState::Finished;
        break;
    case SessionState::Finished:
        endOfSession(text);
        break;
    }

    if (m_deferredBegin && m_ring->outstandingRequests() == 0)
        beginNow();
    followSessionPhase();
}

void SessionEngine::renderAndQueue(int position)
{
    const ActiveLessonSet &set = m_lesson->activeLessonSet();
    if (position < 0 || position >= set.size())
        return;
    const MorseCharacter &record = set.at(position);
    const int masterPosition = set.masterPosition(position);

    int &runTogether = m_feed->runTogetherCounter();
    const bool joined = runTogether != 0;
    QByteArray text = QByteArray::fromStdString(record.display);
    if (runTogether == 1)
        text.prepend('^');
    if (runTogether != 0)
        runTogether += 1;

    const auto render = [&](char *block, std::uint32_t capacity) -> std::uint32_t {
        return renderCharacter(record, masterPosition, joined, block, capacity);
    };
    m_ring->renderAndQueue(render, text);
}

std::uint32_t SessionEngine::renderCharacter(const MorseCharacter &record, int masterPosition,
                                             bool joined, char *block, std::uint32_t capacity)
{
    const CharacterSignal signal
        = characterSignal(masterPosition, m_controls, m_phases, m_lesson->dither(),
                          m_randomGroupMode, m_effectiveMode);
    m_switches.handOverForCharacter(m_controls);
    // The style may change between sessions (and between two characters of a test).
    if (!m_synthesis || m_synthesisStyle != m_controls.style) {
        m_synthesis = CharacterSynthesis::practice(m_controls.style);
        m_synthesisStyle = m_controls.style;
    }
    CharacterParameters parameters;
    parameters.wpm = signal.wpm;
    // Farnsworth spacing everywhere in Standard timing: the effective speed stretches the
    // gaps between characters and between words alike, in groups and in every text mode.
    parameters.effectiveWpm = characterEffectiveSpeed(m_controls, signal.wpm);
    parameters.pitch = signal.pitch;
    parameters.spacing = signal.spacing;
    parameters.level = signal.level;
    parameters.noiseAmplitude = signal.noiseAmplitude;
    parameters.effects = m_switches.effects();
    SynthesisStream stream{&m_random, &m_timeline, &m_noise, nullptr};
    return m_synthesis->write(record.code, parameters, joined, stream, block, capacity);
}

void SessionEngine::endOfSession(const std::optional<QByteArray> &returnedText)
{
    m_copy.revealCopy(returnedText);
    // A new session already under way (its countdown, or its begin waiting for these very
    // buffers) keeps its controls and its timer.
    const bool keepControls = newStartPending();
    if (!keepControls)
        restoreIdleControls();
    if (m_recorder->isArmed())
        m_recorder->finish(m_copy.text());
    if (m_rig)
        m_rig->dropLines();
    closeQrm();
    if (!keepControls)
        m_idle = true;
    m_endStepsRan = true;
    m_endedByItself = !m_stopCommanded;
    m_playedSeconds = std::max(0, elapsedSeconds());
    emit sessionEnded();
}

void SessionEngine::windDownUnfinishedSession()
{
    // The last session's end never came back (its buffers were lost); its recording and
    // lines are finished here so that they do not run into the new session.
    m_copy.revealCopy(std::nullopt);
    if (m_recorder->isArmed())
        m_recorder->finish(m_copy.text());
    if (m_rig)
        m_rig->dropLines();
    closeQrm();
    m_endStepsRan = true;
}

// --- Playing characters outside a session ---------------------------------------------

bool SessionEngine::playCharacters(const std::vector<int> &positions)
{
    if (!m_idle || !startEnabled() || m_deferredBegin)
        return false;
    return m_player->play(m_characters, positions, m_controls.speed.charSpeed, m_controls.pitch,
                          m_controls.speed.spacing);
}

void SessionEngine::stopPlayingCharacters()
{
    m_player->stop();
}

bool SessionEngine::playingCharacters() const
{
    return m_player->isPlaying();
}

// --- The timer ---------------------------------------------------------------------------

void SessionEngine::onTick()
{
    m_phases.advanceOneTick();
    if (m_tickCounter % kTicksPerSecond == 0) {
        if (m_countdown > 0) {
            m_countdown -= 1;
            if (m_countdown == 0) {
                m_tickCounter = 0;
                m_randomGroupMode = true;
                if (!beginSession()) {
                    // Nothing to send: back to the idle window, whatever state the last
                    // session left behind.
                    if (m_controls.qrm)
                        closeQrm();
                    m_idle = true;
                    restoreIdleControls();
                }
            } else {
                emit clockTextChanged(QString::asprintf("%d", m_countdown));
            }
        } else if (!m_deferredBegin) {
            const int elapsed = elapsedSeconds();
            emit clockTextChanged(QString::asprintf("%02d:%02d", elapsed / 60, elapsed % 60));
            if (m_randomGroupMode && elapsed >= 60 * m_sessionMinutes) {
                // The session's own end, not the learner's Stop.
                windDownOrRestore();
                m_timer->stop();
            }
        }
    }
    m_tickCounter += 1;
    followSessionPhase();
}

int SessionEngine::elapsedSeconds() const
{
    // Whole seconds of the time of day gone by since the begin: the clock turns over when the
    // time of day reaches its next whole second, not a whole second after the begin (which
    // after a countdown falls just after a tick and would hold every update back by almost a
    // second). The time of day is carried on from the begin by the monotonic clock, so a
    // session across midnight keeps its clock and its length.
    return static_cast<int>((m_startMsIntoSecond + m_audio.clock().elapsedMs() - m_startMs) / 1000);
}

// --- QRM ---------------------------------------------------------------------------------

void SessionEngine::setQrm(bool checked)
{
    m_controls.qrm = checked;
    if (!checked) {
        closeQrm();
        return;
    }
    if (!startEnabled())
        setUpQrm();
}

SpeedState SessionEngine::chooseCharacterSpeed(int index)
{
    const CharacterSpeedChange change
        = changeCharacterSpeed(m_controls.speed, index, m_lesson->windowShown());
    m_controls.speed = change.state;
    if (change.runModeChange)
        m_lesson->lessonChanged();
    return change.state;
}

SpeedState SessionEngine::chooseEffectiveSpeed(int index)
{
    const EffectiveSpeedChange change
        = changeEffectiveSpeed(m_controls.speed, index, m_lesson->windowShown());
    m_controls.speed = change.state;
    if (change.runModeChange)
        m_lesson->lessonChanged();
    return change.state;
}

void SessionEngine::setWeighting(bool checked)
{
    m_controls.variableWeight = checked;
    m_switches.setWeighting(checked, m_lesson->activeLessonSet().exists());
}

void SessionEngine::setUpQrm()
{
    for (auto &sender : m_senders)
        sender->setStandardTiming(m_controls.style.standard());
    QrmRules::setUp(*m_senders[0], *m_senders[1], m_controls.pitch, m_controls.speed.charSpeed,
                    [this] { return randomQrmText(); });
}

void SessionEngine::closeQrm()
{
    for (auto &sender : m_senders)
        sender->Close();
}

void SessionEngine::senderMorseSent(TCWSender *sender)
{
    if (m_state == SessionState::Running && !m_deferredBegin && sender)
        sender->SetCodeString(randomQrmText());
}

QString SessionEngine::randomQrmText()
{
    const std::string text
        = m_characters.RandomCharacterText([this](std::int32_t n) { return m_random.below(n); });
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// --- What the window shows ---------------------------------------------------------------

bool SessionEngine::newStartPending() const
{
    return m_countdown > 0 || m_deferredBegin;
}

void SessionEngine::restoreIdleControls()
{
    m_timer->stop();
    setPhase(EnginePhase::Idle);
}

void SessionEngine::showSessionControls()
{
    setPhase(sessionPhase());
}

void SessionEngine::setPhase(EnginePhase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    emit phaseChanged(phase);
}

void SessionEngine::followSessionPhase()
{
    if (m_phase != EnginePhase::Idle)
        setPhase(sessionPhase());
}

EnginePhase SessionEngine::sessionPhase() const
{
    if (m_countdown > 0)
        return EnginePhase::Countdown;
    if (m_deferredBegin)
        return EnginePhase::WaitingForLastSession;
    return m_state == SessionState::Running ? EnginePhase::Running : EnginePhase::Finishing;
}

void SessionEngine::reportProblem(const EngineProblem &problem)
{
    if (m_constructed) {
        emit problemOccurred(problem);
        return;
    }
    // Failures while the engine is being made reach the window once it has connected.
    QMetaObject::invokeMethod(
        this, [this, problem] { emit problemOccurred(problem); }, Qt::QueuedConnection);
}
