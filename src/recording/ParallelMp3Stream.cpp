#include "recording/ParallelMp3Stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "audio/PcmFormat.h"

namespace {

constexpr std::int64_t kFrame = ParallelMp3Stream::kMp3Frame;

// LAME fills tables shared by all its instances while an encoder is set up (with the same
// values every time), so set-ups are taken one at a time. The lock guards the library's
// own process-wide state, which is why it is process-wide too.
std::mutex &encoderSetupLock()
{
    static std::mutex lock;
    return lock;
}

// The length in bytes of the MPEG-1 layer III frame whose header starts at p, or 0.
int mpeg1FrameLength(const unsigned char *p, std::size_t available)
{
    static constexpr int kBitRates[16]
        = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr int kRates[4] = {44100, 48000, 32000, 0};
    if (available < 4 || p[0] != 0xFF || (p[1] & 0xFE) != 0xFA)
        return 0; // not a sync word of MPEG-1 layer III
    const int bitRate = kBitRates[p[2] >> 4];
    const int rate = kRates[(p[2] >> 2) & 3];
    if (bitRate == 0 || rate == 0)
        return 0;
    return 144000 * bitRate / rate + ((p[2] >> 1) & 1);
}

} // namespace

std::unique_ptr<ParallelMp3Stream> ParallelMp3Stream::open(const LameLibrary &lame,
                                                           const QString &fileName,
                                                           int bitRateIndex, RecordingError *error,
                                                           int descriptor, int threads)
{
    std::unique_ptr<Mp3Stream> stream
        = Mp3Stream::open(lame, fileName, bitRateIndex, error, descriptor);
    if (!stream)
        return nullptr;
    if (threads <= 0)
        threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    // Pieces join frame by frame only where a frame is exactly kMp3Frame input frames.
    const bool joinable = stream->mpegVersion() == MpegVersion::Mpeg1
        && stream->sampleRate() == Pcm::kFramesPerSecond;
    if (!joinable || threads < 2)
        threads = 0;
    return std::unique_ptr<ParallelMp3Stream>(
        new ParallelMp3Stream(std::move(stream), lame.api(), bitRateIndex, threads));
}

ParallelMp3Stream::ParallelMp3Stream(std::unique_ptr<Mp3Stream> stream, const LameApi &api,
                                     int bitRateIndex, int threads)
    : m_stream(std::move(stream))
    , m_api(api)
    , m_bitRateIndex(bitRateIndex)
{
    if (threads == 0)
        return;
    m_stream->dropEncoder();
    // At 44100 Hz a frame holds 144000 x bit rate / 44100 bytes, not a whole number: LAME
    // adds a padding byte to some frames, in a pattern that repeats every m_paddingCycle
    // frames from the start of its stream. A piece that starts on the same place in that
    // cycle pads its frames as a single encoder would and so gets the same bits per frame.
    const int remainder = 144000 * m_stream->bitRate() % Pcm::kFramesPerSecond;
    m_paddingCycle
        = remainder == 0 ? 1 : Pcm::kFramesPerSecond / std::gcd(remainder, Pcm::kFramesPerSecond);
    // Enough pieces to keep every worker busy while the next one is cut, and no more: the
    // audio held stays the same for any length of session.
    m_maxInFlight = static_cast<std::size_t>(threads) + 2;
    m_workers.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i)
        m_workers.emplace_back([this] { work(); });
}

ParallelMp3Stream::~ParallelMp3Stream()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
}

void ParallelMp3Stream::work()
{
    for (;;) {
        std::shared_ptr<Piece> piece;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            piece = std::move(m_queue.front());
            m_queue.pop_front();
        }
        encodePiece(*piece);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            piece->done = true;
        }
        m_finished.notify_all();
    }
}

void ParallelMp3Stream::encodePiece(Piece &piece) const
{
    LameApi::Handle handle = nullptr;
    {
        const std::lock_guard<std::mutex> lock(encoderSetupLock());
        handle = Mp3Stream::openEncoder(m_api, m_bitRateIndex);
    }
    std::vector<unsigned char> out;
    if (handle) {
        const std::size_t frames = piece.pcm.size() / Pcm::kChannels;
        out.resize(frames * 5 / 4 + 7200 + Mp3Stream::kOutputBufferSize);
        std::size_t used = 0;
        // In pieces, so that no call can produce more than the room left.
        for (std::size_t at = 0; at < frames; at += Mp3Stream::kFramesPerPiece) {
            const int n
                = static_cast<int>(std::min<std::size_t>(Mp3Stream::kFramesPerPiece, frames - at));
            const int produced = m_api.encodeBufferInterleaved(
                handle, piece.pcm.data() + at * Pcm::kChannels, n, out.data() + used,
                static_cast<int>(out.size() - used));
            used += static_cast<std::size_t>(std::max(produced, 0));
        }
        const int produced
            = m_api.encodeFlush(handle, out.data() + used, static_cast<int>(out.size() - used));
        used += static_cast<std::size_t>(std::max(produced, 0));
        m_api.close(handle);
        out.resize(used);
    }
    std::vector<short>().swap(piece.pcm);

    // Keep the frames of the piece's own span.
    std::size_t at = 0;
    std::size_t begin = 0;
    int index = 0;
    while (at < out.size()) {
        const int length = mpeg1FrameLength(out.data() + at, out.size() - at);
        if (length <= 0 || at + static_cast<std::size_t>(length) > out.size())
            break;
        if (index == piece.skipMp3Frames)
            begin = at;
        at += static_cast<std::size_t>(length);
        ++index;
        if (piece.keepMp3Frames >= 0 && index == piece.skipMp3Frames + piece.keepMp3Frames)
            break;
    }
    if (index <= piece.skipMp3Frames)
        begin = at;
    piece.mp3.assign(out.begin() + static_cast<std::ptrdiff_t>(begin),
                     out.begin() + static_cast<std::ptrdiff_t>(at));
}

std::int64_t ParallelMp3Stream::quietestCut(std::int64_t from, std::int64_t to) const
{
    // Cuts are frame boundaries measured from the start of the span; each is scored by the
    // loudest sample in the MP3 frame before and the one after it.
    const auto peakOf = [this](std::int64_t mp3Frame) {
        const std::int64_t first = (m_pendingLead + mp3Frame * kFrame) * Pcm::kChannels;
        const std::int64_t last = std::min<std::int64_t>(
            first + kFrame * Pcm::kChannels, static_cast<std::int64_t>(m_pending.size()));
        int peak = 0;
        for (std::int64_t i = std::max<std::int64_t>(first, 0); i < last; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(m_pending[i])));
        return peak;
    };
    const std::int64_t target = (from + to) / 2;
    std::int64_t best = target;
    int bestScore = -1;
    int before = peakOf(from - 1);
    for (std::int64_t cut = from; cut <= to; ++cut) {
        const int after = peakOf(cut);
        const int score = std::max(before, after);
        const bool nearer = std::abs(cut - target) < std::abs(best - target);
        if (bestScore < 0 || score < bestScore || (score == bestScore && nearer)) {
            best = cut;
            bestScore = score;
        }
        before = after;
    }
    return best;
}

void ParallelMp3Stream::dispatch(std::int64_t cutMp3Frames, bool last)
{
    auto piece = std::make_shared<Piece>();
    piece->skipMp3Frames = m_pendingLead / static_cast<int>(kFrame);
    if (last) {
        piece->pcm.swap(m_pending);
        m_pendingLead = 0;
    } else {
        piece->keepMp3Frames = static_cast<int>(cutMp3Frames);
        // The next piece's encoder starts at least kLeadMp3Frames before the cut, on a frame
        // whose number is a multiple of the padding cycle.
        const std::int64_t cut = piece->skipMp3Frames + cutMp3Frames; // from m_pending[0]
        const std::int64_t cutInStream = m_pendingFirstMp3Frame + cut;
        const std::int64_t nextFirst
            = (cutInStream - kLeadMp3Frames) / m_paddingCycle * m_paddingCycle;
        const std::int64_t end = (cut + kTailMp3Frames) * kFrame;
        const std::int64_t dropped = (nextFirst - m_pendingFirstMp3Frame) * kFrame;
        piece->pcm.assign(m_pending.begin(), m_pending.begin() + end * Pcm::kChannels);
        m_pending.erase(m_pending.begin(), m_pending.begin() + dropped * Pcm::kChannels);
        m_pendingFirstMp3Frame = nextFirst;
        m_pendingLead = static_cast<int>((cutInStream - nextFirst) * kFrame);
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(piece);
        m_inOrder.push_back(std::move(piece));
    }
    m_wake.notify_one();
}

bool ParallelMp3Stream::writeDone(bool wait, std::size_t keepAtMost)
{
    for (;;) {
        std::shared_ptr<Piece> front;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_inOrder.empty())
                return !failed();
            const bool mustWait = m_inOrder.size() > keepAtMost;
            if (!m_inOrder.front()->done) {
                if (!wait || !mustWait)
                    return !failed();
                m_finished.wait(lock, [this] { return m_inOrder.front()->done; });
            }
            front = std::move(m_inOrder.front());
            m_inOrder.pop_front();
        }
        if (!failed())
            m_stream->writeEncoded(front->mp3.data(), static_cast<int>(front->mp3.size()));
    }
}

bool ParallelMp3Stream::encode(const void *data, std::uint32_t byteCount)
{
    if (!parallel())
        return m_stream->encode(data, byteCount);
    if (failed() || !m_stream->isOpen())
        return false;
    const auto *samples = static_cast<const short *>(data);
    const std::size_t values = byteCount / Pcm::kBytesPerFrame * Pcm::kChannels;
    m_pending.insert(m_pending.end(), samples, samples + values);
    // A piece goes out once the audio reaches past the farthest cut and its tail.
    const auto ready = [this] {
        const auto needed
            = m_pendingLead + (kPieceMp3Frames + kCutSearchMp3Frames + kTailMp3Frames + 1) * kFrame;
        return static_cast<std::int64_t>(m_pending.size() / Pcm::kChannels) >= needed;
    };
    while (ready()) {
        dispatch(quietestCut(kPieceMp3Frames - kCutSearchMp3Frames,
                             kPieceMp3Frames + kCutSearchMp3Frames),
                 false);
        if (!writeDone(true, m_maxInFlight))
            return false;
    }
    return writeDone(false, 0);
}

bool ParallelMp3Stream::finish()
{
    if (parallel() && m_stream->isOpen()) {
        dispatch(0, true);
        writeDone(true, 0);
    }
    return m_stream->finish();
}
