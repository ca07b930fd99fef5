/*
 * Keeps a typed text and its key times equal in length by making every edit the same splice in
 * both. A whole new text is first reduced to the one stretch that differs.
 */
#include "session/TypedCopy.h"

#include <algorithm>

void TypedCopy::clear()
{
    m_text.clear();
    m_times.clear();
}

void TypedCopy::edit(int position, int removed, const QString &added, std::int64_t nowMs)
{
    const int size = static_cast<int>(m_text.size());
    const int at = std::clamp(position, 0, size);
    // Limited by what follows the clamped position, so the erase below cannot run past the end of
    // the times.
    const int gone = std::clamp(removed, 0, size - at);
    m_text.remove(at, gone);
    m_times.erase(m_times.begin() + at, m_times.begin() + at + gone);
    m_text.insert(at, added);
    m_times.insert(m_times.begin() + at, static_cast<std::size_t>(added.size()), nowMs);
}

void TypedCopy::setText(const QString &text, std::int64_t nowMs)
{
    const qsizetype oldSize = m_text.size();
    const qsizetype newSize = text.size();
    qsizetype prefix = 0;
    while (prefix < oldSize && prefix < newSize && m_text.at(prefix) == text.at(prefix))
        ++prefix;
    // The suffix stops at the prefix so that no character counts twice: "aa" to "aaa" gives prefix
    // 2, suffix 0 and one insertion at 2.
    qsizetype suffix = 0;
    while (suffix < oldSize - prefix && suffix < newSize - prefix
           && m_text.at(oldSize - 1 - suffix) == text.at(newSize - 1 - suffix))
        ++suffix;
    edit(static_cast<int>(prefix), static_cast<int>(oldSize - prefix - suffix),
         text.mid(prefix, newSize - prefix - suffix), nowMs);
}
