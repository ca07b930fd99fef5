#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

#include "audio/WaveHeader.h"
#include "audio/WaveOut.h"

class AudioBackend;

/// The four playback buffers of the trainer on one voice, used in rotation. Every buffer the
/// voice hands back, and every priming notice, becomes one request on the main thread, posted
/// behind whatever is already queued there (AudioBackend::postCall); the owner answers a request by
/// rendering the next buffer with renderAndQueue. Each buffer carries a copy of the text it was
/// queued with, which comes back with its request. The ring knows nothing of what the bytes mean.
/// Main thread only.
class PlaybackRing
{
public:
    static constexpr int kHeaderCount = 4;
    /// Bytes of each block: 12.5 seconds of the program's PCM format.
    static constexpr std::uint32_t kBlockBytes = 2205000;

    /// A buffer that came back: its index in the rotation and the text it was queued with.
    struct ReturnedBuffer
    {
        int header = 0;
        QByteArray text;
    };

    /// One request: the buffer that came back, or none for a priming notice.
    using RequestHandler = std::function<void(const std::optional<ReturnedBuffer> &returned)>;
    /// Fills block (capacity bytes, 2-byte aligned) and returns the bytes to play.
    using RenderFunction = std::function<std::uint32_t(char *block, std::uint32_t capacity)>;
    /// Receives exactly the bytes queued, before they are queued.
    using RecordFunction = std::function<void(const char *data, std::uint32_t bytes)>;
    /// What went wrong with the device; the ring goes on.
    enum class Problem
    {
        /// The voice could not be opened.
        OpenFailed,
        PrepareFailed,
        UnprepareFailed,
        WriteFailed,
    };
    /// Reports a problem with the device's text about it (empty where it has none).
    using MessageFunction = std::function<void(Problem problem, const QString &deviceText)>;

    /// Reserves the four blocks; the voice is not open yet. backend must outlive the ring.
    /// Main thread only.
    PlaybackRing(AudioBackend &backend, RequestHandler onRequest, MessageFunction onMessage);
    ~PlaybackRing();
    PlaybackRing(const PlaybackRing &) = delete;
    PlaybackRing &operator=(const PlaybackRing &) = delete;

    /// Opens the voice with the given completion route. A failure is shown with the title
    /// WaveOut::openFailureTitle() and the device's text, and the ring stays silent. Main thread
    /// only.
    bool open(CompletionMode mode);
    /// Closes the voice; requests not yet delivered are dropped. Main thread only.
    void close();
    bool isOpen() const;

    /// Where the bytes of each buffer go before it is queued (a recorder); may be empty.
    void setRecorder(RecordFunction record) { m_record = std::move(record); }

    /// Two notices without a buffer through the completion route, so that two requests
    /// without a buffer follow. Main thread only.
    void prime();

    /// Takes the next header in rotation, unprepares it, has render fill its block, hands
    /// the bytes to the recorder, gives the header its own copy of text, prepares it and
    /// queues it. Failures are shown and the step goes on. Main thread only.
    void renderAndQueue(const RenderFunction &render, const QByteArray &text);

    /// The header the next renderAndQueue takes, 0..3; carried over between sessions.
    int nextHeader() const { return m_nextHeader; }
    /// Requests still to come: buffers queued and priming notices not yet answered.
    int outstandingRequests() const { return m_outstanding; }
    /// Buffers written to the voice and not yet back.
    int buffersInFlight() const;
    /// A header, as it stands now.
    const WaveHeader &header(int index) const { return m_headers.at(index); }
    /// The text header index carries back.
    const QByteArray &headerText(int index) const { return m_texts.at(index); }

private:
    void finished(WaveHeader *header);
    void deliver(const std::optional<ReturnedBuffer> &returned);

    AudioBackend &m_backend;
    RequestHandler m_onRequest;
    MessageFunction m_onMessage;
    RecordFunction m_record;
    std::array<WaveHeader, kHeaderCount> m_headers{};
    std::array<std::unique_ptr<std::int16_t[]>, kHeaderCount> m_blocks;
    std::array<QByteArray, kHeaderCount> m_texts;
    int m_nextHeader = 0;
    int m_outstanding = 0;
    std::uint64_t m_generation = 0; // one per opening of the voice
    // Declared last so that it goes first: the voice stops before the blocks are released.
    std::unique_ptr<WaveOut> m_waveOut;
};
