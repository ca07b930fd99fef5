#pragma once

#include <cstdint>
#include <functional>

#include <QByteArray>
#include <QString>

#include "render/RenderOptions.h"

class SessionEngine;

/// How a render ended.
struct RenderResult
{
    /// 0 written; 2 bad options, unreadable material or an output that cannot be written
    /// (nothing is left behind then); 1 the session itself went wrong; 128 + N stopped by
    /// signal N (nothing is left behind either).
    int exitCode = 1;
    /// One line for the user when exitCode is not 0.
    QString message;
    QString audioFile;
    QString textFile;
    /// Frames of audio written.
    std::int64_t frames = 0;
};

/// "pald-trainer render": one whole session on the virtual back end, with a session engine
/// exactly as the window drives it, started from a private copy of the stored settings with
/// the options written over it (the user's settings are never written). What a listener
/// would hear -- the mix of every voice: the practice signal and, with QRM, the two
/// interfering stations -- goes to the audio file, and the copy text to the file beside it,
/// as a recording of the session would hold them. The session begins at once: the starting
/// delay ("Pause") is a help for a learner at the key and is skipped. Both files are written
/// out of sight (RenderOutput) and put in place together only once both are complete.
/// Main thread only; needs a QCoreApplication.
class SessionRenderer
{
public:
    /// Called with the frames rendered so far and the frames the session is expected to
    /// last (0 when unknown, as for a text file).
    using ProgressHandler = std::function<void(std::int64_t frames, std::int64_t expected)>;

    explicit SessionRenderer(RenderOptions options);

    /// Runs just before the session starts, with the engine ready (for tests and tools).
    void setBeforeStart(std::function<void(SessionEngine &)> hook)
    {
        m_beforeStart = std::move(hook);
    }
    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }
    /// Asked between steps: a signal number other than 0 stops the render, which then
    /// leaves nothing behind.
    void setStopSignal(std::function<int()> received) { m_stopSignal = std::move(received); }
    /// False: the working files are written in a staging folder from the start even where
    /// unnamed files could be had (RenderOutput; for tests and tools).
    void setUnnamedFiles(bool allowed) { m_unnamedFiles = allowed; }
    /// True: the virtual back end is driven through the event loop, with the stored completion
    /// route, as a session in the window is driven, instead of by its own queue (for tests
    /// that compare the two).
    void setThroughEventLoop(bool on) { m_throughEventLoop = on; }
    /// The bytes of the output's name in the file system, when Qt cannot say the name (one
    /// in another encoding); the options' name is then only what messages show.
    void setOutputBytes(QByteArray bytes) { m_outputBytes = std::move(bytes); }

    /// Renders the session. Main thread only.
    RenderResult run();

private:
    RenderOptions m_options;
    std::function<void(SessionEngine &)> m_beforeStart;
    ProgressHandler m_progress;
    std::function<int()> m_stopSignal;
    QByteArray m_outputBytes;
    bool m_unnamedFiles = true;
    bool m_throughEventLoop = false;
};
