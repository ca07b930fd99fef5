#pragma once

#include <QString>

#include "audio/WaveHeader.h"
#include "audio/WaveResult.h"

/// The receiver of a voice's finished headers (WaveOut).
class VoiceClient
{
public:
    /// One finished header, in write order. Called by the back end on the main thread only.
    virtual void voiceFinished(WaveHeader *header) = 0;

protected:
    ~VoiceClient() = default;
};

/// One output stream of a back end, with its own queue of headers. Made by
/// AudioBackend::openVoice; used through WaveOut. Main thread only.
class AudioVoice
{
public:
    /// Stops the voice at once. Afterwards the back end touches none of its headers and
    /// reports none of them.
    virtual ~AudioVoice() = default;
    /// Queues a header behind the ones already queued. Main thread only.
    virtual WaveResult write(WaveHeader *header, QString *errorText) = 0;
    /// Stops playing and reports every header not yet reported through
    /// VoiceClient::voiceFinished, in write order, before it returns. Main thread only.
    virtual void reset() = 0;
};
