/*
 * Renders a list of characters into one stereo 16-bit buffer and plays it on a voice that is
 * opened for each sequence and closed after it. play() joins the cleanSound() of each position in
 * m_samples and hands the whole buffer over in one write; the completion notice queues finished(),
 * which releases the header and closes the voice. The device reads m_samples and m_header while
 * the voice is open, so play() has to stop() before it touches either.
 */
#include "session/CharacterPlayer.h"

#include <QMetaObject>

#include "audio/WaveFormat.h"
#include "audio/WaveOut.h"
#include "morse/CharacterList.h"
#include "signal/KeyingEffects.h"
#include "signal/MorseCode.h"
#include "util/RandomGenerator.h"

CharacterPlayer::CharacterPlayer(AudioBackend &backend, QObject *parent)
    : QObject(parent)
    , m_waveOut(std::make_unique<WaveOut>(backend))
{ }

CharacterPlayer::~CharacterPlayer()
{
    // Members are destroyed in reverse order, so the header and the samples would go before the
    // voice; closing here ends playback while both still exist.
    m_waveOut->close();
}

std::vector<std::int16_t> CharacterPlayer::cleanSound(const MorseCharacter &record, int wpm,
                                                      int pitch, int spacing)
{
    // A learner meeting a character hears it clean, whatever the session's keying effects
    // say: no straight key, no weighting, no chirp and no noise, so no random number is
    // drawn and the session's generator is left alone.
    const KeyingEffects clean;
    RandomGenerator unused;
    const MorseCode code(record, wpm, pitch, spacing, clean, unused);
    const int bytes = code.playedBytes(false);
    if (bytes <= 0)
        return {};
    // playedBytes() counts bytes and a value takes two: 4000 bytes make 2000 values, which is 1000
    // stereo frames.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes) / 2);
    code.Render(samples.data(), 0, false, 100);
    return samples;
}

bool CharacterPlayer::play(const CharacterList &list, const std::vector<int> &positions, int wpm,
                           int pitch, int spacing)
{
    stop();
    m_samples.clear();
    for (const int position : positions) {
        if (position < 0 || position >= list.size())
            continue;
        const std::vector<std::int16_t> sound = cleanSound(list.at(position), wpm, pitch, spacing);
        m_samples.insert(m_samples.end(), sound.begin(), sound.end());
    }
    if (m_samples.empty())
        return false;
    if (m_waveOut->open(WaveFormat::pcm(), CompletionMode::WindowMessages,
                        [this](WaveHeader *header) {
                            // Closed once the notice has been delivered, not inside it.
                            if (header)
                                QMetaObject::invokeMethod(this, &CharacterPlayer::finished,
                                                          Qt::QueuedConnection);
                        })
        != WaveResult::Ok)
        return false;
    // A fresh header also drops the done mark of the last sequence, which finished() tests.
    m_header = WaveHeader{};
    m_header.data = reinterpret_cast<char *>(m_samples.data());
    m_header.bufferLength = static_cast<std::uint32_t>(m_samples.size() * 2);
    if (m_waveOut->prepare(&m_header) != WaveResult::Ok
        || m_waveOut->write(&m_header) != WaveResult::Ok) {
        // No playingChanged here: true has not been emitted yet for this sequence.
        m_waveOut->close();
        return false;
    }
    emit playingChanged(true);
    return true;
}

void CharacterPlayer::stop()
{
    if (!m_waveOut->isOpen())
        return;
    m_waveOut->close();
    emit playingChanged(false);
}

bool CharacterPlayer::isPlaying() const
{
    return m_waveOut->isOpen();
}

void CharacterPlayer::finished()
{
    // A call queued before a stop() or a new play() can arrive late; it then finds the voice
    // closed or the new header not done, and must not end the new sequence.
    if (!m_waveOut->isOpen() || !m_header.done)
        return;
    m_waveOut->unprepare(&m_header);
    m_waveOut->close();
    emit playingChanged(false);
}
