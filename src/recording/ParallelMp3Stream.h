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
/// pieces of about 13 seconds, and each piece is encoded by an encoder of its own on a worker
/// thread. With the bit reservoir off every MP3 frame stands alone, so the frames of the
/// pieces joined in order form one valid stream. Each piece's encoder starts a few frames
/// before its span, on the same place of LAME's padding cycle as a single encoder, and is fed
/// the frame after it, and only the frames of its own span are kept: those frames cover the
/// same samples as in a single encoding and decode to nearly the same values. The file gets
/// the same tag at the end.
///
/// Where the pieces are cut follows from the audio alone (the encoders start every
/// kPieceMp3Frames frames, the cut is the quietest frame boundary shortly after each start),
/// never from the number of workers, so the file is the same on any machine.
///
/// Only for MPEG-1 at 44100 Hz (32 kbit/s and up), where a frame is exactly 1152 input
/// frames; otherwise it encodes in order through Mp3Stream. The audio held at any time is
/// bounded (about one piece per worker, and a piece whose channels are equal is held once),
/// whatever the length. Main thread only (the workers are its own).
class ParallelMp3Stream
{
public:
    /// Input frames per MP3 frame at 44100 Hz.
    static constexpr int kMp3Frame = 1152;
    /// MP3 frames from one piece's encoder start to the next (about 12.8 s): ten cycles of
    /// LAME's padding pattern (49 frames at every MPEG-1 rate of 44100 Hz). Long enough that
    /// the frames encoded twice and the encoder set-ups cost a few percent, short enough that
    /// a piece per worker stays a few MB.
    static constexpr int kPieceMp3Frames = 490;
    /// MP3 frames at least encoded before a piece's span (and dropped) so that the encoder's
    /// state has settled, and the frames after that among which the cut is the quietest.
    static constexpr int kLeadMp3Frames = 4;
    static constexpr int kCutSearchMp3Frames = 16;
    /// MP3 frames of input fed after a piece's span: LAME encodes a frame once it holds 224
    /// input frames beyond it, so the span's last frame sees what follows as in one stream.
    static constexpr int kTailMp3Frames = 1;

    /// As Mp3Stream::open, with workers encoder threads; 0 takes one per core this process
    /// may run on. The file is the same for any number. Main thread only.
    static std::unique_ptr<ParallelMp3Stream> open(const LameLibrary &lame, const QString &fileName,
                                                   int bitRateIndex, RecordingError *error,
                                                   int descriptor = -1, int workers = 0);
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
        std::vector<short> pcm; // from the lead-in to the tail: interleaved stereo, or mono
        bool mono = false; // both channels were equal, and pcm holds one
        int skipMp3Frames = 0; // lead-in frames to drop
        int keepMp3Frames = -1; // frames to keep after those; -1 keeps all (the last piece)
        std::vector<unsigned char> mp3; // the kept frames, once done
        bool done = false;
    };

    // What a worker encodes with, kept from piece to piece.
    struct WorkerBuffers
    {
        std::vector<unsigned char> out; // the encoder's frames of the piece
        std::vector<unsigned char> chunk; // one call's output
        std::vector<short> stereo; // one call's input, when the piece is held once
    };

    ParallelMp3Stream(std::unique_ptr<Mp3Stream> stream, const LameApi &api, int bitRateIndex,
                      int workers);
    void work();
    void encodePiece(Piece &piece, WorkerBuffers &buffers) const;
    int quietestCut(int from, int to) const;
    void takeAudio(Piece &piece, std::size_t frames);
    void dispatch(int cutMp3Frames, bool last);
    bool writeDone(bool wait, std::size_t keepAtMost);

    std::unique_ptr<Mp3Stream> m_stream;
    LameApi m_api;
    int m_bitRateIndex = 1;
    std::vector<short> m_pending; // audio not yet handed out, from the next piece's encoder start
    int m_pendingLead = 0; // MP3 frames of m_pending before the next piece's span
    int m_pieceStride = kPieceMp3Frames; // MP3 frames from one encoder start to the next
    std::size_t m_frameBytes = 0; // the most bytes one MP3 frame takes
    std::size_t m_readyValues = 0; // the size of m_pending at which a piece goes out
    std::size_t m_maxInFlight = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake; // workers: a piece is queued, or stop
    std::condition_variable m_finished; // main: a piece is done
    std::deque<std::shared_ptr<Piece>> m_queue; // waiting for a worker
    std::deque<std::shared_ptr<Piece>> m_inOrder; // handed out, not yet written
    // Audio buffers of encoded pieces, for the next ones: buffers of a few MB freed and taken
    // again would leave the heap fragmented and growing over a long render.
    std::vector<std::vector<short>> m_spareAudio;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};
