/*
 * Checks the naming rules for recordings with tables of names and expected results; no file is
 * created. A chosen name first gets its type from typeFor(), and namesFor() then turns name and
 * type into the audio and text names. The title of an MP3 tag is taken from the finished audio
 * name, so it depends on the result of namesFor().
 */
#include <gtest/gtest.h>

#include "recording/RecordingNames.h"

namespace {

// One row of the table: a name and type as input, and the names expected from them. Rows for WAV
// leave title empty, and the test does not look at it there.
struct NameCase
{
    const char *chosen;
    RecordingType type;
    const char *audio;
    const char *text;
    const char *title; // for MP3 recordings
};

// A file name that ends in the type's extension, in any case, is kept, and ".txt" replaces the
// extension. Any other name gets both endings added: "a.wave" gives "a.wave.wav" and "a.wave.txt".
// A bare ".wav" counts as a name without extension, since nothing would be left in front of it,
// and so becomes ".wav.wav".
const NameCase kNameCases[] = {
    {"take1", RecordingType::Wav, "take1.wav", "take1.txt", ""},
    {"take1.wav", RecordingType::Wav, "take1.wav", "take1.txt", ""},
    {"TAKE1.WAV", RecordingType::Wav, "TAKE1.WAV", "TAKE1.txt", ""},
    // Only a name that ends in the extension keeps it.
    {"a.wave", RecordingType::Wav, "a.wave.wav", "a.wave.txt", ""},
    {"x.wav.old", RecordingType::Wav, "x.wav.old.wav", "x.wav.old.txt", ""},
    {".wav", RecordingType::Wav, ".wav.wav", ".wav.txt", ""},
    {"/home/u/rec/take1", RecordingType::Wav, "/home/u/rec/take1.wav", "/home/u/rec/take1.txt", ""},
    // A folder whose name holds the extension does not count: only the file name does.
    {"/home/u/old.wav/take1", RecordingType::Wav, "/home/u/old.wav/take1.wav",
     "/home/u/old.wav/take1.txt", ""},
    // An MP3 name chosen with the WAV type is still a WAV recording.
    {"song.mp3", RecordingType::Wav, "song.mp3.wav", "song.mp3.txt", ""},
    {"lesson", RecordingType::Mp3, "lesson.mp3", "lesson.txt", "lesson"},
    {"LESSON.MP3", RecordingType::Mp3, "LESSON.MP3", "LESSON.txt", "LESSON"},
    {"/tmp/x/lesson.Mp3", RecordingType::Mp3, "/tmp/x/lesson.Mp3", "/tmp/x/lesson.txt", "lesson"},
    {"a.mp3x", RecordingType::Mp3, "a.mp3x.mp3", "a.mp3x.txt", "a.mp3x"},
    {"take.wav", RecordingType::Mp3, "take.wav.mp3", "take.wav.txt", "take.wav"},
    {"x.mp3.wav", RecordingType::Mp3, "x.mp3.wav.mp3", "x.mp3.wav.txt", "x.mp3.wav"},
};

} // namespace

TEST(RecordingNamesTest, ChosenNameGivesAudioAndTextFileNames)
{
    for (const NameCase &c : kNameCases) {
        const RecordingNames names = RecordingNaming::namesFor(QString::fromUtf8(c.chosen), c.type);
        EXPECT_EQ(names.audioFile, QString::fromUtf8(c.audio)) << c.chosen;
        EXPECT_EQ(names.textFile, QString::fromUtf8(c.text)) << c.chosen;
        // The title comes from the audio name, not from the chosen one: "lesson" becomes
        // "lesson.mp3" first, and cutting four characters gives "lesson". Cut from the chosen name
        // it would be "le".
        if (c.type == RecordingType::Mp3) {
            EXPECT_EQ(RecordingNaming::tagTitle(names.audioFile), QString::fromUtf8(c.title))
                << c.chosen;
        }
    }
}

// The name's own extension chooses the kind of file, whatever filter the dialog was left
// on: "live.wav" under the MP3 filter is a WAV recording named live.wav, not MP3 data in
// "live.wav.mp3" or in a ".wav" name.
TEST(RecordingNamesTest, NameEndingInAnExtensionChoosesTheKindOfFile)
{
    constexpr RecordingType kWav = RecordingType::Wav;
    constexpr RecordingType kMp3 = RecordingType::Mp3;
    const struct
    {
        const char *chosen;
        RecordingType filter;
        // Without an encoder the result is WAV whatever the name or the filter says, so "song.mp3"
        // is recorded as "song.mp3.wav".
        bool mp3Offered;
        RecordingType type;
        const char *audio;
        const char *text;
    } cases[] = {
        {"live.wav", kMp3, true, kWav, "live.wav", "live.txt"},
        {"LIVE.WAV", kMp3, true, kWav, "LIVE.WAV", "LIVE.txt"},
        {"x.mp3.wav", kMp3, true, kWav, "x.mp3.wav", "x.mp3.txt"},
        {"song.mp3", kWav, true, kMp3, "song.mp3", "song.txt"},
        {"song.mp3", kWav, false, kWav, "song.mp3.wav", "song.mp3.txt"},
        {"song.mp3", kMp3, false, kWav, "song.mp3.wav", "song.mp3.txt"},
        {"a.mp3x", kMp3, true, kMp3, "a.mp3x.mp3", "a.mp3x.txt"},
        {"take", kMp3, true, kMp3, "take.mp3", "take.txt"},
        {"take", kWav, true, kWav, "take.wav", "take.txt"},
        {"/r/old.wav/take", kMp3, true, kMp3, "/r/old.wav/take.mp3", "/r/old.wav/take.txt"},
    };
    for (const auto &c : cases) {
        const QString chosen = QString::fromUtf8(c.chosen);
        // Only the last extension of the file name counts: "x.mp3.wav" is WAV. Where there is
        // none, as in "take" or "a.mp3x", the filter decides, and an extension in a folder name
        // has no say.
        const RecordingType type = RecordingNaming::typeFor(chosen, c.filter, c.mp3Offered);
        EXPECT_EQ(type, c.type) << c.chosen;
        // The type found is passed on, not the filter. With the MP3 filter "live.wav" would
        // otherwise turn into "live.wav.mp3".
        const RecordingNames names = RecordingNaming::namesFor(chosen, type);
        EXPECT_EQ(names.audioFile, QString::fromUtf8(c.audio)) << c.chosen;
        EXPECT_EQ(names.textFile, QString::fromUtf8(c.text)) << c.chosen;
    }
}

// The cut is made by length without a look at the extension, so the name passed must already end
// in one of four characters, as the names from namesFor() do.
TEST(RecordingNamesTest, TagTitleIsTheFileNameLessItsLastFourCharacters)
{
    const struct
    {
        // Slashes and backslashes both end the folder part. Names of four characters or fewer,
        // such as ".mp3" and "ab", give an empty title.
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

// Each number is padded to two digits, so 2 becomes "02" and 1 becomes "01", which keeps the names
// of the lessons in order when they are sorted as text.
TEST(RecordingNamesTest, DefaultNameCarriesLessonAndSpeeds)
{
    EXPECT_EQ(RecordingNaming::defaultName(2, 20, 20), QStringLiteral("PaldMorse_02_20_20"));
    EXPECT_EQ(RecordingNaming::defaultName(41, 15, 1), QStringLiteral("PaldMorse_41_15_01"));
    EXPECT_EQ(RecordingNaming::defaultName(64, 80, 70), QStringLiteral("PaldMorse_64_80_70"));
}
