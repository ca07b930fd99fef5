#include "render/RenderCommandLine.h"

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

#include "render/RenderCommand.h"
#include "render/RenderMessages.h"
#include "render/RenderOptions.h"
#include "render/StopSignals.h"

int runRenderCommand(const QStringList &args, FILE *out, FILE *err,
                     const QHash<QString, QByteArray> &fileNameBytes)
{
    RenderOptions options;
    QString error;
    if (!parseRenderOptions(args, &options, &error)) {
        std::fprintf(err, "%s\n", qPrintable(error));
        return 2;
    }
    // An output name Qt could not read as given is shown as Qt reads it and written under
    // the bytes it came as.
    const QByteArray outputBytes = fileNameBytes.value(options.outputFile);
    if (!outputBytes.isEmpty())
        options.outputFile = QFile::decodeName(outputBytes);
    SessionRenderer renderer(options);
    renderer.setOutputBytes(outputBytes);
    const StopSignals stopSignals;
    renderer.setStopSignal([&stopSignals] { return stopSignals.received(); });
#if defined(Q_OS_UNIX)
    const bool terminal = ::isatty(::fileno(err)) == 1;
#else
    const bool terminal = false;
#endif
    QElapsedTimer wall;
    wall.start();
    qint64 lastShown = 0;
    bool shown = false;
    if (terminal) {
        renderer.setProgressHandler([&](std::int64_t frames, std::int64_t expected) {
            // Only a render that takes a while says how far it is.
            if (wall.elapsed() < 500 || wall.elapsed() - lastShown < 200)
                return;
            lastShown = wall.elapsed();
            shown = true;
            if (expected > 0)
                std::fprintf(err, "\rrendering %s of %s", qPrintable(minutesAndSeconds(frames)),
                             qPrintable(minutesAndSeconds(expected)));
            else
                std::fprintf(err, "\rrendering %s", qPrintable(minutesAndSeconds(frames)));
            std::fflush(err);
        });
    }
    const RenderResult result = renderer.run();
    // The outcome is settled: a signal from here on would only cut the report short.
    StopSignals::holdBack();
    if (shown)
        std::fprintf(err, "\r\033[K");
    if (result.exitCode != 0) {
        std::fprintf(err, "%s\n", qPrintable(result.message));
        return result.exitCode;
    }
    std::fprintf(out, "Wrote %s (%s) and %s\n",
                 qPrintable(QDir::toNativeSeparators(result.audioFile)),
                 qPrintable(minutesAndSeconds(result.frames)),
                 qPrintable(QDir::toNativeSeparators(result.textFile)));
    // A script reads this line; one that was lost is a failure to report, though the files
    // themselves are complete and stay.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        const int reason = errno;
        std::fprintf(err, "render: wrote %s and %s, but could not say so on the output: %s\n",
                     qPrintable(QDir::toNativeSeparators(result.audioFile)),
                     qPrintable(QDir::toNativeSeparators(result.textFile)),
                     qPrintable(QString::fromLocal8Bit(std::strerror(reason))));
        return 1;
    }
    return 0;
}
