#pragma once

#include <vector>

#include <QString>

class StreamLink;

/// The program's PortAudio streams that are open and started. A PaStream is a void in
/// PortAudio's own header, which this one leaves to the files that call PortAudio.
using PortAudioStarted = std::vector<void *>;

/// What opening a stream gave, on the worker.
struct OpenedStream
{
    void *stream = nullptr; ///< the PaStream, opened and started; nullptr on failure
    QString deviceName;
    QString notice; ///< the named device was not there
    QString errorText;
    double latency = 0.0;
};

/// The streams' side of PortAudio, on the worker thread that started it.
namespace PortAudioStreams {

/// PortAudio's reason for error (a PaError), or the host's own where it gave one. Worker only.
QString errorText(int error);

/// Closes a stream that no longer plays and frees its link once no callback can come. On the
/// worker: on a server that has died this may never return, and then both are left behind. A
/// stream that is no longer among the started ones was closed before a rescan already.
void close(void *stream, PortAudioStarted &started, StreamLink *link);

/// Closes every stream still started, before PortAudio is terminated. Pa_Terminate would
/// close them itself only when it really ends PortAudio: another stream of the program (the
/// sidetone) keeps it started, and a stream left running would go on calling into a freed
/// link. Worker only.
void closeEvery(PortAudioStarted &started);

/// Keeps a stream that was opened and started among the started ones. Worker only.
void noteStarted(const OpenedStream &opened, PortAudioStarted &started);

} // namespace PortAudioStreams
