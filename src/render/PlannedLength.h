#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QList>

class SessionEngine;

/// How long practice material plays, worked out from its text and the session's timing
/// without making a sound of it: the text is walked as the session's text feed walks it (word
/// gaps, run-together marks, bytes that part words) and every character counts the frames it
/// plays for at the session's speeds, pitch and spacing, without dither and with a steady
/// fist. Speed dither only lengthens a session; a straight key and variable weighting vary
/// the lengths around these. Main thread only.
class PlannedLength
{
public:
    /// The lengths of the characters of the engine's active lesson set at its controls;
    /// effectiveMode is the stored "Effective Speed" mode. Make it once the session has
    /// started (the lesson set is then the one it plays). Draws nothing from the engine's
    /// generator.
    PlannedLength(const SessionEngine &engine, int effectiveMode);

    /// Frames a text file's lines play for, from the first to the last. Main thread only.
    std::int64_t textFileFrames(const QList<QByteArray> &lines) const;
    /// Frames one random entry (a QSO, a word) plays for: the gap before it, its characters
    /// and the gap that ends it. Main thread only.
    std::int64_t entryFrames(const QByteArray &entry) const;

private:
    const SessionEngine &m_engine;
    /// Frames of each position of the active lesson set, alone and joined to the next.
    std::vector<std::int64_t> m_frames;
    std::vector<std::int64_t> m_joinedFrames;
};
