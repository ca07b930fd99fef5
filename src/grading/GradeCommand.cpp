/*
 * Grades one text file against another from the command line and prints a plain-text report.
 * Arguments are checked first, then both files are read, decoded and turned into tokens, and only
 * then is the pair graded, so a rejected call writes nothing to out. Every failure goes through
 * reject(), which supplies the exit code.
 */
#include "grading/GradeCommand.h"

#include <optional>

#include <QByteArray>
#include <QFile>

#include "grading/CopyGrade.h"
#include "grading/GradeToken.h"
#include "material/TextEncoding.h"

namespace {

constexpr int kUsageError = 2;

void writeLine(FILE *stream, const QByteArray &line)
{
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stream);
    std::fputc('\n', stream);
}

// Returns the exit code, so a caller can report and leave in one statement.
int reject(FILE *err, const QString &message)
{
    writeLine(err, QByteArrayLiteral("pald-trainer grade: ") + message.toLocal8Bit());
    std::fflush(err);
    return kUsageError;
}

std::optional<QByteArray> readFile(const QString &path, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own: a read that breaks off just gives fewer bytes.
    // Without this check a truncated text would be graded as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace

int runGradeCommand(const QStringList &args, FILE *out, FILE *err)
{
    // Runs before the count check, so a lone "--x" is named as an unknown option. A single leading
    // hyphen still passes as a file name.
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("--")))
            return reject(err, QStringLiteral("unknown option %1").arg(arg));
    }
    if (args.size() != 2)
        return reject(err, QStringLiteral("expected two files: SENT.txt COPY.txt"));

    std::vector<GradeToken> texts[2];
    for (int i = 0; i < 2; ++i) {
        QString reason;
        const std::optional<QByteArray> bytes = readFile(args.at(i), &reason);
        if (!bytes)
            return reject(err, QStringLiteral("cannot read %1: %2").arg(args.at(i), reason));
        // UTF-8, or Latin-1 where the bytes are not UTF-8 (older copy files were Latin-1).
        texts[i] = GradeTokens::fromText(decodeText(*bytes));
        // The limit counts tokens, not bytes: a run of blanks is one token, so a larger file may
        // still fit. Exactly kMaxLength passes.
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
              QStringLiteral("Sent %1, copied %2 (word gaps count as one character each)")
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
        // A character that was never sent but was copied has no errors(), only extra, and is
        // listed too.
        if (t.errors() == 0 && t.extra == 0)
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
    std::fflush(out);
    // A poor copy still returns 0; the exit code tells only whether grading took place.
    return 0;
}
