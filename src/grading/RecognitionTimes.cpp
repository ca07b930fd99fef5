#include "grading/RecognitionTimes.h"

#include <algorithm>
#include <map>

#include "grading/CopyAlignment.h"
#include "session/SessionState.h"

namespace {

// The tokens of a text together with the time of every token that is not a word gap. The
// tokenizer gives the characters of the text in their order with gaps between, so the times
// of the non-gap characters are handed out in that order.
struct TimedTokens
{
    std::vector<GradeToken> tokens;
    std::vector<qint64> times;
    /// Sent text only: when the sound of each token began (the end of the one before).
    std::vector<qint64> starts;
};

void attachTimes(TimedTokens &timed, const std::vector<qint64> &characterTimes)
{
    timed.times.assign(timed.tokens.size(), 0);
    std::size_t next = 0;
    for (std::size_t i = 0; i < timed.tokens.size(); ++i) {
        if (timed.tokens[i] == GradeTokens::kGap)
            continue;
        if (next < characterTimes.size())
            timed.times[i] = characterTimes[next++];
    }
}

TimedTokens sentTokens(const std::vector<SoundEnd> &sent)
{
    QByteArray text;
    std::vector<qint64> ends;
    std::vector<qint64> starts;
    qint64 previousEnd = 0;
    for (const SoundEnd &end : sent) {
        text += end.text;
        for (const char c : end.text) {
            if (isSentCharacter(static_cast<unsigned char>(c))) {
                ends.push_back(end.endMs);
                starts.push_back(previousEnd);
            }
        }
        previousEnd = end.endMs;
    }
    TimedTokens timed{GradeTokens::fromBytes(text), {}, {}};
    attachTimes(timed, starts);
    timed.starts = timed.times;
    attachTimes(timed, ends);
    return timed;
}

TimedTokens typedTokens(const TypedCopy &typed)
{
    std::vector<qint64> times;
    const QString &text = typed.text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSentCharacter(text.at(i).unicode()))
            times.push_back(typed.keyTimes()[static_cast<std::size_t>(i)]);
    }
    TimedTokens timed{GradeTokens::fromText(text), {}, {}};
    attachTimes(timed, times);
    return timed;
}

} // namespace

std::vector<RecognitionTally> measureRecognition(const std::vector<SoundEnd> &sent,
                                                 const TypedCopy &typed)
{
    TimedTokens s = sentTokens(sent);
    const TimedTokens c = typedTokens(typed);
    // What began to sound after the last keystroke cannot be in the copy. Left in, it would
    // let the alignment pair earlier keystrokes with later sounds at no extra cost.
    qint64 lastKey = 0;
    for (const qint64 t : c.times)
        lastKey = std::max(lastKey, t);
    std::size_t heard = s.tokens.size();
    while (heard > 0 && (s.tokens[heard - 1] == GradeTokens::kGap || s.starts[heard - 1] > lastKey))
        --heard;
    s.tokens.resize(heard);
    s.times.resize(heard);
    s.starts.resize(heard);
    std::map<GradeToken, RecognitionTally> tallies;
    std::size_t i = 0;
    std::size_t j = 0;
    for (const AlignmentStep &step : alignCopy(s.tokens, c.tokens)) {
        switch (step.kind) {
        case AlignmentStep::Kind::Correct:
            // A keystroke before the sound began is no recognition of it.
            if (step.sent != GradeTokens::kGap && i < s.times.size() && j < c.times.size()
                && c.times[j] >= s.starts[i]) {
                RecognitionTally &t = tallies[step.sent];
                t.token = step.sent;
                t.count += 1;
                t.totalMs += std::max<qint64>(0, c.times[j] - s.times[i]);
            }
            ++i;
            ++j;
            break;
        case AlignmentStep::Kind::Wrong:
            ++i;
            ++j;
            break;
        case AlignmentStep::Kind::Missed:
            ++i;
            break;
        case AlignmentStep::Kind::Extra:
            ++j;
            break;
        }
    }
    std::vector<RecognitionTally> result;
    for (const auto &[token, tally] : tallies)
        result.push_back(tally);
    return result;
}
