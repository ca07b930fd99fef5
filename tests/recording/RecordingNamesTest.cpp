/*
 * Table-driven checks of how a chosen recording name and type become an audio file name, a copy
 * text file name and an MP3 tag title. The title is derived from the audio name that namesFor
 * returned, so the two functions are tested as a chain and then tagTitle alone. Default names are
 * checked separately. The expectations are plain string results; no file is created.
 */
#include <gtest/gtest.h>

#include "recording/RecordingNames.h"

namespace {

struct NameCase
{
    const char *chosen;
    RecordingType type;
    const char *audio;
    const char *text;
    const char *title; // for MP3 recordings
};

// An extension already there is kept in its own case, and the text name replaces the last four
// characters: "TAKE1.WAV" gives "TAKE1.txt". "a.wave" gets no second extension and loses "wave",
// hence "a..txt".
const NameCase kNameCases[] = {
    {"take1", RecordingType::Wav, "take1.wav", "take1.txt", ""},
    {"take1.wav", RecordingType::Wav, "take1.wav", "take1.txt", ""},
    {"TAKE1.WAV", RecordingType::Wav, "TAKE1.WAV", "TAKE1.txt", ""},
    {"a.wave", RecordingType::Wav, "a.wave", "a..txt", ""},
    {"/home/u/rec/take1", RecordingType::Wav, "/home/u/rec/take1.wav", "/home/u/rec/take1.txt", ""},
    // A folder whose name holds the extension does not count: only the file name does.
    {"/home/u/old.wav/take1", RecordingType::Wav, "/home/u/old.wav/take1.wav",
     "/home/u/old.wav/take1.txt", ""},
    // An MP3 name chosen with the WAV type is still a WAV recording.
    {"song.mp3", RecordingType::Wav, "song.mp3.wav", "song.mp3.txt", ""},
    {"lesson", RecordingType::Mp3, "lesson.mp3", "lesson.txt", "lesson"},
    {"LESSON.MP3", RecordingType::Mp3, "LESSON.MP3", "LESSON.txt", "LESSON"},
    {"/tmp/x/lesson.Mp3", RecordingType::Mp3, "/tmp/x/lesson.Mp3", "/tmp/x/lesson.txt", "lesson"},
    {"a.mp3x", RecordingType::Mp3, "a.mp3x", "a..txt", "a."},
    {"take.wav", RecordingType::Mp3, "take.wav.mp3", "take.wav.txt", "take.wav"},
};

} // namespace

TEST(RecordingNamesTest, ChosenNameGivesAudioAndTextFileNames)
{
    for (const NameCase &c : kNameCases) {
        const RecordingNames names = RecordingNaming::namesFor(QString::fromUtf8(c.chosen), c.type);
        EXPECT_EQ(names.audioFile, QString::fromUtf8(c.audio)) << c.chosen;
        EXPECT_EQ(names.textFile, QString::fromUtf8(c.text)) << c.chosen;
        // WAV rows leave title empty, so comparing it there would fail.
        if (c.type == RecordingType::Mp3) {
            EXPECT_EQ(RecordingNaming::tagTitle(names.audioFile), QString::fromUtf8(c.title))
                << c.chosen;
        }
    }
}

TEST(RecordingNamesTest, TagTitleIsTheFileNameLessItsLastFourCharacters)
{
    // Both slash and backslash end the folder part. A name of four characters or fewer gives an
    // empty title.
    const struct
    {
        const char *audio;
        const char *title;
    } cases[] = {
        {"lesson.mp3", "lesson"},
        {"/a/b.mp3/c/x.mp3", "x"},
        {"C:\\Morse\\take2.mp3", "take2"},
        {".mp3", ""},
        {"ab", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecordingNaming::tagTitle(QString::fromUtf8(c.audio)), QString::fromUtf8(c.title))
            << c.audio;
}

TEST(RecordingNamesTest, DefaultNameCarriesLessonAndSpeeds)
{
    // Numbers below ten are padded to two digits, so lesson 2 appears as 02.
    EXPECT_EQ(RecordingNaming::defaultName(2, 20, 20), QStringLiteral("PaldMorse_02_20_20"));
    EXPECT_EQ(RecordingNaming::defaultName(41, 15, 1), QStringLiteral("PaldMorse_41_15_01"));
    EXPECT_EQ(RecordingNaming::defaultName(64, 80, 70), QStringLiteral("PaldMorse_64_80_70"));
}
