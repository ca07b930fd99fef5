#pragma once

#include <cstdint>
#include <map>

#include <QElapsedTimer>
#include <QTimer>

#include "audio/AudioBackend.h"
#include "audio/RealClock.h"

class SilentVoice;

/// Plays nothing but gives every buffer back when a device would have finished it: each
/// voice's buffers are laid end to end on a monotonic clock, and a QTimer on the main thread
/// hands back those whose end has passed. Lengths are kept on average, however late the
/// timer fires. Used when no sound device opens. Main thread only.
class SilentBackend final : public AudioBackend
{
public:
    SilentBackend();
    /// Every WaveOut on it must be closed first.
    ~SilentBackend() override;

    AudioBackendKind kind() const override { return AudioBackendKind::Silent; }
    Clock &clock() override { return m_clock; }
    std::unique_ptr<AudioVoice> openVoice(VoiceClient &client, QString *errorText) override;

private:
    friend class SilentVoice;

    std::int64_t nowFrames() const;
    void schedule();
    void dispatch();

    RealClock m_clock;
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    int m_nextId = 0;
    std::map<int, SilentVoice *> m_voices; // by id, which is the order of opening
};
