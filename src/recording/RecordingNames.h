#pragma once

#include <QString>

/// The two kinds of audio file a session can be recorded to.
enum class RecordingType
{
    Wav,
    Mp3
};

/// The files one recording writes: the audio and the copy text beside it.
struct RecordingNames
{
    QString audioFile;
    QString textFile;
};

/// The naming rules of the "Record Audio File" command. Pure functions, any thread.
namespace RecordingNaming {

/// The name the save dialog proposes: "PaldMorse_%02d_%02d_%02d" from the characters in the
/// lesson, the character speed and the effective speed in WPM.
QString defaultName(int lessonCharacters, int characterWpm, int effectiveWpm);

/// The audio and text file names for the name chosen in the dialog. When the file-name part
/// ends in ".wav" (".mp3" for MP3, in any letter case) after at least one character, the audio
/// file is the chosen name and the text file is the chosen name less those four characters
/// plus ".txt"; otherwise the audio file gets ".wav" (".mp3") appended and the text file is
/// the chosen name plus ".txt".
RecordingNames namesFor(const QString &chosenName, RecordingType type);

/// The kind of file to record for a name chosen with the dialog's filter chosenType: a name
/// that ends in ".wav" is a WAV recording and one that ends in ".mp3" an MP3 recording (when
/// MP3 is offered), whatever filter was left selected; any other name follows the filter, and
/// MP3 becomes WAV when it is not offered.
RecordingType typeFor(const QString &chosenName, RecordingType chosenType, bool mp3Offered);

/// The ID3 title of an MP3 recording: the file-name part of audioFile without its last four
/// characters (normally ".mp3").
QString tagTitle(const QString &audioFile);

/// The file-name part of a path: what follows the last '/' (or '\\').
QString fileNamePart(const QString &path);

} // namespace RecordingNaming
