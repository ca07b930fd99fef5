#pragma once

/// Where a session under way stands. Running: characters are chosen and queued. Finishing: the
/// buffers in flight play out and no new character is chosen. Finished: the next request runs
/// the end-of-session steps. The numbers are the ones the program has always used.
enum class SessionState : int
{
    Running = 0,
    Finishing = 1,
    Finished = 2,
};

/// Whether a code of a sent text counts as a sent character, as the grading and the status
/// bar count them: blanks and control bytes (word gaps) and the run-together marker do not.
/// Any thread.
inline bool isSentCharacter(unsigned code)
{
    return code > 32 && code != '^';
}

/// What a session sends, as far as the copy display, the text feed and the grading care; each
/// practice kind names its own (PracticeKind.h), and so its name in the progress record.
enum class SessionKind : int
{
    /// Random groups from the active lesson set.
    RandomGroups,
    /// Random entries of a word list or a QSO file (random-entry mode).
    RandomEntries,
    /// The lines of a text file in order (sequential mode).
    TextFile,
};
