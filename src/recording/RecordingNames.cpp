/*
 * Turns a chosen name into a recording type, an audio and text file name and a title, by string
 * work alone. typeFor and namesFor both decide through endsIn, so a name whose extension settled
 * its type gets no second one. Cutting four characters relies on both extensions being that long.
 */
#include "recording/RecordingNames.h"

#include <algorithm>

namespace RecordingNaming {

QString defaultName(int lessonCharacters, int characterWpm, int effectiveWpm)
{
    return QString::asprintf("PaldMorse_%02d_%02d_%02d", lessonCharacters, characterWpm,
                             effectiveWpm);
}

QString fileNamePart(const QString &path)
{
    const qsizetype slash
        = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // Without a separator slash is -1, so the whole path comes back.
    return path.mid(slash + 1);
}

namespace {

QString extensionOf(RecordingType type)
{
    return type == RecordingType::Wav ? QStringLiteral(".wav") : QStringLiteral(".mp3");
}

// Only the end of the file-name part counts: a folder such as "takes.wav/" or a name such as
// "a.mp3x" does not end in the extension.
bool endsIn(const QString &name, RecordingType type)
{
    const QString part = fileNamePart(name);
    // A bare ".wav" has nothing before its extension, so it fails here and becomes ".wav.wav".
    return part.size() > 4 && part.endsWith(extensionOf(type), Qt::CaseInsensitive);
}

} // namespace

RecordingNames namesFor(const QString &chosenName, RecordingType type)
{
    if (endsIn(chosenName, type))
        return {chosenName, chosenName.chopped(4) + QStringLiteral(".txt")};
    return {chosenName + extensionOf(type), chosenName + QStringLiteral(".txt")};
}

RecordingType typeFor(const QString &chosenName, RecordingType chosenType, bool mp3Offered)
{
    if (endsIn(chosenName, RecordingType::Wav))
        return RecordingType::Wav;
    // Without MP3, "a.mp3" falls through to WAV, and namesFor then gives "a.mp3.wav".
    if (endsIn(chosenName, RecordingType::Mp3) && mp3Offered)
        return RecordingType::Mp3;
    return chosenType == RecordingType::Mp3 && !mp3Offered ? RecordingType::Wav : chosenType;
}

QString tagTitle(const QString &audioFile)
{
    const QString name = fileNamePart(audioFile);
    return name.size() > 4 ? name.chopped(4) : QString();
}

} // namespace RecordingNaming
