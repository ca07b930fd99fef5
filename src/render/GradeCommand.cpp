#include "render/GradeCommand.h"

#include <QByteArray>
#include <QDir>

#include "grading/CopyGrade.h"
#include "grading/GradeToken.h"
#include "material/MaterialFile.h"
#include "material/TextEncoding.h"
#include "render/CommandOutput.h"

namespace {

constexpr int kUsageError = 2;

using CommandOutput::writeLine;

int reject(FILE *err, const QString &message)
{
    return CommandOutput::reject(err, "grade", message.toLocal8Bit(), kUsageError);
}

// Far more than the longest text that is graded, even with every gap a line break of many
// blanks; a larger file is refused before it is read.
constexpr qint64 kMaxGradeFileBytes = 4 * 1024 * 1024;

} // namespace

int runGradeCommand(const QStringList &args, FILE *out, FILE *err)
{
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("--")))
            return reject(err, QStringLiteral("unknown option %1").arg(arg));
    }
    if (args.size() != 2)
        return reject(err, QStringLiteral("expected two files: SENT.txt COPY.txt"));

    std::vector<GradeToken> texts[2];
    for (int i = 0; i < 2; ++i) {
        // The same rules as for the material files of a session: a regular file of a
        // bounded size, so a device or a FIFO is refused rather than read or waited for.
        const MaterialFileRead read = readMaterialFile(args.at(i), kMaxGradeFileBytes);
        if (read.status == MaterialFileRead::Status::Missing)
            return reject(err,
                          QStringLiteral("cannot read %1: there is no such file")
                              .arg(QDir::toNativeSeparators(args.at(i))));
        if (read.status == MaterialFileRead::Status::Unreadable)
            return reject(err, read.message);
        // UTF-8, or Latin-1 where the bytes are not UTF-8 (older copy files were Latin-1).
        texts[i] = GradeTokens::fromText(decodeText(read.bytes));
        if (texts[i].size() > static_cast<std::size_t>(GradeTokens::kMaxLength))
            return reject(err,
                          QStringLiteral("%1 is too long to grade (more than %2 characters)")
                              .arg(args.at(i))
                              .arg(GradeTokens::kMaxLength));
    }

    const GradeResult result = gradeTokens(texts[0], texts[1]);
    const GradeCounts &c = result.counts;
    QByteArray score = "Score: " + scoreText(c.scorePermille()).toLatin1();
    if (c.sent == 0)
        score += " (nothing was sent)";
    writeLine(out, score);
    writeLine(out,
              QStringLiteral("Sent %1 characters, copied %2 (word gaps are not counted)")
                  .arg(c.sent)
                  .arg(c.copied)
                  .toLatin1());
    writeLine(out,
              QStringLiteral("Correct %1, wrong %2, missed %3, extra %4")
                  .arg(c.correct)
                  .arg(c.wrong)
                  .arg(c.missed)
                  .arg(c.extra)
                  .toLatin1());

    bool anyError = false;
    for (const CharacterTally &t : result.tallies) {
        if (t.token == GradeTokens::kGap || (t.errors() == 0 && t.extra == 0))
            continue;
        if (!anyError) {
            writeLine(out, "Errors by character:");
            anyError = true;
        }
        writeLine(out,
                  "  " + GradeTokens::displayName(t.token).toUtf8()
                      + QStringLiteral(": sent %1, missed %2, wrong %3, extra %4")
                            .arg(t.sent)
                            .arg(t.missed)
                            .arg(t.wrong)
                            .arg(t.extra)
                            .toLatin1());
    }
    if (!anyError)
        writeLine(out, "No errors.");
    const CharacterTally gaps = result.tally(GradeTokens::kGap);
    if (gaps.missed > 0 || gaps.extra > 0)
        writeLine(out,
                  QStringLiteral("Word gaps missed %1, extra %2 (not counted as errors)")
                      .arg(gaps.missed)
                      .arg(gaps.extra)
                      .toLatin1());
    std::fflush(out);
    return 0;
}
