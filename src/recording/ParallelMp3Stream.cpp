#include "recording/ParallelMp3Stream.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include <sched.h>

#include "audio/PcmFormat.h"

namespace {

constexpr std::size_t kFrame = ParallelMp3Stream::kMp3Frame;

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

// The cores this process may run on (taskset, a container's limit), at least one.
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// The byte range of MP3 frames first to first + count of the frames in bytes (all of them
// from first when count is negative); false when the frames end before that.
bool frameRange(const std::vector<unsigned char> &bytes, int first, int count, std::size_t *begin,
                std::size_t *end)
{
    std::size_t at = 0;
    int index = 0;
    *begin = bytes.size();
    while (at < bytes.size()) {
        if (index == first)
            *begin = at;
        if (count >= 0 && index == first + count)
            break;
        const int length = mpeg1FrameLength(bytes.data() + at, bytes.size() - at);
        if (length <= 0 || at + static_cast<std::size_t>(length) > bytes.size())
            break;
        at += static_cast<std::size_t>(length);
        ++index;
    }
    if (index == first)
        *begin = at;
    *end = std::max(*begin, at);
    return count < 0 || index == first + count;
}

} // namespace

std::unique_ptr<ParallelMp3Stream> ParallelMp3Stream::open(const LameLibrary &lame,
                                                           const QString &fileName,
                                                           int bitRateIndex, RecordingError *error,
                                                           int descriptor, int workers)
{
    std::unique_ptr<Mp3Stream> stream
        = Mp3Stream::open(lame, fileName, bitRateIndex, error, descriptor);
    if (!stream)
        return nullptr;
    if (workers <= 0)
        workers = usableCores();
    // Pieces join frame by frame only where a frame is exactly kMp3Frame input frames.
    const bool joinable = stream->mpegVersion() == MpegVersion::Mpeg1
        && stream->sampleRate() == Pcm::kFramesPerSecond;
    if (!joinable)
        workers = 0;
    return std::unique_ptr<ParallelMp3Stream>(
        new ParallelMp3Stream(std::move(stream), lame.api(), bitRateIndex, workers));
}

ParallelMp3Stream::ParallelMp3Stream(std::unique_ptr<Mp3Stream> stream, const LameApi &api,
                                     int bitRateIndex, int workers)
    : m_stream(std::move(stream))
    , m_api(api)
    , m_bitRateIndex(bitRateIndex)
{
    if (workers == 0)
        return;
    m_stream->dropEncoder();
    // At 44100 Hz a frame holds 144000 x bit rate / 44100 bytes, not a whole number: LAME
    // adds a padding byte to some frames, in a pattern that repeats every paddingCycle frames
    // from the start of its stream. An encoder that starts on a multiple of the cycle pads its
    // frames as a single encoder would and so gets the same bits per frame.
    const int bytesTimesRate = 144000 * m_stream->bitRate();
    const int remainder = bytesTimesRate % Pcm::kFramesPerSecond;
    const int paddingCycle
        = remainder == 0 ? 1 : Pcm::kFramesPerSecond / std::gcd(remainder, Pcm::kFramesPerSecond);
    m_pieceStride = std::max(1, kPieceMp3Frames / paddingCycle) * paddingCycle;
    m_frameBytes = static_cast<std::size_t>(bytesTimesRate / Pcm::kFramesPerSecond) + 1;
    // A piece goes out once the audio reaches past the next encoder's farthest cut, the frame
    // after it and the tail.
    const int lastCut = m_pieceStride + kLeadMp3Frames + kCutSearchMp3Frames;
    m_readyValues = std::size_t(lastCut + std::max(1, kTailMp3Frames)) * kFrame * Pcm::kChannels;
    m_pending.reserve(m_readyValues);
    // Every worker busy and one piece waiting while the next one is cut, and no more: the
    // audio held stays the same for any length of session.
    m_maxInFlight = static_cast<std::size_t>(workers) + 1;
    m_workers.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i)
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
    WorkerBuffers buffers;
    buffers.chunk.resize(Mp3Stream::kOutputBufferSize);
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
        encodePiece(*piece, buffers);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_spareAudio.push_back(std::move(piece->pcm));
            piece->pcm = {};
            piece->done = true;
        }
        m_finished.notify_all();
    }
}

void ParallelMp3Stream::encodePiece(Piece &piece, WorkerBuffers &buffers) const
{
    LameApi::Handle handle = nullptr;
    {
        const std::lock_guard<std::mutex> lock(encoderSetupLock());
        handle = Mp3Stream::openEncoder(m_api, m_bitRateIndex);
    }
    if (!handle)
        return;
    const std::size_t channels = piece.mono ? 1 : Pcm::kChannels;
    const std::size_t frames = piece.pcm.size() / channels;
    std::vector<unsigned char> &out = buffers.out;
    std::vector<unsigned char> &chunk = buffers.chunk;
    out.clear();
    out.reserve((frames / kFrame + 3) * m_frameBytes);
    if (piece.mono)
        buffers.stereo.resize(std::size_t(Mp3Stream::kFramesPerPiece) * Pcm::kChannels);
    const auto take = [&](int produced) {
        if (produced > 0)
            out.insert(out.end(), chunk.begin(), chunk.begin() + produced);
    };
    // In pieces, so that no call can produce more than the room of a chunk.
    for (std::size_t at = 0; at < frames; at += Mp3Stream::kFramesPerPiece) {
        const int n
            = static_cast<int>(std::min<std::size_t>(Mp3Stream::kFramesPerPiece, frames - at));
        short *pcm = piece.pcm.data() + at * channels;
        if (piece.mono) {
            for (int i = 0; i < n; ++i)
                buffers.stereo[2 * i] = buffers.stereo[2 * i + 1] = pcm[i];
            pcm = buffers.stereo.data();
        }
        take(m_api.encodeBufferInterleaved(handle, pcm, n, chunk.data(),
                                           static_cast<int>(chunk.size())));
    }

    // The tail makes the encoder give every frame of the span without a flush, whose frames
    // would only be dropped; the last piece is flushed to the stream's end.
    std::size_t begin = 0;
    std::size_t end = 0;
    if (piece.keepMp3Frames < 0
        || !frameRange(out, piece.skipMp3Frames, piece.keepMp3Frames, &begin, &end)) {
        take(m_api.encodeFlush(handle, chunk.data(), static_cast<int>(chunk.size())));
        frameRange(out, piece.skipMp3Frames, piece.keepMp3Frames, &begin, &end);
    }
    m_api.close(handle);
    piece.mp3.assign(out.begin() + static_cast<std::ptrdiff_t>(begin),
                     out.begin() + static_cast<std::ptrdiff_t>(end));
}

int ParallelMp3Stream::quietestCut(int from, int to) const
{
    // Cuts are frame boundaries counted from m_pending[0]; each is scored by the loudest
    // sample in the MP3 frame before and the one after it. Of equal ones the first is taken:
    // its piece's encoder has the fewest frames to drop.
    const auto peakOf = [this](int mp3Frame) {
        const std::size_t first = std::size_t(mp3Frame) * kFrame * Pcm::kChannels;
        const std::size_t last = std::min(first + kFrame * Pcm::kChannels, m_pending.size());
        int peak = 0;
        for (std::size_t i = first; i < last; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(m_pending[i])));
        return peak;
    };
    int best = from;
    int bestScore = -1;
    int before = peakOf(from - 1);
    for (int cut = from; cut <= to; ++cut) {
        const int after = peakOf(cut);
        const int score = std::max(before, after);
        if (bestScore < 0 || score < bestScore) {
            best = cut;
            bestScore = score;
        }
        before = after;
    }
    return best;
}

void ParallelMp3Stream::takeAudio(Piece &piece, std::size_t frames)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_spareAudio.empty()) {
            piece.pcm = std::move(m_spareAudio.back());
            m_spareAudio.pop_back();
        }
    }
    // A session's audio has its two channels equal as a rule; such a piece is held once,
    // which halves the audio waiting for the workers.
    const short *samples = m_pending.data();
    std::size_t i = 0;
    while (i < frames && samples[2 * i] == samples[2 * i + 1])
        ++i;
    piece.mono = i == frames;
    if (!piece.mono) {
        piece.pcm.assign(samples, samples + frames * Pcm::kChannels);
        return;
    }
    piece.pcm.resize(frames);
    for (i = 0; i < frames; ++i)
        piece.pcm[i] = samples[2 * i];
}

void ParallelMp3Stream::dispatch(int cutMp3Frames, bool last)
{
    auto piece = std::make_shared<Piece>();
    piece->skipMp3Frames = m_pendingLead;
    if (last) {
        takeAudio(*piece, m_pending.size() / Pcm::kChannels);
        std::vector<short>().swap(m_pending);
        m_pendingLead = 0;
    } else {
        // This piece keeps the frames up to the cut; the next one's encoder starts one stride
        // after this one's, a few frames before the cut.
        piece->keepMp3Frames = cutMp3Frames - m_pendingLead;
        takeAudio(*piece, std::size_t(cutMp3Frames + kTailMp3Frames) * kFrame);
        const std::size_t dropped = std::size_t(m_pieceStride) * kFrame * Pcm::kChannels;
        m_pending.erase(m_pending.begin(),
                        m_pending.begin() + static_cast<std::ptrdiff_t>(dropped));
        m_pendingLead = cutMp3Frames - m_pieceStride;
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
    // The input is taken only as far as the next piece needs, so m_pending never holds more
    // than one piece.
    const int firstCut = m_pieceStride + kLeadMp3Frames;
    const auto *samples = static_cast<const short *>(data);
    std::size_t values = byteCount / Pcm::kBytesPerFrame * Pcm::kChannels;
    while (values > 0) {
        const std::size_t n = std::min(values, m_readyValues - m_pending.size());
        m_pending.insert(m_pending.end(), samples, samples + n);
        samples += n;
        values -= n;
        if (m_pending.size() < m_readyValues)
            break;
        dispatch(quietestCut(firstCut, firstCut + kCutSearchMp3Frames), false);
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
