#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/PcmFormat.h"
#include "morse/LearningOrder.h"
#include "signal/SpeechVoice.h"

namespace {

constexpr int kPeak = 12000;

double secondsOf(const std::vector<std::int16_t> &values)
{
    return double(values.size()) / Pcm::kFramesPerSecond;
}

int loudestOf(const std::vector<std::int16_t> &values)
{
    int loudest = 0;
    for (const std::int16_t v : values)
        loudest = std::max(loudest, std::abs(int(v)));
    return loudest;
}

// The voice of language; a voice that cannot be had fails the test (bad_optional_access).
SpeechVoice voiceOf(const char *language)
{
    QString error;
    return SpeechVoice::open(QLatin1String(language), &error).value();
}

} // namespace

// Each language the program speaks says a spelt group and a word at the loudness asked for,
// each about as long as speech of it takes, fading in and out.
TEST(SpeechVoiceTest, SpeaksAtThePeakAskedForAndAsLongAsTheSpeechTakes)
{
    struct Case
    {
        const char *language;
        const char *text;
        bool spell;
        double shortest;
        double longest;
    };
    const Case cases[] = {
        {"en", "kmr", true, 0.6, 2.4},    {"de", "kmr", true, 0.6, 2.4},
        {"fr", "kmr", true, 0.6, 2.4},    {"en", "paris", false, 0.2, 1.2},
        {"de", "hallo", false, 0.2, 1.2}, {"fr", "bonjour", false, 0.2, 1.2},
        {"en", "k", true, 0.1, 0.8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " '" << c.text << "'");
        const SpeechVoice voice = voiceOf(c.language);
        const std::vector<std::int16_t> spoken = voice.speak(QLatin1String(c.text), c.spell, kPeak);
        ASSERT_FALSE(spoken.empty());
        EXPECT_EQ(loudestOf(spoken), kPeak);
        EXPECT_GE(secondsOf(spoken), c.shortest);
        EXPECT_LE(secondsOf(spoken), c.longest);
        // The cut ends fade: no click at either end.
        EXPECT_LT(std::abs(int(spoken.front())), 50);
        EXPECT_LT(std::abs(int(spoken.back())), 50);
    }
    // Spelt, a group takes longer than said as a word, and the languages sound different.
    const SpeechVoice en = voiceOf("en");
    EXPECT_GT(secondsOf(en.speak(QStringLiteral("paris"), true, kPeak)),
              secondsOf(en.speak(QStringLiteral("paris"), false, kPeak)) + 0.5);
    EXPECT_NE(en.speak(QStringLiteral("kmr"), true, kPeak),
              voiceOf("de").speak(QStringLiteral("kmr"), true, kPeak));
}

// Every character of the lessons, punctuation included, is spoken by its name in every
// language: a character the voice passed over would leave a silent answer.
TEST(SpeechVoiceTest, EveryCharacterOfTheLessonsHasASpokenName)
{
    for (const char *language : {"en", "de", "fr"}) {
        const SpeechVoice voice = voiceOf(language);
        for (const MorseCharacter &character : LearningOrder::table(false)) {
            if (character.display == " ")
                continue;
            SCOPED_TRACE(testing::Message() << language << " '" << character.display << "'");
            const std::vector<std::int16_t> spoken
                = voice.speak(QString::fromStdString(character.display), true, kPeak);
            EXPECT_GE(secondsOf(spoken), 0.1);
        }
    }
}

TEST(SpeechVoiceTest, UnknownVoiceIsRefusedWithItsName)
{
    QString error;
    EXPECT_FALSE(SpeechVoice::open(QStringLiteral("xq"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("'xq'"))) << qPrintable(error);
    EXPECT_FALSE(error.contains(QLatin1Char('\n')));
    // A voice refused leaves the others usable.
    EXPECT_FALSE(voiceOf("en").speak(QStringLiteral("k"), true, kPeak).empty());
}
