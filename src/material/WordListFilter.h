#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QList>

class RandomDraws;

/// The three word settings that shape a word list before a word session. The main window
/// holds "Word Filter" and "Max Word Length"; "Common Words Size" is read from the store
/// afresh at every word-session start.
struct WordListSettings
{
    /// Bit n allows words whose first byte lands on bit n (bit 0 'a'/'A' ... bit 25 'z'/'Z').
    std::int32_t wordFilter = 0x3ffffff;
    /// Longest entry kept, in characters (one byte each); an entry exactly this long stays.
    std::int32_t maxWordLength = 20;
    /// 0 all, 1 500, 2 250, 3 100 entries; any other value keeps all.
    std::int32_t commonWordsSize = 0;
};

/// Bit of "Word Filter" that an entry starting with byte c is tested against:
/// ((c OR 32) - 97) modulo 32 as a non-negative remainder, so digits land on bits 15..24.
/// Pure; safe from any thread.
constexpr int wordFilterBit(unsigned char c)
{
    const int shifted = (static_cast<int>(c) | 32) - 97;
    return ((shifted % 32) + 32) % 32;
}

/// The letter whose bit of "Word Filter" an entry starting with byte c is tested against:
/// c itself, or for an accented Latin-1 letter its base letter (é gives e, Ü gives U).
/// Pure; safe from any thread.
unsigned char wordFilterLetter(unsigned char c);

/// Whether a trimmed entry passes the starting-letter filter and the length limit. An empty
/// entry (a blank line) has no first letter and never passes.
/// Pure; safe from any thread.
bool passesWordFilter(const QByteArray &entry, const WordListSettings &settings);

/// Number of entries "Common Words Size" keeps: 500, 250, 100, or none for no limit.
/// Pure; safe from any thread.
std::optional<qsizetype> commonWordsLimit(std::int32_t commonWordsSize);

/// The practice list of a word list's single-byte (Latin-1) text: lines equal without regard to
/// letter case enter once (the first read wins, compared before trimming), every entry trimmed, the
/// filter applied, then the random cut to the size limit (see cutToRandomSample).
/// Main thread only (the cut draws from random).
QList<QByteArray> wordListEntries(const QByteArray &text, const WordListSettings &settings,
                                  const RandomDraws &random);
