#include "render/PlannedLength.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "audio/PcmFormat.h"
#include "session/CopyDisplay.h"
#include "session/SessionEngine.h"
#include "session/SessionState.h"
#include "session/TextFeed.h"
#include "signal/CharacterSynthesis.h"
#include "signal/SignalConditions.h"
#include "util/RandomGenerator.h"

namespace {

// The frames of the positions a feed hands out until it has no more or the session is no
// longer running, counted as the playback ring renders them (a character joined to the
// next while the run-together counter is set).
std::int64_t walkFrames(TextFeed &feed, const std::vector<std::int64_t> &frames,
                        const std::vector<std::int64_t> &joinedFrames)
{
    SessionState state = SessionState::Running;
    std::int64_t total = 0;
    while (state == SessionState::Running) {
        const std::optional<int> position = feed.nextTextCharacter(std::nullopt, state, false);
        if (!position)
            break;
        if (*position < 0 || *position >= static_cast<int>(frames.size()))
            continue;
        int &runTogether = feed.runTogetherCounter();
        total += runTogether != 0 ? joinedFrames[*position] : frames[*position];
        if (runTogether != 0)
            runTogether += 1;
    }
    return total;
}

} // namespace

PlannedLength::PlannedLength(const SessionEngine &engine, int effectiveMode)
    : m_engine(engine)
{
    const ActiveLessonSet &set = engine.activeLessonSet();
    const SignalControls &controls = engine.controls();
    // The lengths do not depend on the draws; a generator of its own keeps the session's
    // sequence as it is.
    RandomGenerator scratch;
    const std::unique_ptr<CharacterSynthesis> synthesis
        = CharacterSynthesis::practice(controls.style);
    m_frames.reserve(static_cast<std::size_t>(set.size()));
    m_joinedFrames.reserve(static_cast<std::size_t>(set.size()));
    for (int i = 0; i < set.size(); ++i) {
        const CharacterSignal signal
            = characterSignal(set.masterPosition(i), controls, engine.fadingPhases(),
                              DitherValues{}, false, effectiveMode);
        // Without the keying effects: the lengths are those of the plain characters.
        const CharacterFrames frames
            = synthesis->frames(set.at(i).code, practiceParameters(signal, controls), scratch);
        m_frames.push_back(frames.full);
        m_joinedFrames.push_back(frames.joined);
    }
}

std::int64_t PlannedLength::textFileFrames(const QList<QByteArray> &lines) const
{
    CopyDisplay copy;
    copy.beginSession(SessionKind::TextFile); // a text kind: nothing is shown or posted
    RandomGenerator scratch;
    TextFeed feed(m_engine.characterList(), copy, scratch, {});
    feed.startSequential(lines);
    return walkFrames(feed, m_frames, m_joinedFrames);
}

std::int64_t PlannedLength::entryFrames(const QByteArray &entry) const
{
    CopyDisplay copy;
    copy.beginSession(SessionKind::RandomEntries);
    RandomGenerator scratch;
    TextFeed feed(m_engine.characterList(), copy, scratch, {});
    // One entry played as a QSO is: its gap, its characters, and the gap that ends it.
    feed.startRandomEntries({entry}, false, true);
    return walkFrames(feed, m_frames, m_joinedFrames);
}
