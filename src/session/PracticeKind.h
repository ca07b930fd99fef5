#pragma once

#include <QKeyCombination>
#include <QtGlobal>

#include "session/SessionState.h"

/// What a session plays: random groups from the lesson, or one of the practice materials.
/// The numbers are not stored anywhere; the record stores the kind's record name.
enum class PracticeKindId
{
    RandomGroups,
    Words,
    Qso,
    TextFile,
};

/// Where a kind's material comes from (the material layer reads it).
enum class MaterialSource
{
    /// No material: the groups are drawn from the lesson.
    None,
    /// A word list, filtered and cut to the list size.
    WordList,
    /// A QSO file: one entry per line, trimmed.
    QsoFile,
    /// A chosen or dropped text file, every line as read.
    TextFile,
};

/// How the text feed walks a kind's material.
enum class FeedMode
{
    /// No feed: the lesson selection draws the groups.
    RandomGroups,
    /// Random entries, each after a word gap.
    RandomEntries,
    /// The lines in order, from the first to the last.
    Sequential,
};

/// One kind of practice session, as every layer sees it: how its material loads, how the feed
/// runs, when it ends, what the progress record stores, its render option and its command.
struct PracticeKind
{
    PracticeKindId id;
    MaterialSource material;
    FeedMode feed;
    /// The session ends after one entry (random-entry mode: the feed's QSO flag).
    bool endsAfterOneEntry;
    /// The session plays with every character of the lesson enabled.
    bool wholeLesson;
    /// The session ends once it has run for the session length (at an entry's end).
    bool sessionLengthApplies;
    /// What the copy display and the grading tell apart.
    SessionKind session;
    /// The fixed name the progress record and its export store; never change one.
    const char *recordName;
    /// The render option that plays this material from a file (none for random groups), its
    /// help line, and what its file is called in the render command's messages.
    const char *renderOption;
    const char *renderHelp;
    const char *materialNoun;
    /// The window's command: the objectName of its toolbar action and button, of the
    /// separator before it (none: no separator), caption and hint (translated in the main
    /// window's context), the desktop's icon name and the shortcut (no key: none).
    const char *commandName;
    const char *separatorName;
    const char *caption;
    const char *hint;
    const char *icon;
    QKeyCombination shortcut;
};

/// Every practice kind, in the order of the window's toolbar.
inline constexpr PracticeKind kPracticeKinds[] = {
    {PracticeKindId::RandomGroups, MaterialSource::None, FeedMode::RandomGroups, false, false, true,
     SessionKind::RandomGroups, "random groups", nullptr, nullptr, nullptr, "ToolButton3", nullptr,
     QT_TRANSLATE_NOOP("TPaldMainForm", "Start"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to listen to random groups of Morse"),
     "media-playback-start", QKeyCombination(Qt::Key_F5)},
    {PracticeKindId::TextFile, MaterialSource::TextFile, FeedMode::Sequential, false, true, false,
     SessionKind::TextFile, "text file", "--text", "a text file from start to end (full lesson)",
     "text file", "ToolButton6", "ToolButton12", QT_TRANSLATE_NOOP("TPaldMainForm", "Text FIle"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to listen to a text file in Morse"),
     "document-open", QKeyCombination(Qt::CTRL | Qt::Key_O)},
    {PracticeKindId::Words, MaterialSource::WordList, FeedMode::RandomEntries, false, true, true,
     SessionKind::RandomEntries, "random entries", "--words",
     "random words from a word list (full lesson); a name alone\n"
     "is looked for in the Word Files folders",
     "word list", "ToolButton7", "ToolButton13", QT_TRANSLATE_NOOP("TPaldMainForm", "Words"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to listen to random words"),
     "accessories-dictionary", QKeyCombination(Qt::Key_F7)},
    {PracticeKindId::Qso, MaterialSource::QsoFile, FeedMode::RandomEntries, true, true, false,
     SessionKind::RandomEntries, "random entries", "--qso",
     "a random QSO from a QSO file (full lesson); a name alone\n"
     "is looked for in the QSO Files folders",
     "QSO file", "ToolButton8", "ToolButton14", QT_TRANSLATE_NOOP("TPaldMainForm", "QSO's"),
     QT_TRANSLATE_NOOP("TPaldMainForm", "Click here to listen to random QSO's"), "network-wireless",
     QKeyCombination(Qt::Key_F8)},
};

/// The table entry of a kind. Pure; any thread.
constexpr const PracticeKind &practiceKind(PracticeKindId id)
{
    for (const PracticeKind &kind : kPracticeKinds) {
        if (kind.id == id)
            return kind;
    }
    return kPracticeKinds[0];
}
