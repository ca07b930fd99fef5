#include "render/SpokenAnswers.h"

#include <algorithm>
#include <cstring>

#include "audio/PcmFormat.h"

namespace {

// The languages the program speaks beside English: those of its translations.
constexpr const char *kTranslated[] = {"de", "fr"};

constexpr std::int64_t framesOf(int ms)
{
    return std::int64_t(ms) * Pcm::kFramesPerSecond / 1000;
}

} // namespace

SpokenAnswers::SpokenAnswers(SpeechVoice voice)
    : m_voice(std::move(voice))
{ }

std::uint32_t SpokenAnswers::write(const SessionEngine::SentWord &word, char *block,
                                   std::uint32_t capacity)
{
    // Speech is made many times faster than it plays, so nothing of it is kept.
    const QString text = QString::fromLatin1(word.text);
    // A callsign or a number is read out character by character, as on the air ("five nine
    // nine", not "five hundred and ninety-nine").
    const bool spelt = word.group
        || std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    std::vector<std::int16_t> voice = m_voice.speak(text, spelt, word.peak);
    if (voice.empty() && !spelt)
        voice = m_voice.speak(text, true, word.peak);
    if (voice.empty())
        return 0;
    const std::int64_t room = capacity / Pcm::kBytesPerFrame;
    const std::int64_t before = std::min(framesOf(kPauseBeforeMs), room);
    const std::int64_t spoken = std::min(static_cast<std::int64_t>(voice.size()), room - before);
    const std::int64_t after = std::min(framesOf(kPauseAfterMs), room - before - spoken);
    auto *frames = reinterpret_cast<std::int16_t *>(block);
    std::memset(frames, 0, static_cast<std::size_t>(before) * Pcm::kBytesPerFrame);
    std::int16_t *out = frames + before * Pcm::kChannels;
    for (std::int64_t i = 0; i < spoken; ++i) {
        out[2 * i] = voice[static_cast<std::size_t>(i)];
        out[2 * i + 1] = voice[static_cast<std::size_t>(i)];
    }
    std::memset(out + spoken * Pcm::kChannels, 0,
                static_cast<std::size_t>(after) * Pcm::kBytesPerFrame);
    return static_cast<std::uint32_t>((before + spoken + after) * Pcm::kBytesPerFrame);
}

QString spokenLanguage(const QLocale &locale)
{
    const QString english = QStringLiteral("en");
    // The windows stay in English for an English locale whatever else the user lists.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return english;
    for (const QString &name : locale.uiLanguages()) {
        const QString code = name.section(QLatin1Char('-'), 0, 0).toLower();
        for (const char *translated : kTranslated) {
            if (code == QLatin1String(translated))
                return code;
        }
    }
    return english;
}
