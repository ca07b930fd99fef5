/*
 * Keeps the lesson's active set and its weights in step with the stored masks, and produces the
 * endless stream of random groups from them. A size change writes the masks, then lessonChanged()
 * rebuilds the set from the store and informs the windows. During a session startRandomGroups()
 * sets the first group's length, and each nextGroupCharacter() call counts it down, picks a
 * position and draws the dither.
 */
#include "session/LessonSelection.h"

#include <algorithm>

#include "morse/CharacterList.h"
#include "session/LessonMasks.h"
#include "settings/SettingsStore.h"
#include "signal/SignalControls.h"
#include "util/RandomGenerator.h"

LessonSelection::LessonSelection(const CharacterList &list, SettingsStore &store,
                                 RandomGenerator &random)
    : m_list(list)
    , m_store(store)
    , m_random(random)
    , m_favourRecent(store.read(Setting::FavourRecent) != 0)
{ }

void LessonSelection::buildActiveLessonSet()
{
    m_set.buildActiveLessonSet(m_list, m_lessonSize, m_store);
    m_weights.clear();
    if (m_favourWeak && m_weightSource) {
        m_weights = m_weightSource(m_set);
        // Weights are matched to entries by index, so a vector of another length is dropped and
        // the draw falls back to the unweighted one.
        if (m_weights.size() != static_cast<std::size_t>(m_set.size()))
            m_weights.clear();
        // A negative weight would upset the running subtraction in weightedPosition().
        for (std::size_t i = 1; i < m_weights.size(); ++i)
            m_weights[i] = std::max(m_weights[i], 0);
    }
    if (m_builtListener)
        m_builtListener();
}

void LessonSelection::changeLessonSize(int n)
{
    m_lessonSize = n;
    // The masks must be stored first, because the rebuild reads them from the store.
    LessonMasks::enablingFirst(n).write(m_store);
    lessonChanged();
}

void LessonSelection::lessonChanged()
{
    if (!m_windowShown)
        return;
    if (m_listeners.updateCharacterBoxes)
        m_listeners.updateCharacterBoxes(m_lessonSize);
    buildActiveLessonSet();
    if (m_listeners.showPracticeCommands)
        m_listeners.showPracticeCommands(practiceCommandsVisible());
}

bool LessonSelection::practiceCommandsVisible() const
{
    return m_lessonSize == m_list.maxLessonSize();
}

void LessonSelection::startRandomGroups()
{
    m_groupCounter = m_random.below(8) + 1;
}

int LessonSelection::nextGroupCharacter(const SignalControls &controls)
{
    // The test uses the count before the decrement: a counter of 3 yields three characters, and
    // the fourth call gives the word gap and starts a new count.
    const int g = m_groupCounter;
    --m_groupCounter;
    int position = 0;
    if (g == 0) {
        m_groupCounter = m_random.below(8) + 1;
    } else if (const int s = m_set.size(); s >= 2) {
        // Without a character to draw the session start refuses the set; should a request
        // come anyway it gets a word gap rather than a position outside the set.
        int total = 0;
        if (m_favourWeak && m_weights.size() == static_cast<std::size_t>(s)) {
            for (int i = 1; i < s; ++i)
                total += m_weights[static_cast<std::size_t>(i)];
        }
        if (total > 0) {
            // One draw of the shared generator over the summed weights.
            position = weightedPosition(total);
        } else {
            const int r = m_random.below(s - 1) + 1;
            // With six entries and r = 2 this gives position 5 or 4, so the last entry, within
            // reach of every r, comes up most often.
            position = m_favourRecent ? s - 1 - m_random.below(r) : r;
        }
    }
    drawDither(controls);
    return position;
}

int LessonSelection::weightedPosition(int total) const
{
    int x = m_random.below(total);
    // With weights 2, 0 and 3 for entries 1 to 3, x of 0 or 1 picks entry 1 and 2 to 4 picks entry
    // 3; a zero weight is never picked.
    for (std::size_t i = 1; i < m_weights.size(); ++i) {
        if (x < m_weights[i])
            return static_cast<int>(i);
        x -= m_weights[i];
    }
    return static_cast<int>(m_weights.size()) - 1;
}

void LessonSelection::drawDither(const SignalControls &controls)
{
    if (controls.speedDitherOn()) {
        if (controls.speedDitherSize != 0 && controls.speed.charSpeedIndex >= 2)
            m_dither.speedReduction = 10 - m_random.below(11);
        else
            m_dither.speedReduction = 5 - m_random.below(6);
    } else {
        m_dither.speedReduction = 0;
    }
    m_dither.pitchDraw = controls.pitchDither ? m_random.below(50) : 25;
}
