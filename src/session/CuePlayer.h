#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <QObject>

#include "audio/WaveHeader.h"

class AudioBackend;
class Clock;
class WaveOut;

/// Plays a few blocks of sound back to back on a voice of its own (a drill's character, the
/// wait and the tone of a key-press trial) and tells when each block's sound ended on the sound
/// clock: the moment its last frame was handed to the device, the same moment the session's
/// copy timing takes as a buffer's end. Never recorded. Main thread only.
class CuePlayer : public QObject
{
    Q_OBJECT

public:
    /// The program's PCM: interleaved stereo 16-bit values, two per frame.
    using Samples = std::vector<std::int16_t>;

    /// A silent player on backend, which must outlive it. Main thread only.
    explicit CuePlayer(AudioBackend &backend, QObject *parent = nullptr);
    ~CuePlayer() override;

    /// Stops what plays and plays blocks in order, one buffer each; blockEnded follows each
    /// one's end. False when a block is empty or the voice did not open. Main thread only.
    bool play(std::vector<Samples> blocks);
    /// Stops at once; no blockEnded follows. Main thread only.
    void stop();
    /// Now on the sound clock, milliseconds. Main thread only.
    std::int64_t nowMs() const;
    /// The sound clock, for timers that must run on it. Main thread only.
    Clock &clock() const;

signals:
    /// Block index (0..n-1 of the last play) ended at endMs on the sound clock; reported from
    /// a queued call, so the receiver may play again.
    void blockEnded(int index, std::int64_t endMs);

private:
    void headerDone(WaveHeader *header);
    void report(int index, std::int64_t endMs, int generation);

    AudioBackend &m_backend;
    std::unique_ptr<WaveOut> m_waveOut;
    std::vector<Samples> m_blocks;
    // Stable addresses while queued.
    std::deque<WaveHeader> m_headers;
    int m_pending = 0;
    // Counts plays, so a report queued before a stop or a new play is dropped.
    int m_generation = 0;
};
