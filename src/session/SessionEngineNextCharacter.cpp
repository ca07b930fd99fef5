#include "session/SessionEngine.h"

#include <algorithm>

#include <QMetaMethod>

#include "audio/AudioBackend.h"
#include "audio/Clock.h"
#include "audio/PcmFormat.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "signal/CharacterSynthesis.h"
#include "signal/SignalConditions.h"
#include "signal/SineRuns.h"

// The next-character request: a buffer comes back, the next character is chosen and
// rendered into it, and the buffer is queued again.

namespace {

// The characters of a played buffer's text as Check Copy counts the sent ones: word gaps
// (blanks and control bytes) and the run-together marker are none.
int countedCharacters(const QByteArray &text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return isSentCharacter(static_cast<unsigned char>(c));
    }));
}

} // namespace

// --- The next-character request ----------------------------------------------------------

void SessionEngine::onBufferReturned(const std::optional<PlaybackRing::ReturnedBuffer> &returned)
{
    m_effectiveMode = m_store.read(Setting::EffectiveMode);
    if (!m_lesson->activeLessonSet().exists())
        return;

    m_sentCounter += 1;
    if (returned)
        m_charactersSent += countedCharacters(returned->text);
    // The characters played so far, as Check Copy will count them; the word gaps are not.
    // Formatted only for someone who shows it (not for a render).
    if (isSignalConnected(QMetaMethod::fromSignal(&SessionEngine::statusTextChanged)))
        emit statusTextChanged(
            m_charactersSent > 0 ? tr("  %1 characters sent").arg(m_charactersSent) : QString());

    std::optional<QByteArray> text;
    if (returned) {
        text = returned->text;
        // The buffer comes back when its sound has played: the end of that character.
        if (m_keepSoundEnds)
            m_soundEnds.push_back(SoundEnd{returned->text, m_audio.clock().elapsedMs()});
    }

    switch (m_state) {
    case SessionState::Running:
        if (m_randomGroupMode) {
            m_feed->clearRunTogether();
            m_copy.takeReturnedText(text, m_state);
            renderAndQueue(m_lesson->nextGroupCharacter(m_controls));
        } else {
            const bool lengthReached = elapsedSeconds() >= 60 * m_sessionMinutes;
            const std::optional<int> position
                = m_feed->nextTextCharacter(text, m_state, lengthReached);
            if (position)
                renderAndQueue(*position);
        }
        break;
    case SessionState::Finishing:
        m_copy.takeReturnedText(text, m_state);
        m_state = SessionState::Finished;
        break;
    case SessionState::Finished:
        if (holdEndForLastWord(text))
            break;
        endOfSession(m_heldEnd ? *m_heldEnd : text);
        m_heldEnd.reset();
        break;
    }

    if (m_deferredBegin && m_ring->outstandingRequests() == 0)
        beginNow();
    followSessionPhase();
}

void SessionEngine::renderAndQueue(int position)
{
    const ActiveLessonSet &set = m_lesson->activeLessonSet();
    if (position < 0 || position >= set.size())
        return;
    const MorseCharacter &record = set.at(position);
    const int masterPosition = set.masterPosition(position);

    int &runTogether = m_feed->runTogetherCounter();
    const bool joined = runTogether != 0;
    QByteArray text = QByteArray::fromStdString(record.display);
    if (runTogether == 1)
        text.prepend('^');
    if (runTogether != 0)
        runTogether += 1;

    // A word gap after a word carries what follows the word.
    const bool afterWord = m_afterWord && position == 0 && !m_wordSent.isEmpty();
    if (m_afterWord && position != 0)
        m_wordSent += QByteArray::fromStdString(record.display);

    const auto render = [&](char *block, std::uint32_t capacity) -> std::uint32_t {
        const std::uint32_t bytes
            = renderCharacter(record, masterPosition, joined, block, capacity);
        return afterWord ? bytes + writeAfterWord(block + bytes, capacity - bytes) : bytes;
    };
    m_ring->renderAndQueue(render, text);
}

std::uint32_t SessionEngine::writeAfterWord(char *block, std::uint32_t capacity)
{
    // At the signal level the learner has set, without the fading of the moment: the voice
    // is as loud as the marks' steady peak.
    SignalControls steady = m_controls;
    steady.qsb = false;
    const SentWord word{m_wordSent, m_randomGroupMode,
                        SineRuns::kPeak * characterLevel(steady, m_phases) / 100};
    m_wordSent.clear();
    const std::uint32_t room = capacity - capacity % Pcm::kBytesPerFrame;
    const std::uint32_t bytes = std::min(m_afterWord(word, block, room), room);
    return m_controls.noiseIndex > 0 ? addNoiseUnder(block, bytes, room) : bytes;
}

std::uint32_t SessionEngine::addNoiseUnder(char *block, std::uint32_t bytes, std::uint32_t capacity)
{
    // The receiver's noise goes on under what follows a word, as it does through every word
    // gap: whole word gaps of the signal as it stands, one after another, added to it (its
    // last pause grows to the end of the last gap, so that the noise is never cut).
    const ActiveLessonSet &set = m_lesson->activeLessonSet();
    std::vector<std::int16_t> bed(capacity / sizeof(std::int16_t));
    auto *into = reinterpret_cast<char *>(bed.data());
    std::uint32_t done = 0;
    while (bytes > 0 && done < bytes) {
        const std::uint32_t written = renderCharacter(set.at(0), set.masterPosition(0), false,
                                                      into + done, capacity - done);
        if (written == 0)
            break;
        done += written;
    }
    auto *values = reinterpret_cast<std::int16_t *>(block);
    const std::size_t answer = bytes / sizeof(std::int16_t);
    for (std::size_t i = 0; i < done / sizeof(std::int16_t); ++i) {
        const int said = i < answer ? values[i] : 0;
        values[i] = static_cast<std::int16_t>(
            std::clamp(said + int(bed[i]), -int(Pcm::kClamp), int(Pcm::kClamp)));
    }
    return std::max(bytes, done);
}

bool SessionEngine::holdEndForLastWord(const std::optional<QByteArray> &returnedText)
{
    if (!m_afterWord)
        return false;
    if (!m_heldEnd) {
        // The session's last buffer is back: the last word, when no gap has followed it yet,
        // gets a buffer of its own, which carries no text.
        m_heldEnd = returnedText;
        if (!m_wordSent.isEmpty() && !m_stopCommanded)
            m_ring->renderAndQueue(
                [this](char *block, std::uint32_t capacity) {
                    return writeAfterWord(block, capacity);
                },
                QByteArray());
    }
    return m_ring->outstandingRequests() > 0;
}

std::uint32_t SessionEngine::renderCharacter(const MorseCharacter &record, int masterPosition,
                                             bool joined, char *block, std::uint32_t capacity)
{
    const CharacterSignal signal
        = characterSignal(masterPosition, m_controls, m_phases, m_lesson->dither(),
                          m_randomGroupMode, m_effectiveMode);
    m_switches.handOverForCharacter(m_controls);
    // The style may change between sessions (and between two characters of a test).
    if (!m_synthesis || m_synthesisStyle != m_controls.style) {
        m_synthesis = CharacterSynthesis::practice(m_controls.style);
        m_synthesisStyle = m_controls.style;
    }
    CharacterParameters parameters = practiceParameters(signal, m_controls);
    parameters.effects = m_switches.effects;
    SynthesisStream stream{&m_random, &m_timeline, &m_noise, nullptr};
    return m_synthesis->write(record.code, parameters, joined, stream, block, capacity);
}
