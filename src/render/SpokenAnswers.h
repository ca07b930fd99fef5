#pragma once

#include <cstdint>

#include <QLocale>
#include <QString>

#include "session/SessionEngine.h"
#include "signal/SpeechVoice.h"

/// The answers of a head-copy course: after each group or word a pause, the voice saying it
/// (a group, a callsign or a number letter by letter, a word as a word) and a pause,
/// written where the session
/// engine asks for what follows a word (SessionEngine::setAfterEachWord). Main thread only.
class SpokenAnswers
{
public:
    /// Silence between the word gap and the voice, and between the voice and the next word.
    static constexpr int kPauseBeforeMs = 400;
    static constexpr int kPauseAfterMs = 800;

    explicit SpokenAnswers(SpeechVoice voice);

    /// Writes the pause, the voice and the pause for word into block as stereo frames, cut
    /// at capacity bytes; returns the bytes written. A word the voice cannot say as a word
    /// is spelt; one it says nothing for gets nothing. Main thread only.
    std::uint32_t write(const SessionEngine::SentWord &word, char *block, std::uint32_t capacity);

private:
    SpeechVoice m_voice;
};

/// The language the answers are spoken in for locale: the program's own language, as its
/// windows choose their translation (German or French where the locale asks for it), English
/// otherwise. Pure; any thread.
QString spokenLanguage(const QLocale &locale);
