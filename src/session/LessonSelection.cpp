#include "session/LessonSelection.h"

#include "morse/CharacterList.h"
#include "session/LessonMasks.h"
#include "settings/SettingsStore.h"
#include "signal/RandomNumber.h"
#include "signal/SignalControls.h"

LessonSelection::LessonSelection(const CharacterList &list, SettingsStore &store)
    : m_list(list)
    , m_store(store)
    , m_favourRecent(store.read(Setting::FavourRecent) != 0)
{ }

void LessonSelection::BuildActiveLessonSet()
{
    m_set.BuildActiveLessonSet(m_list, m_lessonSize, m_store);
}

void LessonSelection::CharacterCountSpinEditChange(int n)
{
    m_lessonSize = n;
    LessonMasks::enablingFirst(n).write(m_store);
    ModeSpinEditChange();
}

void LessonSelection::ModeSpinEditChange()
{
    if (!m_windowShown)
        return;
    if (m_listeners.updateCharacterBoxes)
        m_listeners.updateCharacterBoxes(m_lessonSize);
    BuildActiveLessonSet();
    if (m_listeners.showPracticeCommands)
        m_listeners.showPracticeCommands(practiceCommandsVisible());
}

bool LessonSelection::practiceCommandsVisible() const
{
    return m_lessonSize == m_list.maxLessonSize();
}

void LessonSelection::startRandomGroups()
{
    m_groupCounter = RandomBelow(8) + 1;
}

int LessonSelection::NextGroupCharacter(const SignalControls &controls)
{
    const int g = m_groupCounter;
    --m_groupCounter;
    int position = 0;
    if (g == 0) {
        m_groupCounter = RandomBelow(8) + 1;
    } else if (const int s = m_set.size(); s >= 2) {
        // Without a character to draw the session start refuses the set; should a request
        // come anyway it gets a word gap rather than a position outside the set.
        const int r = RandomBelow(s - 1) + 1;
        position = m_favourRecent ? s - 1 - RandomBelow(r) : r;
    }
    DrawDither(controls);
    return position;
}

void LessonSelection::DrawDither(const SignalControls &controls)
{
    if (controls.speedDitherOn()) {
        if (controls.speedDitherSize != 0 && controls.speed.charSpeedIndex >= 2)
            m_dither.speedReduction = 10 - RandomBelow(11);
        else
            m_dither.speedReduction = 5 - RandomBelow(6);
    } else {
        m_dither.speedReduction = 0;
    }
    m_dither.pitchDraw = controls.pitchDither ? RandomBelow(50) : 25;
}
