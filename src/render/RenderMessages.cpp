/*
 * Builds the short texts a render reports with: a result with its message, one line picked out of
 * a longer text, and frame counts as durations.
 */
#include "render/RenderMessages.h"

#include "audio/PcmFormat.h"

namespace {

constexpr std::int64_t kFramesPerSecond = Pcm::kFramesPerSecond;

} // namespace

RenderResult failure(int exitCode, const QString &message)
{
    RenderResult result;
    result.exitCode = exitCode;
    result.message = message;
    return result;
}

QString firstLine(const QString &text)
{
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    return line.isEmpty() ? text.trimmed() : line;
}

QString reasonLine(const QString &text)
{
    // Trimmed before the cut, because a closing line break would leave the last section empty.
    const QString line = text.trimmed().section(QLatin1Char('\n'), -1).trimmed();
    return line.isEmpty() ? text.trimmed() : line;
}

QString minutesAndSeconds(std::int64_t frames)
{
    // Minutes do not wrap at 60: 3725 seconds give "62:05".
    const std::int64_t seconds = frames / kFramesPerSecond;
    return QString::asprintf("%02lld:%02lld", static_cast<long long>(seconds / 60),
                             static_cast<long long>(seconds % 60));
}

QString hoursAndMinutes(std::int64_t frames)
{
    const std::int64_t minutes = frames / kFramesPerSecond / 60;
    return QString::asprintf("%lld h %02lld min", static_cast<long long>(minutes / 60),
                             static_cast<long long>(minutes % 60));
}
