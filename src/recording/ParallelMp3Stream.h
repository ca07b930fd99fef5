#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QString>

#include "recording/LameLibrary.h"
#include "recording/Mp3Stream.h"
#include "recording/RecordingError.h"

/// An MP3 file like the one Mp3Stream writes, encoded on all cores. The audio is cut into
/// pieces of a few seconds at the quietest frame boundary near each cut (so a cut falls in
/// the silence between characters wherever there is one), and each piece is encoded by an
/// encoder of its own on a worker thread. With the bit reservoir off every MP3 frame stands
/// alone, so the frames of the pieces joined in order form one valid stream. Each piece's
/// encoder starts a few frames early and runs a few frames past its end, and only the frames
/// of its own span are kept: those frames cover the same samples as in a single encoding and
/// decode to nearly the same values. The file gets the same tag at the end.
///
/// Only for MPEG-1 at 44100 Hz (32 kbit/s and up), where a frame is exactly 1152 input
/// frames; otherwise, and on a one-core machine, it encodes in order through Mp3Stream.
/// The audio held at any time is bounded (a few pieces per worker), whatever the length.
/// Main thread only (the workers are its own).
class ParallelMp3Stream
{
public:
    /// Input frames per MP3 frame at 44100 Hz.
    static constexpr int kMp3Frame = 1152;
    /// MP3 frames a piece is aimed at (about 3 seconds), and how far the cut may move.
    static constexpr int kPieceMp3Frames = 115;
    static constexpr int kCutSearchMp3Frames = 16;
    /// MP3 frames at least encoded before a piece's span (and dropped) so that the encoder's
    /// state has settled, and after it so that its last frames see the audio that follows.
    static constexpr int kLeadMp3Frames = 4;
    static constexpr int kTailMp3Frames = 3;

    /// As Mp3Stream::open; threads 0 takes one worker per core, 1 encodes in order. Main
    /// thread only.
    static std::unique_ptr<ParallelMp3Stream> open(const LameLibrary &lame, const QString &fileName,
                                                   int bitRateIndex, RecordingError *error,
                                                   int descriptor = -1, int threads = 0);
    /// Stops the workers; like Mp3Stream, an unfinished file stays as last written.
    ~ParallelMp3Stream();
    ParallelMp3Stream(const ParallelMp3Stream &) = delete;
    ParallelMp3Stream &operator=(const ParallelMp3Stream &) = delete;

    /// Takes byteCount bytes of 16-bit stereo PCM (whole frames). False once a write of the
    /// file failed (see errorText()). Main thread only.
    bool encode(const void *data, std::uint32_t byteCount);
    /// Encodes what is left, writes every frame in order and the tag, and closes the file.
    /// False with errorText() when the file could not be written. Main thread only.
    bool finish();

    bool failed() const { return m_stream->failed(); }
    QString errorText() const { return m_stream->errorText(); }
    /// True when the pieces go to workers, false when encoding in order.
    bool parallel() const { return !m_workers.empty(); }
    /// The file's stream: its rates, version and tag.
    const Mp3Stream &stream() const { return *m_stream; }

private:
    struct Piece
    {
        std::vector<short> pcm; // interleaved stereo, from the lead-in to the tail
        int skipMp3Frames = 0; // lead-in frames to drop
        int keepMp3Frames = -1; // frames to keep after those; -1 keeps all (the last piece)
        std::vector<unsigned char> mp3; // the kept frames, once done
        bool done = false;
    };

    ParallelMp3Stream(std::unique_ptr<Mp3Stream> stream, const LameApi &api, int bitRateIndex,
                      int threads);
    void work();
    void encodePiece(Piece &piece) const;
    std::int64_t quietestCut(std::int64_t from, std::int64_t to) const;
    void dispatch(std::int64_t endFrame, bool last);
    bool writeDone(bool wait, std::size_t keepAtMost);

    std::unique_ptr<Mp3Stream> m_stream;
    LameApi m_api;
    int m_bitRateIndex = 1;
    std::vector<short> m_pending; // audio not yet handed out, from the next piece's lead-in
    int m_pendingLead = 0; // frames of m_pending before the next piece's span
    std::int64_t m_pendingFirstMp3Frame = 0; // the stream's MP3 frame at m_pending[0]
    std::int64_t m_paddingCycle = 1; // MP3 frames after which the padding pattern repeats
    std::size_t m_maxInFlight = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake; // workers: a piece is queued, or stop
    std::condition_variable m_finished; // main: a piece is done
    std::deque<std::shared_ptr<Piece>> m_queue; // waiting for a worker
    std::deque<std::shared_ptr<Piece>> m_inOrder; // handed out, not yet written
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};
