#include "audio/PlaybackRing.h"

#include <algorithm>
#include <cstring>

#include "audio/AudioBackend.h"
#include "audio/WaveFormat.h"

PlaybackRing::PlaybackRing(AudioBackend &backend, RequestHandler onRequest,
                           MessageFunction onMessage)
    : m_backend(backend)
    , m_onRequest(std::move(onRequest))
    , m_onMessage(std::move(onMessage))
    , m_waveOut(std::make_unique<WaveOut>(backend))
{
    for (int i = 0; i < kHeaderCount; ++i) {
        // Reserved once: a block is reused by every character that passes through its header.
        // Left uncleared: only the bytes a render has just written are ever played or recorded.
        m_blocks[i] = std::make_unique_for_overwrite<std::int16_t[]>(kBlockBytes / 2);
        m_headers[i].data = reinterpret_cast<char *>(m_blocks[i].get());
        m_headers[i].user = static_cast<std::uintptr_t>(i);
    }
}

PlaybackRing::~PlaybackRing()
{
    close();
}

bool PlaybackRing::open(CompletionMode mode)
{
    const WaveResult result = m_waveOut->open(WaveFormat::pcm(), mode,
                                              [this](WaveHeader *header) { finished(header); });
    if (result != WaveResult::Ok) {
        if (m_onMessage)
            m_onMessage(Problem::OpenFailed, m_waveOut->errorText(result));
        return false;
    }
    return true;
}

void PlaybackRing::close()
{
    if (!m_waveOut->isOpen())
        return;
    m_waveOut->close();
    // Requests already posted belong to the voice that has just gone; they are dropped when
    // they arrive, because the count no longer expects them.
    ++m_generation;
    m_outstanding = 0;
}

bool PlaybackRing::isOpen() const
{
    return m_waveOut->isOpen();
}

int PlaybackRing::buffersInFlight() const
{
    return m_waveOut->queuedCount();
}

void PlaybackRing::prime()
{
    for (int i = 0; i < 2; ++i) {
        if (m_waveOut->notifyEmpty() == WaveResult::Ok)
            ++m_outstanding;
    }
}

void PlaybackRing::renderAndQueue(const RenderFunction &render, const QByteArray &text)
{
    WaveHeader *header = &m_headers[m_nextHeader];
    const int index = m_nextHeader;
    m_nextHeader = m_nextHeader + 1;
    if (m_nextHeader > 3)
        m_nextHeader = 0;

    if (m_waveOut->unprepare(header) != WaveResult::Ok && m_onMessage)
        m_onMessage(Problem::UnprepareFailed, QString());

    const std::uint32_t bytes = render ? render(header->data, kBlockBytes) : 0;
    header->bufferLength = std::min(bytes, kBlockBytes);

    if (m_record)
        m_record(header->data, header->bufferLength);

    // Each header keeps a text of its own, so a text given to a later header can never
    // change what an earlier one brings back.
    m_texts[index] = text;
    header->user = static_cast<std::uintptr_t>(index);

    if (m_waveOut->prepare(header) != WaveResult::Ok && m_onMessage)
        m_onMessage(Problem::PrepareFailed, QString());

    const WaveResult written = m_waveOut->write(header);
    if (written == WaveResult::Ok) {
        ++m_outstanding;
    } else if (m_onMessage) {
        m_onMessage(Problem::WriteFailed, m_waveOut->errorText(written));
    }
}

void PlaybackRing::finished(WaveHeader *header)
{
    std::optional<ReturnedBuffer> returned;
    if (header) {
        const int index = static_cast<int>(header->user);
        returned = ReturnedBuffer{index, m_texts[index]};
    }
    // Forwarded as a request of its own, in both completion routes, so the owner sees the
    // same requests in the same order whichever route the notice took.
    const std::uint64_t generation = m_generation;
    m_backend.postCall(m_waveOut.get(), [this, returned, generation] {
        if (generation == m_generation)
            deliver(returned);
    });
}

void PlaybackRing::deliver(const std::optional<ReturnedBuffer> &returned)
{
    if (m_outstanding > 0)
        --m_outstanding;
    if (m_onRequest)
        m_onRequest(returned);
}
