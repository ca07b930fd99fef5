#include "session/SessionEngine.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "audio/AudioBackend.h"
#include "audio/Clock.h"
#include "recording/Recorder.h"
#include "session/CharacterPlayer.h"
#include "session/LessonMasks.h"
#include "session/RigControl.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

// The phases of a session: the start commands, the countdown and the clock, the begin,
// the stop and the end, and the controls the window shows for each.

namespace {

constexpr int kTicksPerSecond = 20;

// Milliseconds past the whole second of a time of day in seconds, 0..999.
int msIntoSecond(double timeOfDaySeconds)
{
    const auto ms = static_cast<std::int64_t>(std::llround(timeOfDaySeconds * 1000.0));
    return static_cast<int>(((ms % 1000) + 1000) % 1000);
}

} // namespace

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
    m_wordSent.clear();
    m_heldEnd.reset();
    // The sound ends are kept only for a copy typed while listening.
    m_typedCopyThisSession = m_store.read(Setting::TypeWhileListening) != 0 && takesTypedCopy();
    m_keepSoundEnds = m_typedCopyThisSession || std::exchange(m_soundEndsAsked, false);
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

// --- The end of a session ----------------------------------------------------------------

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
