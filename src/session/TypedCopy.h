#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

/// The end of one returned buffer's sound: its display text and when the buffer came back,
/// in milliseconds of the sound clock (Clock::elapsedMs).
struct SoundEnd
{
    QByteArray text;
    std::int64_t endMs = 0;

    bool operator==(const SoundEnd &) const = default;
};

/// A copy typed while the session plays: its text and, for every character of it, the time
/// it was typed on the sound clock. Edits anywhere (typing, deleting, pasting) keep the two in
/// step: removed characters lose their times, inserted ones get the time of the edit. Main
/// thread only.
class TypedCopy
{
public:
    /// Empties the copy (a new session).
    void clear();
    /// removed characters at position were replaced by added, at nowMs (sound clock).
    /// Positions outside the text are clamped to it.
    void edit(int position, int removed, const QString &added, std::int64_t nowMs);

    /// The copy now reads text, at nowMs: the characters before and after the part that
    /// changed keep their times, the changed part gets nowMs. What a text box reports after
    /// any edit.
    void setText(const QString &text, std::int64_t nowMs);

    const QString &text() const { return m_text; }
    /// One time per character of text(), in milliseconds of the sound clock.
    const std::vector<std::int64_t> &keyTimes() const { return m_times; }

private:
    QString m_text;
    std::vector<std::int64_t> m_times;
};
