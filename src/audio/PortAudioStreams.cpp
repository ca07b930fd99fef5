/*
 * Turns PortAudio failures into text and ends streams, with the caller's list of started streams
 * deciding which handles may still be passed to PortAudio.
 */
#include "audio/PortAudioStreams.h"

#include <algorithm>

#include <portaudio.h>

#include "audio/StreamLink.h"

namespace PortAudioStreams {

QString errorText(int error)
{
    // Only this code has a host message behind it; a missing or empty one falls through to
    // PortAudio's general text.
    if (error == paUnanticipatedHostError) {
        const PaHostErrorInfo *info = Pa_GetLastHostErrorInfo();
        if (info && info->errorText && *info->errorText)
            return QString::fromLocal8Bit(info->errorText);
    }
    return QString::fromLocal8Bit(Pa_GetErrorText(error));
}

void close(void *stream, PortAudioStarted &started, StreamLink *link)
{
    if (stream && std::erase(started, stream) > 0) {
        Pa_AbortStream(stream);
        Pa_CloseStream(stream);
    }
    delete link;
}

void closeEvery(PortAudioStarted &started)
{
    for (void *stream : started) {
        Pa_AbortStream(stream);
        Pa_CloseStream(stream);
    }
    started.clear();
}

void noteStarted(const OpenedStream &opened, PortAudioStarted &started)
{
    if (opened.stream)
        started.push_back(opened.stream);
}

} // namespace PortAudioStreams
