#include "decoding/TimelineDecoder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "decoding/LengthClusters.h"
#include "decoding/MorseCodeBook.h"

namespace {

using MarkLengths::keepLast;
constexpr std::size_t kMarkWindow = MarkLengths::kWindow;
// The marks that show a new speed on their own, and how far from the old one it must be.
constexpr std::size_t kNewSpeedMarks = 6;
constexpr double kNewSpeedRatio = 1.5;
constexpr double kNewSpeedDahOverDit = 2.2;
constexpr double kNewSpeedSpread = 0.3;
// The character and word gaps of the last few words, in dits.
constexpr std::size_t kGapWindow = 16;
constexpr double kDahOverDit = MarkLengths::kDahOverDit;
// Word gaps are more than this much longer than character gaps (7/3 in standard timing); a
// character and the word gap after it take more than this much longer than the character
// and a character gap (at least 10/7 in standard timing).
constexpr double kWordOverCharacter = 1.6;
constexpr double kWordOverCharacterPeriod = 1.25;
// A gap is foretold when it lies this close to what a way of spacing foretells; the classic
// way is taken from this many foretold gaps on.
constexpr double kForetold = 0.1;
constexpr int kPeriodHitsFrom = 3;
// The gap between elements ends, and a character gap begins, at two dits.
constexpr double kCharacterGapDits = 2.0;
// No gap shorter than five dits ends a word.
constexpr double kLeastWordGapDits = 5.0;
// Before the speed is known, a pause of this many times the longest mark ends the guessing.
constexpr double kPauseOverLongestMark = 8.0;

} // namespace

struct TimelineDecoder::State
{
    // The speed: the dit and dah lengths of the recent marks.
    std::deque<double> recentMarks;
    // The recent gaps after characters, in dits, each with the length of the character
    // before it, in dits.
    std::deque<std::pair<double, double>> recentLongGaps;
    double lastCharacterDits = 0.0;
    double ditNs = 0.0;
    double dahNs = 0.0;
    // The recent gaps between the elements of a character, ns.
    std::deque<double> recentElementGaps;
    bool established = false;
    // The transitions before the speed is known; decoded once it is.
    KeyTimeline held;

    bool keyDown = false;
    bool anyMark = false;
    std::int64_t lastNs = 0;
    std::int64_t downNs = 0;
    std::int64_t upNs = 0;

    // The character being keyed.
    std::vector<DecodedMark> marks;
    bool wordGapBefore = false;
    std::int64_t gapBeforeNs = 0;
    bool spaceShown = false;

    std::vector<DecodedCharacter> characters;
    QString text;

    void observeMark(double lengthNs);
    void settleOnOneGroup(const KeyTimeline &timeline);
    void replayHeld();
    void process(const KeyTransition &transition);
    void endGap(std::int64_t gapNs);
    void closeCharacter();
    double wordGapThresholdDits(double characterDits) const;
    double ratio() const { return dahNs > 0.0 && ditNs > 0.0 ? dahNs / ditNs : 3.0; }
    double unitNs() const;
};

// The dit as the sender's rhythm has it: half of a dit and the gap after it. A light or a
// heavy hand (or a tone whose edges take time) shortens the one as much as it lengthens the
// other, so the gaps are measured against the rhythm, not against the marks alone.
double TimelineDecoder::State::unitNs() const
{
    if (recentElementGaps.empty())
        return ditNs;
    double gap = 0.0;
    for (const double g : recentElementGaps)
        gap += g;
    gap /= static_cast<double>(recentElementGaps.size());
    return 0.5 * (ditNs + std::clamp(gap, 0.5 * ditNs, 2.0 * ditNs));
}

void TimelineDecoder::State::observeMark(double lengthNs)
{
    // A mark of no length (two edges at one time) still counts as one, but cannot make the
    // dit nothing.
    recentMarks.push_back(std::max(lengthNs, 1.0));
    keepLast(recentMarks, kMarkWindow);
    if (established && recentMarks.size() > kNewSpeedMarks) {
        // The last two characters or so, on their own, at a clearly other speed: the sender
        // has changed speed, and what came before no longer tells the dit.
        const LengthClusters latest = LengthClusters::of(
            {recentMarks.end() - static_cast<std::ptrdiff_t>(kNewSpeedMarks), recentMarks.end()},
            kDahOverDit);
        // Both kinds must have moved the same way, and stand as far apart and as clearly as a
        // dit and a dah do: a hand that makes some characters heavy and others light is no
        // new speed.
        const double ditMoved = std::log(latest.shortMean / ditNs);
        const double dahMoved = std::log(latest.longMean / dahNs);
        if (latest.two && latest.longMean >= kNewSpeedDahOverDit * latest.shortMean
            && latest.shortSpread + latest.longSpread < kNewSpeedSpread
            && std::abs(ditMoved) > std::log(kNewSpeedRatio)
            && std::abs(dahMoved) > std::log(kNewSpeedRatio) && ditMoved * dahMoved > 0.0) {
            keepLast(recentMarks, kNewSpeedMarks);
            recentElementGaps.clear();
        }
    }
    const LengthClusters c
        = LengthClusters::of({recentMarks.begin(), recentMarks.end()}, kDahOverDit);
    if (c.two) {
        ditNs = c.shortMean;
        dahNs = c.longMean;
        established = true;
        return;
    }
    if (!established)
        return;
    // Only one kind of element lately (a run of "s" and "h", or of "o" and "m"): it is the
    // kind whose length it is nearer to, and the other follows at the sender's last ratio.
    const double r = ratio();
    const double mean = c.shortMean;
    if (std::abs(std::log(mean / ditNs)) <= std::abs(std::log(mean / dahNs))) {
        ditNs = mean;
        dahNs = mean * r;
    } else {
        dahNs = mean;
        ditNs = mean / r;
    }
}

// Every mark so far is of one length: dits when the gaps between them are as long as they
// are (or there is no such gap), dahs when the shortest gap is a third of them.
void TimelineDecoder::State::settleOnOneGroup(const KeyTimeline &timeline)
{
    if (recentMarks.empty())
        return;
    double mean = 0.0;
    for (const double m : recentMarks)
        mean += m;
    mean /= static_cast<double>(recentMarks.size());
    double shortestGap = 0.0;
    for (std::size_t i = 1; i + 1 < timeline.size(); ++i) {
        if (!timeline[i].down && timeline[i + 1].down) {
            const auto gap = static_cast<double>(timeline[i + 1].atNs - timeline[i].atNs);
            if (shortestGap == 0.0 || gap < shortestGap)
                shortestGap = gap;
        }
    }
    const bool dahs = shortestGap > 0.0 && mean > 2.0 * shortestGap;
    ditNs = dahs ? mean / 3.0 : mean;
    dahNs = 3.0 * ditNs;
    established = true;
}

void TimelineDecoder::State::replayHeld()
{
    const KeyTimeline timeline = std::move(held);
    held.clear();
    keyDown = false;
    anyMark = false;
    for (const KeyTransition &t : timeline)
        process(t);
}

void TimelineDecoder::State::process(const KeyTransition &t)
{
    if (t.down) {
        if (anyMark)
            endGap(t.atNs - upNs);
        downNs = t.atNs;
        keyDown = true;
        return;
    }
    keyDown = false;
    anyMark = true;
    upNs = t.atNs;
    marks.push_back(DecodedMark{downNs, t.atNs, false});
}

void TimelineDecoder::State::endGap(std::int64_t gapNs)
{
    const double gapDits = static_cast<double>(gapNs) / unitNs();
    if (!marks.empty() && gapDits < kCharacterGapDits) {
        // between two elements of one character
        recentElementGaps.push_back(static_cast<double>(gapNs));
        keepLast(recentElementGaps, kMarkWindow);
        return;
    }
    if (!marks.empty())
        closeCharacter();
    recentLongGaps.emplace_back(gapDits, lastCharacterDits);
    while (recentLongGaps.size() > kGapWindow)
        recentLongGaps.pop_front();
    wordGapBefore = spaceShown || gapDits >= wordGapThresholdDits(lastCharacterDits);
    gapBeforeNs = gapNs;
}

// Two ways of spacing slowly are told apart by what stays the same: a character gap of its
// own length (Farnsworth), or one that grows with the character before it, so that the
// character and its gap together take a fixed multiple of their standard time (the classic
// spacing). Each way foretells the character gaps from the recent ones; the way that foretells
// clearly more of them right is taken.
double TimelineDecoder::State::wordGapThresholdDits(double characterDits) const
{
    if (recentLongGaps.empty())
        return kLeastWordGapDits;
    std::vector<double> plain, period;
    for (const auto &[gap, before] : recentLongGaps) {
        plain.push_back(gap);
        period.push_back((gap + before) / (before + 3.0));
    }
    const LengthClusters byGap = LengthClusters::of(plain, kWordOverCharacter);
    const LengthClusters byPeriod = LengthClusters::of(period, kWordOverCharacterPeriod);
    int gapHits = 0, periodHits = 0;
    for (const auto &[gap, before] : recentLongGaps) {
        const double fromPeriod = byPeriod.shortMean * (before + 3.0) - before;
        gapHits += std::abs(gap / byGap.shortMean - 1.0) <= kForetold ? 1 : 0;
        periodHits += std::abs(gap / fromPeriod - 1.0) <= kForetold ? 1 : 0;
    }

    double threshold = 0.0;
    if (periodHits >= kPeriodHitsFrom && periodHits > 1.5 * gapHits) {
        const double boundary
            = byPeriod.two ? byPeriod.boundary() : byPeriod.shortMean * kWordOverCharacterPeriod;
        threshold = boundary * (characterDits + 3.0) - characterDits;
    } else {
        // With one kind alone so far, it is taken for character gaps (the more common kind)
        // and words begin at the geometric mean of 3 and 7 from it.
        threshold = byGap.two ? byGap.boundary() : byGap.shortMean * std::sqrt(7.0 / 3.0);
    }
    return std::max(threshold, kLeastWordGapDits);
}

void TimelineDecoder::State::closeCharacter()
{
    const double dahFrom = std::sqrt(ditNs * dahNs);
    DecodedCharacter c;
    c.marks = std::move(marks);
    marks.clear();
    for (DecodedMark &m : c.marks) {
        m.dah = static_cast<double>(m.endNs - m.startNs) >= dahFrom;
        c.code += m.dah ? QLatin1Char('-') : QLatin1Char('.');
    }
    c.text = MorseCodeBook::textOf(c.code);
    c.wordGapBefore = !characters.empty() && wordGapBefore;
    c.gapBeforeNs = characters.empty() ? 0 : gapBeforeNs;
    c.ditNs = unitNs();
    lastCharacterDits
        = static_cast<double>(c.marks.back().endNs - c.marks.front().startNs) / c.ditNs;
    if (c.wordGapBefore && !spaceShown)
        text += QLatin1Char(' ');
    text += c.text.isEmpty() ? QStringLiteral("*") : c.text;
    spaceShown = false;
    wordGapBefore = false;
    characters.push_back(std::move(c));
}

TimelineDecoder::TimelineDecoder()
    : m_state(std::make_unique<State>())
{ }

TimelineDecoder::~TimelineDecoder() = default;

void TimelineDecoder::feed(const KeyTransition &transition)
{
    State &s = *m_state;
    // A repeated edge says nothing new, and a time from before the last one is taken as
    // happening at it, so a source's jitter cannot make a length negative.
    if (transition.down == s.keyDown)
        return;
    const KeyTransition t{std::max(transition.atNs, s.lastNs), transition.down};
    s.lastNs = t.atNs;
    const bool wasEstablished = s.established;
    if (!t.down)
        s.observeMark(static_cast<double>(t.atNs - s.downNs));
    if (!wasEstablished) {
        s.held.push_back(t);
        s.keyDown = t.down;
        if (t.down)
            s.downNs = t.atNs;
        if (s.established) // this mark showed both kinds
            s.replayHeld();
        return;
    }
    s.process(t);
}

void TimelineDecoder::advanceTo(std::int64_t nowNs)
{
    State &s = *m_state;
    if (s.keyDown)
        return;
    if (!s.established) {
        if (s.recentMarks.empty())
            return;
        const double longest = *std::max_element(s.recentMarks.begin(), s.recentMarks.end());
        if (static_cast<double>(nowNs - s.lastNs) < kPauseOverLongestMark * longest)
            return;
        s.settleOnOneGroup(s.held);
        s.replayHeld();
    }
    if (!s.anyMark)
        return;
    const double gapDits = static_cast<double>(nowNs - s.upNs) / s.unitNs();
    if (!s.marks.empty() && gapDits >= kCharacterGapDits)
        s.closeCharacter();
    // A word gap shows at once only once a character gap has been seen to measure it by:
    // the first long gap of slow spacing must not read as the end of a word.
    if (s.marks.empty() && !s.spaceShown && !s.characters.empty() && !s.recentLongGaps.empty()
        && gapDits >= s.wordGapThresholdDits(s.lastCharacterDits)) {
        s.text += QLatin1Char(' ');
        s.spaceShown = true;
    }
}

void TimelineDecoder::finish()
{
    State &s = *m_state;
    if (!s.established && !s.recentMarks.empty()) {
        s.settleOnOneGroup(s.held);
        s.replayHeld();
    }
    // A mark still down when the input ends has no length; it is left out.
    if (s.established && !s.marks.empty())
        s.closeCharacter();
    s.keyDown = false;
}

QString TimelineDecoder::takeText()
{
    QString taken;
    std::swap(taken, m_state->text);
    return taken;
}

const std::vector<DecodedCharacter> &TimelineDecoder::characters() const
{
    return m_state->characters;
}

double TimelineDecoder::ditNs() const
{
    return m_state->established ? m_state->unitNs() : 0.0;
}

double TimelineDecoder::wpm() const
{
    const double dit = ditNs();
    return dit > 0.0 ? 1.2e9 / dit : 0.0;
}
