#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include <QString>

class PortAudioWorker;
class SendingEngine;

/// The sidetone's own PortAudio output stream, beside the session's and apart from it: small
/// buffers for a short delay from key to sound, while the session's stream keeps its long
/// ones for a busy machine. Its callback runs the sending engine, so the keyer keeps the
/// stream's sample clock; with the sidetone off the stream still runs, silent, for that
/// clock. Every call into PortAudio runs on a worker of its own, so a sound server that
/// hangs never blocks the window. Main thread only, except the callback.
class SidetoneStream
{
public:
    /// Frames per buffer when none is asked for: the smallest that played without running
    /// dry on a busy machine (bench/README.md).
    static constexpr int kDefaultBufferFrames = 384;
    /// The smallest buffer the stream asks for, in frames.
    static constexpr int kMinBufferFrames = 32;

    /// A stream for engine, which must outlive it; not open yet. Main thread only.
    explicit SidetoneStream(SendingEngine &engine);
    /// Closes the stream. Main thread only.
    ~SidetoneStream();
    SidetoneStream(const SidetoneStream &) = delete;
    SidetoneStream &operator=(const SidetoneStream &) = delete;

    /// Opens and starts the stream on the output device of that name (empty: the system's
    /// default) with bufferFrames frames a buffer (0: kDefaultBufferFrames); empty when it
    /// plays, otherwise one translated sentence saying why not. A named device that is not
    /// there gives the default device and a sentence in notice. Main thread only.
    QString open(const QString &deviceName, int bufferFrames, QString *notice = nullptr);
    /// Stops and closes the stream; after it returns the engine is no longer called, even
    /// when the sound server does not answer. Main thread only.
    void close();

    bool isOpen() const { return m_stream != nullptr; }
    /// The name of the device that plays. Main thread only.
    QString deviceName() const { return m_deviceName; }
    /// The frames a buffer asked for, and the output latency the stream reports in seconds.
    int bufferFrames() const { return m_bufferFrames; }
    double outputLatency() const { return m_latency; }

    /// Buffers the device ran dry before, since open(). Any thread.
    std::uint64_t underflowCount() const;
    /// Buffers the callback has made since open(). Any thread.
    std::uint64_t callbackCount() const;
    /// The monotonic clock less PortAudio's stream time at the last callback, in ns: how the
    /// stream's times are tied to the key's. Any thread.
    std::int64_t streamClockOffsetNs() const;
    /// From the last callback to the time its first frame reaches the device, in ns: what
    /// the device itself holds. Any thread.
    std::int64_t deviceDelayNs() const;

    /// How long open() and close() wait for the sound system, in milliseconds.
    static constexpr int kCallTimeoutMs = 5000;

    struct Link;

private:
    SendingEngine &m_engine;
    std::shared_ptr<Link> m_link; // shared with the callback's stream until it is closed
    void *m_stream = nullptr;
    QString m_deviceName;
    int m_bufferFrames = 0;
    double m_latency = 0.0;
    std::unique_ptr<PortAudioWorker> m_worker;
};
