#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class RandomGenerator;

/// What "Send what you see" shows to send.
enum class PromptMaterial
{
    /// Random groups of the lesson's characters.
    LessonGroups,
    /// Words of the current word list.
    Words,
    /// Callsigns in real formats.
    Callsigns,
    /// The start of an entry of the current QSO file.
    QsoLine,
};

/// What the prompts are drawn from: the lesson's characters (in the learning order and lesson
/// size of the main window), the word list's words and the QSO file's entries.
struct PromptSources
{
    QStringList lessonCharacters;
    QList<QByteArray> words;
    QList<QByteArray> qsoEntries;
};

/// The prompts to send, all in capitals: one per call. Main thread only (draws from random).
namespace SendPrompts {

/// Characters in a lesson group, groups in a prompt, words in a prompt and in a QSO line.
inline constexpr int kGroupLength = 5;
inline constexpr int kGroupsPerPrompt = 2;
inline constexpr int kWordsPerPrompt = 3;
inline constexpr int kQsoLineWords = 8;

/// count groups of length characters drawn from characters; empty when there are none.
QString lessonGroups(const QStringList &characters, int count, int length, RandomGenerator &random);
/// A callsign in a real format from the shipped table of call sign series (DL1ABC, G4AB/P,
/// F/K1XY), as the callsign ladder draws them.
QString callsign(RandomGenerator &random);
/// The next prompt of material; empty when its source has nothing (no word list, no QSO
/// file, an empty lesson).
QString next(PromptMaterial material, const PromptSources &sources, RandomGenerator &random);

} // namespace SendPrompts
