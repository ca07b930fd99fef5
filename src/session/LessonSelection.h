#pragma once

#include <functional>
#include <vector>

#include "session/ActiveLessonSet.h"
#include "signal/DitherValues.h"

class CharacterList;
class RandomGenerator;
class SettingsStore;
struct SignalControls;

/// What the windows do when the lesson has changed. Either may be empty.
struct LessonChangeListeners
{
    /// The setup dialog brings its character boxes in line with this lesson size and the
    /// stored masks (UpdateCharacterBoxes); called before the set is rebuilt.
    std::function<void(int lessonSize)> updateCharacterBoxes;
    /// The main window shows (true) or hides the practice-material commands: the text-file,
    /// words and QSO commands of its menu and toolbar, with their separators.
    std::function<void(bool visible)> showPracticeCommands;
};

/// The lesson of the main window: lesson size, the active lesson set, the stream of random
/// groups and the per-character speed and pitch dither. The main window and the session
/// engine call it; it draws from the session's generator. Main thread only.
class LessonSelection
{
public:
    /// Reads "Favour Recent" from the store, as the main window does at program start. The
    /// list, the store and the generator (every draw comes from it) must outlive this object.
    LessonSelection(const CharacterList &list, SettingsStore &store, RandomGenerator &random);

    /// The lesson size N as the lesson-size control holds it; rewrites nothing (loading the
    /// stored "Letters" goes through here).
    void setLessonSize(int lessonSize) { m_lessonSize = lessonSize; }
    int lessonSize() const { return m_lessonSize; }

    /// "Favour Recent": weight the draw towards the characters added last. Set from the setup
    /// dialog's check box each time it closes.
    void setFavourRecent(bool on) { m_favourRecent = on; }
    bool favourRecent() const { return m_favourRecent; }

    /// "Favour Weak Characters": draw each character of a random group with the weight the
    /// weight source gives it for the set just built (one weight per entry, entry 0 unused).
    /// When off, or without a fitting set of weights, the draw is exactly the one above.
    void setFavourWeak(bool on) { m_favourWeak = on; }
    bool favourWeak() const { return m_favourWeak; }
    /// Where the weights of "Favour Weak Characters" come from; asked at every build of the
    /// active lesson set while that option is on.
    void setWeightSource(std::function<std::vector<int>(const ActiveLessonSet &)> source)
    {
        m_weightSource = std::move(source);
    }
    /// Called after every build of the active lesson set (the windows show the weights in
    /// use). Main thread only.
    void setBuiltListener(std::function<void()> listener) { m_builtListener = std::move(listener); }
    /// The weights in use (one per entry of the set), or empty while not favouring weak
    /// characters.
    const std::vector<int> &characterWeights() const { return m_weights; }

    /// The main window has been shown for the first time; before that lessonChanged
    /// does nothing.
    void setWindowShown() { m_windowShown = true; }
    bool windowShown() const { return m_windowShown; }

    void setListeners(LessonChangeListeners listeners) { m_listeners = std::move(listeners); }

    /// Rebuilds the active lesson set from the master list, the lesson size and the masks
    /// read afresh from the store.
    void buildActiveLessonSet();
    const ActiveLessonSet &activeLessonSet() const { return m_set; }

    /// The lesson-size control changed to n: stores masks that enable positions 1..n (all
    /// of them, switching on any the learner had switched off), sets the lesson size, then
    /// runs lessonChanged. The window calls this only once its handler is attached, so
    /// loading the stored size never rewrites the masks.
    void changeLessonSize(int n);

    /// The lesson has changed: once the window has been shown, tells the setup dialog the
    /// lesson size, rebuilds the set, and shows the practice-material commands exactly when
    /// the lesson size equals the largest lesson size of the master list.
    void lessonChanged();

    /// Whether the practice-material commands belong on screen for the current lesson size.
    bool practiceCommandsVisible() const;

    /// Session begin: the first group gets random(8) + 1 characters, without a word gap
    /// before it.
    void startRandomGroups();
    /// Characters still to be sent in the current group.
    int groupCounter() const { return m_groupCounter; }
    void setGroupCounter(int count) { m_groupCounter = count; }

    /// The next position in the active lesson set (0 = word gap) of a random-group session:
    /// a word gap after every group of 1..8 characters, otherwise a character drawn
    /// uniformly from 1..S-1, or with "Favour Recent" again among the top r of the set, or
    /// with "Favour Weak Characters" by the weights (which then take precedence).
    /// Draws the dither values on every call. A set without characters gives only word gaps.
    int nextGroupCharacter(const SignalControls &controls);

    /// Draws the speed reduction (only when speed dither is offered and checked: 0..10 from
    /// 25 wpm with "Speed Dither Size" not 0, else 0..5) and then the pitch draw (0..49 with
    /// pitch dither checked, else 25). Also called by the text feed at word boundaries.
    void drawDither(const SignalControls &controls);
    const DitherValues &dither() const { return m_dither; }
    /// Back to no dither (reduction 0, pitch draw 25), as at window creation.
    void resetDither() { m_dither = DitherValues{}; }

private:
    int weightedPosition(int total) const;

    const CharacterList &m_list;
    SettingsStore &m_store;
    RandomGenerator &m_random;
    ActiveLessonSet m_set;
    LessonChangeListeners m_listeners;
    std::function<std::vector<int>(const ActiveLessonSet &)> m_weightSource;
    std::function<void()> m_builtListener;
    std::vector<int> m_weights;
    DitherValues m_dither;
    int m_lessonSize = 2;
    int m_groupCounter = 0;
    bool m_favourRecent = false;
    bool m_favourWeak = false;
    bool m_windowShown = false;
};
