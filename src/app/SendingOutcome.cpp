/*
 * Turns the decoded characters of one sending attempt into graded practice items and then into the
 * row kept as progress. gradeSending flattens the characters into grading tokens that remember
 * their source character, so each item can carry that character's timing error. Against a prompt
 * the tokens are aligned with the prompt's; in free sending each token is judged alone and no
 * grade is set. record only reads a finished outcome, and the presence of a grade decides whether
 * prompt figures are stored.
 */
#include "app/SendingOutcome.h"

#include <cmath>

#include <QJsonArray>

#include "grading/GradeToken.h"

namespace {

// The decoded text's tokens with, for each, the character it came from (-1 for a word gap).
struct DecodedTokens
{
    std::vector<GradeToken> tokens;
    std::vector<int> characterOf;
};

// Both vectors grow together, so one index serves both. A character whose text gives several
// tokens repeats its index for each.
DecodedTokens tokensOf(const std::vector<DecodedCharacter> &characters)
{
    DecodedTokens out;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const DecodedCharacter &c = characters[i];
        if (c.wordGapBefore && !out.tokens.empty()) {
            out.tokens.push_back(GradeTokens::kGap);
            out.characterOf.push_back(-1);
        }
        const QString text = c.text.isEmpty() ? QStringLiteral("*") : c.text;
        for (const GradeToken token : GradeTokens::fromText(text)) {
            // Gaps come only from wordGapBefore above, so every gap token has -1 as its character.
            if (token == GradeTokens::kGap)
                continue;
            out.tokens.push_back(token);
            out.characterOf.push_back(static_cast<int>(i));
        }
    }
    return out;
}

QString tokenText(GradeToken token)
{
    if (token == GradeTokens::kGap)
        return QStringLiteral(" ");
    // A negative token means nothing was copied at that step; it becomes an empty text.
    if (token == GradeTokens::kForeign || token < 0)
        return {};
    return QString(QChar(token)).toUpper();
}

double rounded(double value, double step)
{
    // With step 0.1, 17.26 becomes 173 steps, so 17.3.
    return std::round(value / step) * step;
}

} // namespace

const char *sendRecordName(SendMode mode)
{
    switch (mode) {
    case SendMode::Free:
        return "send free";
    case SendMode::Prompt:
        return "send prompt";
    case SendMode::Echo:
        return "send echo";
    }
    // Reached only by a value outside the enumerators.
    return "send free";
}

QString decodedText(const std::vector<DecodedCharacter> &characters)
{
    QString text;
    for (const DecodedCharacter &c : characters) {
        if (c.wordGapBefore && !text.isEmpty())
            text += u' ';
        text += c.text.isEmpty() ? QStringLiteral("*") : c.text.toUpper();
    }
    return text;
}

// With a 60 ms dit, a 66 ms dit, a 60 ms gap and a 162 ms dah are off by 0.1, 0 and 0.1, giving
// 6.7 percent.
double characterTimingError(const DecodedCharacter &character)
{
    // Keeps both divisors below, the dit length and the count, above zero.
    if (character.marks.empty() || character.ditNs <= 0.0)
        return 0.0;
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = 0; i < character.marks.size(); ++i) {
        const DecodedMark &mark = character.marks[i];
        const double ideal = (mark.dah ? 3.0 : 1.0) * character.ditNs;
        sum += std::abs(static_cast<double>(mark.endNs - mark.startNs) / ideal - 1.0);
        ++count;
        // The first mark has no inner gap before it.
        if (i > 0) {
            const double gap = static_cast<double>(mark.startNs - character.marks[i - 1].endNs);
            sum += std::abs(gap / character.ditNs - 1.0);
            ++count;
        }
    }
    return 100.0 * sum / count;
}

SendingOutcome gradeSending(SendMode mode, const QString &prompt,
                            const std::vector<DecodedCharacter> &characters)
{
    SendingOutcome outcome;
    outcome.mode = mode;
    outcome.prompt = mode == SendMode::Free ? QString() : prompt;
    outcome.sent = decodedText(characters);
    outcome.analysis = KeyingAnalysis::of(characters);
    const DecodedTokens decoded = tokensOf(characters);
    // Gives 0 for a missing token and for a word gap, neither of which has a character to time.
    const auto errorOf = [&](int tokenIndex) {
        const int c = tokenIndex < 0 ? -1 : decoded.characterOf[tokenIndex];
        return c < 0 ? 0.0 : rounded(characterTimingError(characters[c]), 0.1);
    };
    if (mode == SendMode::Free) {
        for (std::size_t i = 0; i < decoded.tokens.size(); ++i) {
            const GradeToken token = decoded.tokens[i];
            if (token == GradeTokens::kGap)
                continue;
            const QString text = tokenText(token);
            // In free sending only a code that is no character is wrong.
            outcome.items.push_back(
                {text, text, std::nullopt, token != '*', errorOf(static_cast<int>(i))});
        }
        return outcome;
    }
    // For the grader the prompt is the sent side and the learner's keying the copied side.
    const std::vector<GradeToken> sent = GradeTokens::fromText(outcome.prompt);
    outcome.grade = gradeTokens(sent, decoded.tokens);
    // The copied tokens in order, to find each aligned one's index among them.
    int copiedIndex = 0;
    for (const AlignmentStep &step : outcome.grade->steps) {
        // Must advance for extras and gaps too, before they are skipped. If A, an extra X and B
        // were keyed for "AB", B is copied token 2; without counting X it would get X's timing.
        const int thisCopied = step.copied >= 0 ? copiedIndex++ : -1;
        // Items follow the prompt's characters, so extras show only in the grade. A missed
        // character stays, with empty copied text and error 0.
        if (step.kind == AlignmentStep::Kind::Extra || step.sent == GradeTokens::kGap)
            continue;
        outcome.items.push_back({tokenText(step.sent), tokenText(step.copied), std::nullopt,
                                 step.kind == AlignmentStep::Kind::Correct, errorOf(thisCopied)});
    }
    return outcome;
}

PracticeResult SendingOutcome::record(const QDateTime &at) const
{
    PracticeResult result;
    result.recordedAt = at;
    result.kind = QString::fromLatin1(sendRecordName(mode));
    // The row holds whole words per minute, while the details keep a decimal: 17.6 is stored as 18
    // and 17.6.
    result.wpm = static_cast<int>(std::lround(analysis.wpm));
    result.score = analysis.timingScore;
    const KeyingAnalysis &a = analysis;
    QJsonArray worst;
    for (const QString &c : a.worstCharacters)
        worst.append(c);
    result.details = QJsonObject{
        {QStringLiteral("wpm"), rounded(a.wpm, 0.1)},
        {QStringLiteral("characterWpm"), rounded(a.characterWpm, 0.1)},
        {QStringLiteral("dahDitRatio"), rounded(a.dahDitRatio, 0.01)},
        {QStringLiteral("elementGapDits"), rounded(a.elementGapDits, 0.01)},
        {QStringLiteral("characterGapDits"), rounded(a.characterGapDits, 0.01)},
        {QStringLiteral("wordGapDits"), rounded(a.wordGapDits, 0.01)},
        {QStringLiteral("ditSpreadPercent"), rounded(a.ditSpreadPercent, 0.1)},
        {QStringLiteral("dahSpreadPercent"), rounded(a.dahSpreadPercent, 0.1)},
        {QStringLiteral("elementGapSpreadPercent"), rounded(a.elementGapSpreadPercent, 0.1)},
        {QStringLiteral("characterGapSpreadPercent"), rounded(a.characterGapSpreadPercent, 0.1)},
        {QStringLiteral("wordGapSpreadPercent"), rounded(a.wordGapSpreadPercent, 0.1)},
        {QStringLiteral("characters"), a.characterCount},
        {QStringLiteral("worst"), worst},
        {QStringLiteral("sent"), sent},
    };
    // Free sending leaves both keys out, so readers must expect them to be absent.
    if (grade) {
        result.details.insert(QStringLiteral("prompt"), prompt);
        result.details.insert(QStringLiteral("copyPermille"), grade->counts.scorePermille());
    }
    result.items = items;
    return result;
}
