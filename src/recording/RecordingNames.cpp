/*
 * Derives every file name and title of a recording by plain string work, without looking at the
 * disk.
 */
#include "recording/RecordingNames.h"

#include <algorithm>

namespace RecordingNaming {

QString defaultName(int lessonCharacters, int characterWpm, int effectiveWpm)
{
    // The width pads but never cuts: 5, 20 and 8 give "PaldMorse_05_20_08", while 100 keeps its
    // three digits.
    return QString::asprintf("PaldMorse_%02d_%02d_%02d", lessonCharacters, characterWpm,
                             effectiveWpm);
}

QString fileNamePart(const QString &path)
{
    const qsizetype slash
        = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // Without a separator slash is -1, so the whole path is returned.
    return path.mid(slash + 1);
}

RecordingNames namesFor(const QString &chosenName, RecordingType type)
{
    const QString extension
        = type == RecordingType::Wav ? QStringLiteral(".wav") : QStringLiteral(".mp3");
    // Only the file-name part counts: a folder such as "takes.wav/" must not stop the
    // extension from being added.
    if (fileNamePart(chosenName).contains(extension, Qt::CaseInsensitive))
        return {chosenName, chosenName.chopped(4) + QStringLiteral(".txt")};
    return {chosenName + extension, chosenName + QStringLiteral(".txt")};
}

QString tagTitle(const QString &audioFile)
{
    const QString name = fileNamePart(audioFile);
    // A name of four characters or fewer, such as ".mp3", gives a null title.
    return name.size() > 4 ? name.chopped(4) : QString();
}

} // namespace RecordingNaming
