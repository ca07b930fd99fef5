/*
 * Runs a loop of playing a character and judging the key typed for it. ask plays an index;
 * blockEnded and answer then meet in judge, which records the result and calls ask again with a
 * fresh draw or the same index. m_endMs separates the two phases: while it is empty a key is only
 * held in m_early, and once it is set a key is judged at once.
 */
#include "session/RecognitionDrill.h"

#include <algorithm>
#include <numeric>

#include "session/CharacterPlayer.h"
#include "session/CuePlayer.h"
#include "util/RandomGenerator.h"

namespace {

// The character's sound up to the end of its last mark: the gap after it would only delay the
// moment its time starts from.
CuePlayer::Samples characterSound(const MorseCharacter &record, int wpm, int pitch)
{
    CuePlayer::Samples samples = CharacterPlayer::cleanSound(record, wpm, pitch, 1000);
    std::size_t end = samples.size();
    // Trimming in pairs keeps whole frames of two samples. A sound of nothing but zeros ends up
    // empty, which ask treats as a failure.
    while (end >= 2 && samples[end - 1] == 0 && samples[end - 2] == 0)
        end -= 2;
    samples.resize(end);
    return samples;
}

} // namespace

RecognitionDrill::RecognitionDrill(CuePlayer &player, RandomDraws random, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_random(std::move(random))
{
    connect(&m_player, &CuePlayer::blockEnded, this, &RecognitionDrill::blockEnded);
}

RecognitionDrill::~RecognitionDrill() = default;

bool RecognitionDrill::start(Options options)
{
    stop();
    m_options = std::move(options);
    m_answers.clear();
    // Drawn before m_running is set, so a list with nothing to draw leaves the drill idle and
    // emits no soundFailed.
    const int first = draw();
    if (first < 0)
        return false;
    m_running = true;
    return ask(first, false);
}

void RecognitionDrill::answer(const QString &typed)
{
    if (!m_running || typed.trimmed().isEmpty())
        return;
    const std::int64_t now = m_player.nowMs();
    if (!m_endMs) {
        // Only the first key counts while the character sounds.
        if (!m_early)
            m_early = typed;
        return;
    }
    judge(typed, now);
}

void RecognitionDrill::stop()
{
    m_running = false;
    m_current = -1;
    m_endMs.reset();
    m_early.reset();
    m_player.stop();
}

std::optional<int> RecognitionDrill::current() const
{
    if (!m_running || m_current < 0)
        return std::nullopt;
    return m_current;
}

int RecognitionDrill::draw()
{
    const std::vector<DrillCharacter> &characters = m_options.characters;
    const std::int64_t total = std::accumulate(
        characters.begin(), characters.end(), std::int64_t{0},
        [](std::int64_t sum, const DrillCharacter &c) { return sum + std::max(0, c.weight); });
    // The total is summed in 64 bits and must fit the 32-bit argument below; an empty list gives 0
    // and ends here too.
    if (total <= 0 || total > INT32_MAX)
        return -1;
    std::int64_t at = m_random.below(static_cast<std::int32_t>(total));
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Uses up the draw weight by weight: with weights 2, 0 and 3, a draw of 1 gives index 0
        // and a draw of 2 gives index 2.
        at -= std::max(0, characters[i].weight);
        if (at < 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool RecognitionDrill::ask(int index, bool repeated)
{
    if (index < 0) {
        stop();
        return false;
    }
    m_current = index;
    m_endMs.reset();
    m_early.reset();
    const MorseCharacter &record = m_options.characters[static_cast<std::size_t>(index)].record;
    CuePlayer::Samples sound = characterSound(record, m_options.wpm, m_options.pitch);
    if (sound.empty() || !m_player.play({std::move(sound)})) {
        stop();
        emit soundFailed();
        return false;
    }
    emit asking(index, repeated);
    return true;
}

void RecognitionDrill::blockEnded(int, std::int64_t endMs)
{
    // The first end reported for a character stands; later ones, or one arriving after stop, are
    // ignored.
    if (!m_running || m_endMs)
        return;
    m_endMs = endMs;
    if (m_early)
        judge(*m_early, endMs);
}

void RecognitionDrill::judge(const QString &typed, std::int64_t pressMs)
{
    const DrillCharacter &asked = m_options.characters[static_cast<std::size_t>(m_current)];
    DrillAnswer answer;
    answer.expected = QString::fromStdString(asked.record.display);
    // typed may refer to m_early, which stop and ask clear, so it must be used up before the
    // signal below.
    answer.answered = typed;
    answer.code = QString::fromStdString(asked.record.code);
    // A press 650 ms after the sound with a key-press time of 250 ms counts as 400 ms; a negative
    // result becomes 0.
    const std::int64_t heard = pressMs - *m_endMs - m_options.keyPressMs;
    answer.ms = static_cast<int>(std::clamp<std::int64_t>(heard, 0, INT32_MAX));
    answer.limitMs = m_options.limitMs;
    answer.right = typed.compare(answer.expected, Qt::CaseInsensitive) == 0;
    m_answers.push_back(answer);
    emit answered(m_answers.back());
    // The receiver may have stopped the drill.
    if (!m_running)
        return;
    if (answer.inTime())
        ask(draw(), false);
    else
        ask(m_current, true);
}
