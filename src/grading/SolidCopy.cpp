#include "grading/SolidCopy.h"

#include <algorithm>
#include <map>

#include "grading/CopyAlignment.h"
#include "grading/GradeToken.h"
#include "session/SessionState.h"

namespace {

// A sent character with the span of its sound and what the copy made of it: errors at it
// (wrong or missed) and characters typed before it that were not sent.
struct SentCharacter
{
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    bool error = false;
    int extrasBefore = 0;
};

// The sent tokens and, for every token that is not a word gap, the span of its sound.
struct SentText
{
    std::vector<GradeToken> tokens;
    std::vector<SentCharacter> characters; // one per token; a gap's entry is unused
};

SentText sentText(const std::vector<SoundEnd> &sent)
{
    QByteArray text;
    std::vector<SentCharacter> spans;
    std::int64_t previousEnd = sent.empty() ? 0 : sent.front().endMs;
    for (const SoundEnd &end : sent) {
        text += end.text;
        for (const char c : end.text) {
            if (isSentCharacter(static_cast<unsigned char>(c)))
                spans.push_back(SentCharacter{previousEnd, end.endMs});
        }
        previousEnd = end.endMs;
    }
    SentText result{GradeTokens::fromBytes(text), {}};
    result.characters.resize(result.tokens.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < result.tokens.size() && next < spans.size(); ++i) {
        if (result.tokens[i] != GradeTokens::kGap)
            result.characters[i] = spans[next++];
    }
    return result;
}

// The sent characters alone, each with what the copy made of it; extras after the last
// sent character are counted in *trailingExtras.
std::vector<SentCharacter> judgedCharacters(const SentText &sent, const QString &typed,
                                            int *trailingExtras)
{
    std::vector<SentCharacter> characters = sent.characters;
    int pendingExtras = 0;
    std::size_t i = 0;
    for (const AlignmentStep &step : alignCopy(sent.tokens, GradeTokens::fromText(typed))) {
        if (step.kind == AlignmentStep::Kind::Extra) {
            if (step.copied != GradeTokens::kGap)
                ++pendingExtras;
            continue;
        }
        if (step.sent != GradeTokens::kGap) {
            characters[i].error = step.kind != AlignmentStep::Kind::Correct;
            characters[i].extrasBefore = pendingExtras;
            pendingExtras = 0;
        }
        ++i;
    }
    *trailingExtras = pendingExtras;
    std::vector<SentCharacter> kept;
    for (std::size_t t = 0; t < sent.tokens.size(); ++t) {
        if (sent.tokens[t] != GradeTokens::kGap)
            kept.push_back(characters[t]);
    }
    return kept;
}

std::int64_t longestSolidRun(const std::vector<SentCharacter> &characters)
{
    std::int64_t longest = 0;
    std::size_t runStart = characters.size();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const SentCharacter &c = characters[i];
        if (c.extrasBefore > 0)
            runStart = characters.size();
        if (c.error) {
            runStart = characters.size();
            continue;
        }
        if (runStart == characters.size())
            runStart = i;
        longest = std::max(longest, c.endMs - characters[runStart].startMs);
    }
    return longest;
}

// Whether some run of sent characters lasting at least spanMs holds fewer than limit errors.
// The errors of a run are its characters' own and the extras typed between them (those
// before its first character belong outside it); for each first character, the shortest run
// from it that lasts long enough is the one with the fewest.
bool someSpanWithFewErrors(const std::vector<SentCharacter> &characters, std::int64_t spanMs,
                           int limit)
{
    // errorsBefore[k]: the errors of characters 0..k-1, extras included.
    std::vector<int> errorsBefore(characters.size() + 1, 0);
    for (std::size_t k = 0; k < characters.size(); ++k)
        errorsBefore[k + 1]
            = errorsBefore[k] + (characters[k].error ? 1 : 0) + characters[k].extrasBefore;
    std::size_t last = 0;
    for (std::size_t first = 0; first < characters.size(); ++first) {
        last = std::max(last, first);
        while (last < characters.size()
               && characters[last].endMs - characters[first].startMs < spanMs)
            ++last;
        if (last == characters.size())
            return false;
        const int errors
            = (characters[first].error ? 1 : 0) + errorsBefore[last + 1] - errorsBefore[first + 1];
        if (errors < limit)
            return true;
    }
    return false;
}

} // namespace

SolidCopyJudgement judgeSolidCopy(const std::vector<SoundEnd> &sent, const QString &typed,
                                  SolidCopyRule rule)
{
    int trailingExtras = 0;
    const std::vector<SentCharacter> characters
        = judgedCharacters(sentText(sent), typed, &trailingExtras);
    SolidCopyJudgement judgement;
    judgement.longestSolidMs = longestSolidRun(characters);
    judgement.errors = trailingExtras;
    for (const SentCharacter &c : characters)
        judgement.errors += (c.error ? 1 : 0) + c.extrasBefore;
    switch (rule) {
    case SolidCopyRule::OneMinuteSolid:
        judgement.passed = judgement.longestSolidMs >= SolidCopy::kOneMinuteMs;
        break;
    case SolidCopyRule::ThreeMinutesFewErrors:
        judgement.passed = someSpanWithFewErrors(characters, SolidCopy::kThreeMinutesMs,
                                                 SolidCopy::kThreeMinuteErrorLimit);
        break;
    }
    return judgement;
}

std::vector<PracticeResult> proficiencyBestsBySpeed(const std::vector<PracticeResult> &results)
{
    std::map<int, PracticeResult> best;
    for (const PracticeResult &r : results) {
        if (r.kind != QLatin1String(SolidCopy::kRecordName)
            || !r.details.value(QStringLiteral("completed")).toBool(true))
            continue;
        const auto found = best.find(r.wpm);
        const bool earlier = found != best.end() && r.recordedAt < found->second.recordedAt;
        if (found == best.end() || r.score > found->second.score
            || (r.score == found->second.score && earlier))
            best[r.wpm] = r;
    }
    std::vector<PracticeResult> bests;
    for (const auto &[wpm, r] : best)
        bests.push_back(r);
    return bests;
}
