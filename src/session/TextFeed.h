#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QList>

#include "session/SessionState.h"

class CharacterList;
class CopyDisplay;
class RandomGenerator;

/// The session-mode flags a practice-material starter sets.
struct PracticeFlags
{
    /// The list is a word list (the loader's choice of form; the walk does not read it).
    bool words = false;
    /// Random-entry mode only: the session ends after one entry.
    bool qso = false;
    /// Entries are chosen at random (words, QSO texts); off: lines in order (text files).
    bool randomEntry = false;
};

/// Feeds practice text to a session one character at a time: turns the bytes of the practice
/// list into master-list positions, puts in the word gaps, handles the run-together marker,
/// draws fresh dither values at word boundaries and decides when a text session ends.
/// Random-entry mode sends random entries (words, a QSO), each preceded by a word gap;
/// sequential mode sends the lines of a text file in order, one word gap between them.
/// Main thread only.
class TextFeed
{
public:
    /// masterList, copyDisplay and random (the entry draws) must outlive the feed; drawDither
    /// draws the speed and pitch dither values (it may be empty, then nothing is drawn).
    TextFeed(const CharacterList &masterList, CopyDisplay &copyDisplay, RandomGenerator &random,
             std::function<void()> drawDither);

    /// Starter of a word or QSO session: takes the list and the flags (random-entry mode
    /// on), entry index 0, position 0, no entry chosen yet. Call before the session begins.
    void startRandomEntries(QList<QByteArray> practiceList, bool wordsFlag, bool qsoFlag);
    /// Starter of a text-file session: takes the lines (random-entry mode off), entry index 0,
    /// position 0; the words and QSO flags stay as they were. Call before the session begins.
    void startSequential(QList<QByteArray> practiceList);

    /// One request of a text session in the running state. Hands returnedText (the text of
    /// the buffer that came back, none for a priming request) to the copy display, then
    /// returns the master position to send (0 = word gap) or none when the material has
    /// ended. May move state to Finishing (a word session whose length has passed, at an
    /// entry boundary) or Finished (after one QSO; at the end of the file).
    /// sessionLengthReached: the session has run for at least its length; read only at entry
    /// boundaries of word sessions.
    std::optional<int> nextTextCharacter(const std::optional<QByteArray> &returnedText,
                                         SessionState &state, bool sessionLengthReached);

    /// The position of text byte c: 0..40 built in, 41 onwards user-defined (first display
    /// byte, lowest position wins), LearningOrder::kRunTogether or LearningOrder::kNoPosition.
    /// The text is Latin-1: a byte of 128 and above has a position only when it begins the
    /// display text of a user-defined character (an accented letter of the learner's own).
    int lookUp(char c) const;

    /// The run-together counter: 0 normal gaps; set to 1 by the marker. The playback ring
    /// renders a character joined while it is not 0, returns "^" and the display text while
    /// it is exactly 1, and then adds 1 to it. Shared with the ring for that reason.
    int &runTogetherCounter() { return m_runTogether; }
    int runTogetherCounter() const { return m_runTogether; }
    /// Session begin, and every random-group request: the counter back to 0.
    void clearRunTogether() { m_runTogether = 0; }
    /// The Start command: random-entry mode off (random groups follow). Main thread only.
    void clearRandomEntryMode() { m_flags.randomEntry = false; }

    const QList<QByteArray> &practiceList() const { return m_list; }
    const PracticeFlags &flags() const { return m_flags; }
    SessionKind sessionKind() const
    {
        return m_flags.randomEntry ? SessionKind::RandomEntries : SessionKind::TextFile;
    }
    int entryIndex() const { return m_entryIndex; }
    /// 1-based position of the last byte taken from the current entry.
    int position() const { return m_position; }
    bool entryChosen() const { return m_entryChosen; }
    bool gapSent() const { return m_gapSent; }

private:
    int nextRandomEntryPosition(SessionState &state, bool sessionLengthReached);
    std::optional<int> nextSequentialPosition(SessionState &state);
    int currentEntryLength() const;
    char byteAtPosition() const;
    void drawDither();

    const CharacterList &m_masterList;
    CopyDisplay &m_copyDisplay;
    RandomGenerator &m_random;
    std::function<void()> m_drawDither;

    QList<QByteArray> m_list;
    PracticeFlags m_flags;
    int m_entryIndex = 0;
    int m_position = 0;
    bool m_entryChosen = false;
    int m_runTogether = 0;
    // Kept across sessions: a file whose first line is empty starts with a gap only when
    // the previous session did not end on one.
    bool m_gapSent = false;
};
