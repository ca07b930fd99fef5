#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

/// A voice of the eSpeak NG speech synthesiser, spoken into memory and resampled to the
/// program's rate: the spoken answers of a head-copy course. eSpeak NG keeps one state for
/// the whole process; every use of it here goes through one lock, so voices of several
/// languages may be used one after another and from any thread. Any thread.
class SpeechVoice
{
public:
    /// The voice of language, an ISO 639-1 code ("en", "de", "fr"); none, with one line
    /// saying what is missing in *error, when eSpeak NG's library (loaded on the first call),
    /// its data or that voice cannot be had. Any thread.
    static std::optional<SpeechVoice> open(const QString &language, QString *error);

    /// What was asked for in open(). Any thread.
    const QString &language() const { return m_language; }

    /// text spoken as written, or when spell letter by letter by the names of its
    /// characters: mono values at Pcm::kFramesPerSecond, the silence the synthesiser puts
    /// around speech cut away, its loudest value at peak (1 .. Pcm::kClamp). Empty when
    /// the voice says nothing for text. Any thread.
    std::vector<std::int16_t> speak(const QString &text, bool spell, int peak) const;

private:
    explicit SpeechVoice(QString language)
        : m_language(std::move(language))
    { }

    QString m_language;
};
