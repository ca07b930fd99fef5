#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "recording/LameLibrary.h"
#include "recording/RecordingError.h"

/// The MPEG versions of the frames of an MP3 file.
enum class MpegVersion
{
    Mpeg1,
    Mpeg2,
    Mpeg2_5
};

/// One MP3 recording: a LAME encoding stream and the file it writes. The stream is configured
/// for the PCM of the sessions (44100 Hz stereo in) as joint stereo at a constant bit rate,
/// with CRC and the private, copyright and original bits set, no VBR header and no bit
/// reservoir. Finishing flushes the encoder and appends a 128-byte ID3 version 1 tag.
///
/// A write failure stops the recording: the file is cut back to the last complete write and
/// closed, errorText() says why, and further buffers are ignored. Encoder errors only skip
/// the output concerned. Main thread only.
class Mp3Stream
{
public:
    /// Text and caption of the message that the encoding stream cannot be had, in the user's
    /// language. Main thread only.
    static QString openErrorText();
    static QString openErrorCaption();
    static constexpr int kTagSize = 128;
    /// Frames handed to the encoder per call; a longer buffer goes in several calls.
    static constexpr int kFramesPerPiece = 8192;
    /// LAME's worst case for kFramesPerPiece frames: 1.25 bytes per frame plus 7200.
    static constexpr int kOutputBufferSize = kFramesPerPiece * 5 / 4 + 7200;

    /// The bit rate in kbit/s for a stored "MP3 Bit Rate" index: 16 x (index + 1); 0, which
    /// leaves the rate to the encoder, for a negative index. Any thread.
    static int bitRateForIndex(int index);

    /// Opens an encoding stream for bitRateIndex and then creates (or truncates) fileName. On
    /// failure returns null and fills *error: openErrorText() with openErrorCaption() when the
    /// encoder is missing or refuses the settings (no file is created then), the file
    /// system's reason when the file cannot be created. With a descriptor (an empty file
    /// open for writing, which stays the caller's) it writes there and fileName only gives
    /// the messages and the tag title. Main thread only.
    static std::unique_ptr<Mp3Stream> open(const LameLibrary &lame, const QString &fileName,
                                           int bitRateIndex, RecordingError *error,
                                           int descriptor = -1);

    /// Closes the encoder and the file without flushing or tagging: an unfinished recording
    /// stays as last written. Main thread only.
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream &) = delete;
    Mp3Stream &operator=(const Mp3Stream &) = delete;

    /// A new LAME encoder configured as every recording is (see the class comment), or null
    /// when the encoder refuses the settings. The caller closes it with api.close. Any
    /// thread, one call at a time: LAME fills tables shared by all its instances here.
    static LameApi::Handle openEncoder(const LameApi &api, int bitRateIndex);

    /// Writes count bytes of MP3 frames encoded elsewhere, as encode() writes its own output.
    /// False when the stream is closed or the write failed (see errorText()). Main thread only.
    bool writeEncoded(const unsigned char *bytes, int count);
    /// Closes this stream's own encoder unflushed, for a caller that encodes elsewhere and
    /// writes through writeEncoded(); finish() then only appends the tag. Main thread only.
    void dropEncoder();

    /// Encodes byteCount bytes of 16-bit stereo PCM (whole frames; a trailing part frame is
    /// dropped) and writes the output. Returns false when the output could not be written
    /// (the recording then stops, see errorText()) or the stream is no longer open.
    /// Main thread only.
    bool encode(const void *data, std::uint32_t byteCount);

    /// Flushes the encoder, appends the tag and closes the file. Returns false (with
    /// errorText()) when the file could not be written; true on a stream already finished.
    /// Main thread only.
    bool finish();

    /// True from opening until finish() or a write failure.
    bool isOpen() const { return m_file.isOpen(); }
    bool failed() const { return !m_errorText.isEmpty(); }
    QString errorText() const { return m_errorText; }
    QString fileName() const { return m_fileName; }

    /// The bit rate (kbit/s) and output sample rate (Hz) the encoder settled on; it replaces
    /// rates it cannot do, so these may differ from what was asked for.
    int bitRate() const { return m_bitRate; }
    int sampleRate() const { return m_sampleRate; }
    /// The MPEG version of the frames, which follows from the sample rate.
    MpegVersion mpegVersion() const { return m_mpegVersion; }
    /// The tag finish() appends.
    QByteArray tag() const { return m_tag; }

    /// The 128-byte ID3 version 1 tag with title (Latin-1; cut to 30 bytes) and the fixed
    /// artist, album, year and comment. Any thread.
    static QByteArray buildTag(const QString &title);

private:
    Mp3Stream(const LameApi &api, LameApi::Handle handle, const QString &fileName);
    bool write(const unsigned char *bytes, int count);
    void closeEncoder();

    LameApi m_api;
    LameApi::Handle m_handle = nullptr;
    QString m_fileName;
    QFile m_file;
    qint64 m_written = 0;
    std::vector<short> m_pcm;
    std::vector<unsigned char> m_output;
    QByteArray m_tag;
    int m_bitRate = 0;
    int m_sampleRate = 0;
    MpegVersion m_mpegVersion = MpegVersion::Mpeg1;
    QString m_errorText;
};
