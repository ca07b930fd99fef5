/*
 * Plays several sound blocks on one voice, one header per block, and reports the time at which
 * each ended. play() queues all blocks at once; each returned header reaches headerDone(), which
 * notes the time and queues report(), and that emits blockEnded and closes the voice after the
 * last block. m_pending counts the blocks not yet reported, and m_generation ties a queued report
 * to the play it belongs to.
 */
#include "session/CuePlayer.h"

#include <algorithm>

#include <QMetaObject>

#include "audio/AudioBackend.h"
#include "audio/Clock.h"
#include "audio/WaveFormat.h"
#include "audio/WaveOut.h"

CuePlayer::CuePlayer(AudioBackend &backend, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
    , m_waveOut(std::make_unique<WaveOut>(backend))
{ }

CuePlayer::~CuePlayer()
{
    m_waveOut->close();
}

bool CuePlayer::play(std::vector<Samples> blocks)
{
    stop();
    m_blocks = std::move(blocks);
    // A block needs at least one stereo frame, which is two values.
    if (m_blocks.empty() || std::any_of(m_blocks.begin(), m_blocks.end(), [](const Samples &b) {
            return b.size() < 2;
        }))
        return false;
    if (m_waveOut->open(WaveFormat::pcm(), CompletionMode::WindowMessages,
                        [this](WaveHeader *header) { headerDone(header); })
        != WaveResult::Ok)
        return false;
    // All headers are made before the first write, so none is added or moved while the device
    // holds one.
    m_headers.assign(m_blocks.size(), WaveHeader{});
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        WaveHeader &header = m_headers[i];
        header.data = reinterpret_cast<char *>(m_blocks[i].data());
        header.bufferLength = static_cast<std::uint32_t>(m_blocks[i].size() * 2);
        // Carries the block's index through the device; headerDone() reads it back.
        header.user = i;
        if (m_waveOut->prepare(&header) != WaveResult::Ok
            || m_waveOut->write(&header) != WaveResult::Ok) {
            // Earlier blocks may already be queued; stop() closes the voice on them and voids
            // their reports.
            stop();
            return false;
        }
        ++m_pending;
    }
    return true;
}

void CuePlayer::stop()
{
    ++m_generation;
    // Zeroed before the close, so that headerDone() ignores a header handed back by it.
    m_pending = 0;
    if (m_waveOut->isOpen())
        m_waveOut->close();
}

std::int64_t CuePlayer::nowMs() const
{
    return m_backend.clock().elapsedMs();
}

Clock &CuePlayer::clock() const
{
    return m_backend.clock();
}

void CuePlayer::headerDone(WaveHeader *header)
{
    if (!header || m_pending <= 0)
        return;
    // The end is taken now, as the notice comes; the receiver hears of it from a queued call
    // because the voice may not be closed inside its own notice.
    const std::int64_t endMs = nowMs();
    const int index = static_cast<int>(header->user);
    const int generation = m_generation;
    QMetaObject::invokeMethod(
        this, [this, index, endMs, generation] { report(index, endMs, generation); },
        Qt::QueuedConnection);
}

void CuePlayer::report(int index, std::int64_t endMs, int generation)
{
    if (generation != m_generation)
        return;
    if (--m_pending == 0) {
        for (WaveHeader &header : m_headers)
            m_waveOut->unprepare(&header);
        m_waveOut->close();
    }
    // Emitted last, because the receiver may call play() from here, which replaces the headers and
    // the counters used above.
    emit blockEnded(index, endMs);
}
