#pragma once

#include <QString>

/// The entry points of the LAME encoder that the MP3 recording uses, declared from LAME's
/// public interface. The encoder's state is opaque to us and travels as a void pointer.
struct LameApi
{
    using Handle = void *;
    /// LAME's MPEG_mode value for joint stereo.
    static constexpr int kJointStereo = 1;
    /// LAME's vbr_mode value for constant bit rate.
    static constexpr int kVbrOff = 0;
    /// LAME's quality scale runs 0 (best, slowest) to 9; 5 is its normal quality.
    static constexpr int kNormalQuality = 5;
    /// lame_get_version: 1 for MPEG-1, 0 for MPEG-2 and MPEG-2.5 alike.
    static constexpr int kMpeg1 = 1;

    Handle (*init)() = nullptr;
    int (*setInSamplerate)(Handle, int) = nullptr;
    int (*setNumChannels)(Handle, int) = nullptr;
    int (*setOutSamplerate)(Handle, int) = nullptr;
    int (*setMode)(Handle, int) = nullptr;
    int (*setBrate)(Handle, int) = nullptr;
    int (*setVbr)(Handle, int) = nullptr;
    int (*setWriteVbrTag)(Handle, int) = nullptr;
    int (*setErrorProtection)(Handle, int) = nullptr;
    int (*setExtension)(Handle, int) = nullptr;
    int (*setCopyright)(Handle, int) = nullptr;
    int (*setOriginal)(Handle, int) = nullptr;
    int (*setDisableReservoir)(Handle, int) = nullptr;
    int (*setQuality)(Handle, int) = nullptr;
    int (*initParams)(Handle) = nullptr;
    int (*getBrate)(Handle) = nullptr;
    int (*getOutSamplerate)(Handle) = nullptr;
    int (*getVersion)(Handle) = nullptr;
    int (*encodeBufferInterleaved)(Handle, short *pcm, int framesPerChannel, unsigned char *mp3,
                                   int mp3Size)
        = nullptr;
    int (*encodeFlush)(Handle, unsigned char *mp3, int mp3Size) = nullptr;
    int (*close)(Handle) = nullptr;
};

/// Finds the LAME encoder library at run time. MP3 recording is offered only when the library
/// loads and every entry point in LameApi resolves; otherwise nothing is reported and the
/// program records WAV only. The library stays loaded until the program ends, so the entry
/// points stay valid after this object is gone. Main thread only.
class LameLibrary
{
public:
    /// The library looked for by default, through the system's normal library search.
    static const QString kDefaultLibraryName;

    /// Loads libraryName (a file name or path) and resolves the entry points. Main thread only.
    explicit LameLibrary(const QString &libraryName = kDefaultLibraryName);

    /// True when the library loaded with all the entry points: MP3 may be offered.
    bool available() const { return m_available; }
    /// The entry points; all null unless available().
    const LameApi &api() const { return m_api; }
    QString libraryName() const { return m_libraryName; }
    /// Why the encoder is not available (for diagnostics, never shown): empty when it is.
    QString problem() const { return m_problem; }

private:
    QString m_libraryName;
    LameApi m_api;
    bool m_available = false;
    QString m_problem;
};
