/*
 * Builds the parts of a training session, wires them to one another and takes them down again, and
 * carries the small commands for speed, weighting, interfering stations and single characters.
 * Audio goes from the playback ring to the recorder, and each buffer the ring hands back enters
 * the engine through one callback. Trouble in the ring, the recorder or a station ends up in the
 * one signal problemOccurred. The lesson, the text feed and the stations share one random
 * generator, so an extra draw by one shifts what the others get. The master list has to be built
 * before the lesson that is chosen from it.
 */
#include "session/SessionEngine.h"

#include <vector>

#include <QMetaObject>

#include "audio/AudioBackend.h"
#include "audio/Clock.h"
#include "recording/Recorder.h"
#include "session/CharacterPlayer.h"
#include "session/EngineSettings.h"
#include "session/RigControl.h"
#include "signal/QrmRules.h"
#include "signal/TCWSender.h"

// The order of the steps matters, because the callbacks look up members such as m_lesson and
// m_recorder only when they are called. Each part must therefore exist before anything that can
// call into it starts working.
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

    // The dither callback reads m_controls at the moment of the call, so a changed control counts
    // from the next draw without rebuilding the feed.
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
    // The recorder is attached before the ring opens, and m_recorder already exists by then, so
    // the callback never meets a null pointer.
    m_ring->setRecorder(
        [this](const char *data, std::uint32_t bytes) { m_recorder->write(data, bytes); });
    // Opening comes after the problem callback is in place. A failure here finds m_constructed
    // still false, so it is queued and not emitted from inside the constructor.
    m_ring->open(m_options.callbackMode ? CompletionMode::Callback
                                        : CompletionMode::WindowMessages);

    for (auto &sender : m_senders) {
        // Both stations get the same m_stationPhases, so neither may outlive the engine's member.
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
    // From here on reportProblem emits directly instead of queueing.
    m_constructed = true;
}

SessionEngine::~SessionEngine()
{
    // The timer goes first, so no tick can reach a part that is already gone. The ring goes last,
    // while the recorder its callback uses is still there.
    m_timer.reset();
    m_player.reset();
    for (auto &sender : m_senders)
        sender.reset();
    m_ring.reset();
}

void SessionEngine::setRigControl(std::unique_ptr<RigControl> rig)
{
    // The previous object is destroyed by this assignment; null leaves the engine without rig
    // control.
    m_rig = std::move(rig);
}

TCWSender &SessionEngine::sender(int index)
{
    // Only 0 and 1 are valid. A negative index becomes a huge unsigned one, so at() throws for it
    // just as it does for 2.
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
    // The window must count as shown before the rebuild, since the rebuild ends in lessonChanged.
    m_lesson->setWindowShown();
    m_idle = true;
    rebuildCharacters();
}

void SessionEngine::rebuildCharacters()
{
    m_characters.buildCharacterList(m_useMfj, m_store);
    m_lesson->lessonChanged();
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

// --- Playing characters outside a session ---------------------------------------------

bool SessionEngine::playCharacters(const std::vector<int> &positions)
{
    // m_idle is false until firstShow, so nothing plays before the master list is built. The other
    // two tests keep out a countdown and a session still waiting for old buffers.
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

// --- QRM ---------------------------------------------------------------------------------

void SessionEngine::setQrm(bool checked)
{
    // The choice is kept even while Start is enabled; then ticking the box sets no station up
    // here.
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
    // The new state is stored before lessonChanged, so a slot reached through the lesson's
    // listeners already reads the new speed.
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
    // The second argument tells the switches whether a lesson set exists: with one the change
    // applies at once, without one it waits for the next session begin.
    m_switches.setWeighting(checked, m_lesson->activeLessonSet().exists());
}

void SessionEngine::setUpQrm()
{
    // Both stations take the timing style before setUp, so what it prepares is already keyed in
    // that style.
    for (auto &sender : m_senders)
        sender->setStandardTiming(m_controls.style.standard());
    QrmRules::setUp(*m_senders[0], *m_senders[1], m_controls.pitch, m_controls.speed.charSpeed,
                    [this] { return randomQrmText(); });
}

void SessionEngine::closeQrm()
{
    // The sender objects stay alive with their connections, so setUpQrm can use them again.
    for (auto &sender : m_senders)
        sender->Close();
}

void SessionEngine::senderMorseSent(TCWSender *sender)
{
    // A station that has finished its text gets a new random one, which keeps it sending. While
    // the session winds down or its begin is deferred it gets none.
    if (m_state == SessionState::Running && !m_deferredBegin && sender)
        sender->SetCodeString(randomQrmText());
}

QString SessionEngine::randomQrmText()
{
    // The text is drawn from the session's own generator, so a seeded session repeats its
    // interference too.
    const std::string text
        = m_characters.RandomCharacterText([this](std::int32_t n) { return m_random.below(n); });
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// --- Problems ----------------------------------------------------------------------------

void SessionEngine::reportProblem(const EngineProblem &problem)
{
    // The queued call below holds its own copy of the problem, as the caller's may be gone by
    // then. With the engine as its context, Qt drops the call if the engine is destroyed first.
    if (m_constructed) {
        emit problemOccurred(problem);
        return;
    }
    // Failures while the engine is being made reach the window once it has connected.
    QMetaObject::invokeMethod(
        this, [this, problem] { emit problemOccurred(problem); }, Qt::QueuedConnection);
}
