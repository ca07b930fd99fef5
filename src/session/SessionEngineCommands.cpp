/*
 * Passes settings and requests from outside to the engine's lesson, copy, recorder and random
 * generator, and keeps a few values in the engine itself. The signal controls and session length
 * stored here are read again for later characters and clock ticks, so a change also reaches a
 * session already running.
 */
#include "session/SessionEngine.h"

#include <utility>

#include "recording/Recorder.h"

// The narrow commands through which the window changes the engine.

void SessionEngine::setSignalControls(const SignalControls &controls)
{
    // Saved before the assignment overwrites them: the caller's speed and style are dropped, and a
    // new style comes in through applySetup.
    const SpeedState speed = m_controls.speed;
    const SynthesisStyle style = m_controls.style;
    m_controls = controls;
    m_controls.speed = speed;
    m_controls.style = style;
}

void SessionEngine::applySetup(const Setup &setup)
{
    m_useMfj = setup.useMfj;
    m_lesson->setFavourRecent(setup.favourRecent);
    m_lesson->setFavourWeak(setup.favourWeak);
    // Compared as 60 times this value with the elapsed seconds, so 5 ends a session from second
    // 300 on.
    m_sessionMinutes = setup.sessionMinutes;
    m_controls.style = setup.style;
    rebuildCharacters();
}

void SessionEngine::setLessonSize(int lessonSize)
{
    m_lesson->setLessonSize(lessonSize);
}

bool SessionEngine::lessonHoldsEveryCharacter() const
{
    const int max = m_characters.maxLessonSize();
    // Without the first test, an empty character list with lesson size 0 would count as complete.
    return max > 0 && m_lesson->lessonSize() == max;
}

void SessionEngine::setLessonWeightSource(
    std::function<std::vector<int>(const ActiveLessonSet &)> source)
{
    m_lesson->setWeightSource(std::move(source));
}

void SessionEngine::setLessonBuiltListener(std::function<void()> listener)
{
    m_lesson->setBuiltListener(std::move(listener));
}

void SessionEngine::seedRandom(std::optional<std::uint32_t> seed)
{
    m_random.seed(seed);
}

// Shares its generator with the synthesis, so an extra draw shifts the later ones under a fixed
// seed.
std::int32_t SessionEngine::drawBelow(std::int32_t n)
{
    return m_random.below(n);
}

void SessionEngine::resetDither()
{
    m_lesson->resetDither();
}

bool SessionEngine::saveCopy(const QString &path, QString *error)
{
    return m_copy.saveToFile(path, error);
}

bool SessionEngine::toggleSingleWordsOnly()
{
    return m_copy.toggleSingleWordsOnly();
}

void SessionEngine::clearCopy()
{
    m_copy.clear();
}

void SessionEngine::setDisplayDelay(int item)
{
    m_copy.setDisplayDelay(item);
}

bool SessionEngine::mp3Offered() const
{
    return m_recorder->mp3Offered();
}

RecordingNames SessionEngine::armRecording(const QString &chosenName, RecordingType type,
                                           int mp3BitRateIndex)
{
    return m_recorder->arm(chosenName, type, mp3BitRateIndex);
}

bool SessionEngine::recordingArmed() const
{
    return m_recorder->isArmed();
}

// Both flags are needed: a text-file start leaves the words flag of an earlier word session set
// and clears only randomEntry. beginNow reads the answer, so mode and flags must be set first.
bool SessionEngine::takesTypedCopy() const
{
    // A learner types a copy while listening only to random groups and to words; nothing
    // would pair the keystrokes with the sound of a QSO or a text.
    return m_randomGroupMode || (m_feed->flags().randomEntry && m_feed->flags().words);
}
