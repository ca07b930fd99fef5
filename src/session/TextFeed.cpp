/*
 * Turns practice text into master-list positions, one for each request. A request first hands the
 * returned text to the copy display, then walks the current entry until something can be sent,
 * which may take several bytes or, in a text file, several lines. Both walks share the entry
 * index, position and run-together counter, and report the session's end through the caller's
 * state. A starter must run first to supply the list.
 */
#include "session/TextFeed.h"

#include <utility>

#include "morse/CharacterList.h"
#include "morse/LearningOrder.h"
#include "session/CopyDisplay.h"
#include "util/RandomGenerator.h"

namespace {

constexpr int kWordGap = 0;

} // namespace

TextFeed::TextFeed(const CharacterList &masterList, CopyDisplay &copyDisplay,
                   RandomGenerator &random, std::function<void()> drawDither)
    : m_masterList(masterList)
    , m_copyDisplay(copyDisplay)
    , m_random(random)
    , m_drawDither(std::move(drawDither))
{ }

void TextFeed::startRandomEntries(QList<QByteArray> practiceList, bool wordsFlag, bool qsoFlag)
{
    m_list = std::move(practiceList);
    m_flags.words = wordsFlag;
    m_flags.qso = qsoFlag;
    m_flags.randomEntry = true;
    m_entryIndex = 0;
    m_position = 0;
    // Makes the first request draw an entry; otherwise the walk would begin with entry 0.
    m_entryChosen = false;
}

void TextFeed::startSequential(QList<QByteArray> practiceList)
{
    m_list = std::move(practiceList);
    m_flags.randomEntry = false;
    m_entryIndex = 0;
    m_position = 0;
    m_entryChosen = false;
}

std::optional<int> TextFeed::nextTextCharacter(const std::optional<QByteArray> &returnedText,
                                               SessionState &state, bool sessionLengthReached)
{
    m_copyDisplay.takeReturnedText(returnedText, state);
    if (m_flags.randomEntry)
        return nextRandomEntryPosition(state, sessionLengthReached);
    return nextSequentialPosition(state);
}

int TextFeed::lookUp(char c) const
{
    // The built-in table is asked first, so a user-defined character cannot replace a byte it
    // already knows.
    const int m = LookupTextCharacter(c, m_masterList.useMfj());
    if (m != LearningOrder::kNoPosition)
        return m;
    return m_masterList.FindUserCharacter(c).value_or(LearningOrder::kNoPosition);
}

int TextFeed::nextRandomEntryPosition(SessionState &state, bool sessionLengthReached)
{
    for (;;) {
        ++m_position;
        // Positions count from 1: for a three-byte entry, 1 to 3 read bytes and 4 draws the next
        // entry.
        if (!m_entryChosen || m_position > currentEntryLength()) {
            // Without the m_entryChosen test, the first request would finish a QSO before any of
            // it was sent.
            if (m_flags.qso && m_entryChosen)
                state = SessionState::Finished;
            m_position = 0;
            m_entryIndex = m_random.below(static_cast<std::int32_t>(m_list.size()));
            m_entryChosen = true;
            if (!m_flags.qso && sessionLengthReached)
                state = SessionState::Finishing;
            m_runTogether = 0;
            drawDither();
            return kWordGap; // every entry follows a gap, the first one included
        }
        const int m = lookUp(byteAtPosition());
        // The marker itself is never returned; the counter stays set for the characters after it
        // until a gap or unknown byte clears it.
        if (m == LearningOrder::kRunTogether) {
            m_runTogether = 1;
            continue;
        }
        // If the apostrophe has no position, "don't" goes out here as d, o, n, t, while the
        // sequential walk sends "don", a gap, then "t".
        if (m == kWordGap || m == LearningOrder::kNoPosition)
            m_runTogether = 0;
        if (m == LearningOrder::kNoPosition)
            continue; // a byte without a character is left out of the word
        return m;
    }
}

std::optional<int> TextFeed::nextSequentialPosition(SessionState &state)
{
    for (;;) {
        ++m_position;
        if (m_position > currentEntryLength()) {
            m_position = 0;
            // The index stops at the list size, so further requests after the end report Finished
            // again.
            if (m_entryIndex < m_list.size())
                ++m_entryIndex;
            if (m_entryIndex >= m_list.size()) {
                state = SessionState::Finished;
                return std::nullopt;
            }
            // A line ending in a space has already sent its gap, and empty lines add none.
            if (m_gapSent)
                continue; // the line break follows a gap: no second one
            m_gapSent = true;
            m_runTogether = 0;
            drawDither();
            return kWordGap;
        }
        int m = lookUp(byteAtPosition());
        if (m == LearningOrder::kNoPosition)
            m = kWordGap; // the apostrophe and other unknown bytes part words
        if (m == LearningOrder::kRunTogether) {
            m_runTogether = 1;
            continue;
        }
        if (m == kWordGap) {
            m_runTogether = 0;
            drawDither(); // fresh values at every space, also when the gap is suppressed
            if (m_gapSent)
                continue;
            m_gapSent = true;
            return kWordGap;
        }
        m_gapSent = false;
        return m;
    }
}

int TextFeed::currentEntryLength() const
{
    if (m_entryIndex < 0 || m_entryIndex >= m_list.size())
        return 0; // an empty list, or past its end
    return static_cast<int>(m_list.at(m_entryIndex).size());
}

char TextFeed::byteAtPosition() const
{
    return m_list.at(m_entryIndex).at(m_position - 1);
}

void TextFeed::drawDither()
{
    // Calling an empty std::function would throw.
    if (m_drawDither)
        m_drawDither();
}
