/*
 * Turns a recording into text and keying figures and prints them. Samples pass from WavReader
 * through ToneDetector, whose key transitions feed TimelineDecoder; the decoded characters then go
 * to KeyingAnalysis. decodeRecording() reports failure in the result's error field, and
 * runDecodeCommand() turns that into an exit status. Results are printed after the last check, so
 * a rejected run leaves out untouched.
 */
#include "render/DecodeCommand.h"

#include <vector>

#include <QByteArray>
#include <QDir>

#include "decoding/TimelineDecoder.h"
#include "decoding/ToneDetector.h"
#include "recording/WavReader.h"
#include "render/CommandOutput.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kNothingFound = 1;
constexpr std::int64_t kPieceFrames = 65536;

void writeLine(FILE *stream, const QString &line)
{
    CommandOutput::writeLine(stream, line.toUtf8());
}

int reject(FILE *err, int status, const QString &message)
{
    return CommandOutput::reject(err, "decode", message.toUtf8(), status);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

DecodedRecording decodeRecording(const QString &fileName)
{
    DecodedRecording result;
    WavReader reader(fileName);
    if (!reader.isOpen()) {
        result.error = reader.errorText();
        return result;
    }
    ToneDetector detector(ToneDetector::Options{.sampleRate = reader.sampleRate()});
    TimelineDecoder decoder;
    // Runs after each piece and once more at the end, handing the transitions to the decoder in
    // the order the detector gives them.
    const auto feedDecoder = [&] {
        for (const KeyTransition &t : detector.take())
            decoder.feed(t);
    };
    std::vector<float> piece(kPieceFrames);
    std::int64_t at = 0;
    while (true) {
        const std::int64_t got = reader.readMono(piece.data(), kPieceFrames);
        if (got == 0)
            break;
        // The start time in nanoseconds comes from the total frame count, so rounding does not add
        // up: at 44100 frames/s the second piece starts at 1486077097. A WAV data size has 32
        // bits, so the product stays within 64 bits.
        detector.feed(piece.data(), static_cast<std::size_t>(got),
                      at * 1'000'000'000 / reader.sampleRate());
        at += got;
        feedDecoder();
    }
    // readMono() returns 0 both at the end and on an error. This check tells them apart, so a
    // partly read file yields an error and not a shortened text.
    if (!reader.isOpen()) {
        result.error = reader.errorText();
        return result;
    }
    // The order matters: the detector's last transitions must reach the decoder before the decoder
    // is finished.
    detector.finish();
    feedDecoder();
    decoder.finish();
    result.text = decoder.takeText().trimmed();
    result.analysis = KeyingAnalysis::of(decoder.characters());
    result.pitchHz = detector.pitchHz();
    return result;
}

int runDecodeCommand(const QStringList &args, FILE *out, FILE *err)
{
    // Options are checked before the count, so "--x a.wav" is reported as an unknown option. A
    // file whose name starts with "--" can be given as "./--name.wav".
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("--")))
            return reject(err, kUsageError, QStringLiteral("unknown option %1").arg(arg));
    }
    if (args.size() != 1)
        return reject(err, kUsageError, QStringLiteral("expected one file: FILE.wav"));

    const DecodedRecording r = decodeRecording(args.first());
    if (!r.error.isEmpty())
        return reject(err, kUsageError, r.error);
    const KeyingAnalysis &a = r.analysis;
    // A readable file without Morse gets status 1, apart from the 2 for wrong arguments and
    // unreadable files.
    if (a.characterCount == 0)
        return reject(
            err, kNothingFound,
            QStringLiteral("no Morse was found in %1").arg(QDir::toNativeSeparators(args.first())));

    writeLine(out, r.text);
    writeLine(out,
              QStringLiteral("Speed: %1 wpm (PARIS), characters at %2 wpm")
                  .arg(fixed(a.wpm, 1), fixed(a.characterWpm, 1)));
    writeLine(out, QStringLiteral("Dah/dit ratio: %1").arg(fixed(a.dahDitRatio, 2)));
    writeLine(out,
              QStringLiteral("Gaps in dits: element %1, character %2, word %3")
                  .arg(fixed(a.elementGapDits, 2), fixed(a.characterGapDits, 2),
                       fixed(a.wordGapDits, 2)));
    // A percent sign with no digit after it is not a place marker, so it is printed as it stands:
    // "dits 12.3 %".
    writeLine(out,
              QStringLiteral("Spread: dits %1 %, dahs %2 %, element gaps %3 %, character "
                             "gaps %4 %, word gaps %5 %")
                  .arg(fixed(a.ditSpreadPercent, 1), fixed(a.dahSpreadPercent, 1),
                       fixed(a.elementGapSpreadPercent, 1), fixed(a.characterGapSpreadPercent, 1),
                       fixed(a.wordGapSpreadPercent, 1)));
    writeLine(out, QStringLiteral("Timing score: %1 of 100").arg(a.timingScore));
    QStringList worst;
    for (const QString &c : a.worstCharacters)
        worst << c;
    writeLine(out,
              QStringLiteral("Worst characters: %1")
                  .arg(worst.isEmpty() ? QStringLiteral("none") : worst.join(QLatin1Char(' '))));
    writeLine(out,
              QStringLiteral("Characters: %1, tone at %2 Hz")
                  .arg(a.characterCount)
                  .arg(fixed(r.pitchHz, 0)));
    std::fflush(out);
    return 0;
}
