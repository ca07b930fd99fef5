#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QObject>
#include <QString>

#include "audio/WaveHeader.h"
#include "audio/WaveResult.h"
#include "signal/StandardTiming.h"

class AudioBackend;
class CharacterSynthesis;
class RandomGenerator;
class WaveOut;
struct StationPhases;

/// One interfering station: a voice of its own on the back end with four buffers, two of them
/// queued while it is connected, playing the characters of TextToSend and then filler
/// characters until it is closed. Each finished buffer queues the next character. When the
/// whole text has played, MorseSent is raised and a new text may be given with SetCodeString.
/// Failures of the device are reported through messageBox and the sender goes on.
/// Main thread only.
class TCWSender : public QObject
{
    Q_OBJECT
    Q_PROPERTY(WSampleRate SampleRate READ SampleRate WRITE SetSampleRate)
    Q_PROPERTY(bool UseCallbacks READ UseCallbacks WRITE SetUseCallbacks)
    Q_PROPERTY(QString TextToSend READ TextToSend WRITE SetCodeString)
    Q_PROPERTY(int Pitch READ Pitch WRITE SetPitch)
    Q_PROPERTY(int Speed READ Speed WRITE SetSpeed)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
    Q_PROPERTY(SigStrength Amplitude READ Amplitude WRITE SetSigStrength)
    Q_PROPERTY(int Noise READ Noise WRITE SetNoiseLevel)
    Q_PROPERTY(int QRMToneAmplitude READ QRMToneAmplitude WRITE SetQRMToneAmplitude)
    Q_PROPERTY(int QRMTonePitch READ QRMTonePitch WRITE SetQRMTonePitch)
    Q_PROPERTY(bool Buzz READ Buzz WRITE SetBuzz)
    Q_PROPERTY(bool Staccato READ Staccato WRITE SetStaccato)
    Q_PROPERTY(bool Chirp READ Chirp WRITE SetChirp)

public:
    /// Kept for the property only: the sender always plays 44100 frames per second.
    enum class WSampleRate
    {
        sr8000,
        sr11025,
        sr22050,
        sr44100
    };
    Q_ENUM(WSampleRate)
    /// Signal strength of the marks, S0 (silent) to S9.
    enum class SigStrength
    {
        S0,
        S1,
        S2,
        S3,
        S4,
        S5,
        S6,
        S7,
        S8,
        S9
    };
    Q_ENUM(SigStrength)

    /// Buffers of one sender.
    static constexpr int kHeaderCount = 4;
    /// Bytes of each buffer's block (ten seconds), reserved while connected.
    static constexpr std::uint32_t kBlockBytes = 1764000;
    /// WaveHeader::user of a free buffer, of a queued one, and of a queued one whose
    /// completion ends the text.
    static constexpr std::uintptr_t kFree = 0;
    static constexpr std::uintptr_t kQueued = 1;
    static constexpr std::uintptr_t kQueuedEndOfText = 3;

    /// A disconnected sender that will open its voice on backend, draw its noise from random
    /// and run its steady tone and buzz on phases (shared with the other station of the
    /// session); all three must outlive it. Main thread only.
    TCWSender(AudioBackend &backend, RandomGenerator &random, StationPhases &phases,
              QObject *parent = nullptr);
    /// Closes the sender without raising OnStop.
    ~TCWSender() override;

    // Properties; each stored value is read when the next character is built.

    WSampleRate SampleRate() const { return m_sampleRate; }
    /// Stored only. Main thread only.
    void SetSampleRate(WSampleRate rate) { m_sampleRate = rate; }
    bool UseCallbacks() const { return m_useCallbacks; }
    /// The completion route taken by the next Open: the back end's callback (true) or a
    /// posted event (false). Main thread only.
    void SetUseCallbacks(bool on) { m_useCallbacks = on; }
    QString TextToSend() const { return m_textToSend; }
    int Pitch() const { return m_pitch; }
    /// Pitch of the marks in Hz, from the next character built. Main thread only.
    void SetPitch(int hz) { m_pitch = hz; }
    int Speed() const { return m_speed; }
    /// Words per minute, from the next character built. Main thread only.
    void SetSpeed(int wpm) { m_speed = wpm; }
    bool Connected() const { return m_connected; }
    /// Opens (true) or closes (false) the sender when value differs from Connected().
    /// Main thread only.
    void SetConnected(bool value);
    SigStrength Amplitude() const { return m_amplitude; }
    /// Sets the strength and with it Peak(); S0 also silences every queued buffer at once.
    /// Main thread only.
    void SetSigStrength(SigStrength strength);
    int Noise() const { return m_noise; }
    /// Background noise level, clamped to 0..9. Main thread only.
    void SetNoiseLevel(int level);
    bool standardTiming() const { return m_standardTiming; }
    /// Exact 1.2 s / Speed units and seven-unit word spaces (true) or the classic whole-frame
    /// units and ten-unit word spaces (false, the default), from the next character built.
    /// Main thread only.
    void setStandardTiming(bool on);
    int QRMToneAmplitude() const { return m_qrmToneAmplitude; }
    /// Amplitude of the steady interfering tone (0 for none). Main thread only.
    void SetQRMToneAmplitude(int amplitude) { m_qrmToneAmplitude = amplitude; }
    int QRMTonePitch() const { return m_qrmTonePitch; }
    /// Pitch in Hz of the steady interfering tone. Main thread only.
    void SetQRMTonePitch(int hz) { m_qrmTonePitch = hz; }
    bool Buzz() const { return m_buzz; }
    /// Marks modulated by a 25 Hz buzz. Main thread only.
    void SetBuzz(bool on) { m_buzz = on; }
    bool Staccato() const { return m_staccato; }
    /// Marks released after seven twelfths of their length. Main thread only.
    void SetStaccato(bool on) { m_staccato = on; }
    bool Chirp() const { return m_chirp; }
    /// Marks rising about 75 Hz over their length. Main thread only.
    void SetChirp(bool on) { m_chirp = on; }

    /// Peak amplitude of the marks: 16000 until the strength is first set.
    int Peak() const { return m_peak; }
    /// 1-based index of the last character taken from TextToSend (0 before the first).
    int Position() const { return m_position; }
    /// Peak amplitude of strength, from the sender's table.
    static int peakFor(SigStrength strength);

    // Operations.

    /// Raises OnStart. A disconnected sender opens and queues the first two characters of
    /// text; a connected one takes text (a single space when empty) and plays it after the
    /// characters already queued. Main thread only.
    void SetCodeString(const QString &text);
    /// SetCodeString(text) when TextToSend is empty; otherwise replaces the text and keeps
    /// the position in it. Main thread only.
    void ResetCodeString(const QString &text);
    /// Opens the voice and reserves the four blocks; the sender is then connected. Does
    /// nothing while connected. Main thread only.
    void Open();
    /// Discards what is queued at once, raises OnStop, closes the voice and releases the
    /// blocks. Does nothing while disconnected. Main thread only.
    void Close();
    /// Drops the text and what is queued, raises OnStop and goes on with filler characters.
    /// Does nothing while TextToSend is empty. Main thread only.
    void Stop();
    /// The first buffer with a block that is free, now marked queued; nullptr when every one
    /// is busy. Main thread only.
    WaveHeader *FindEmptyBuffer();
    /// Zeroes every queued buffer, including what is left of the one playing. Main thread
    /// only.
    void SilenceOutput();
    /// Builds the next character into a free buffer and queues it. Main thread only.
    void SendCharacter();
    /// A finished buffer (or nullptr for a notice without one): frees it, raises MorseSent
    /// when it ended the text, and queues the next character. Main thread only.
    void DoCallback(WaveHeader *header);

    /// Buffer index (0..3), for inspection. Main thread only.
    const WaveHeader &header(int index) const { return m_headers.at(index); }

signals:
    /// SetCodeString was called.
    void OnStart(TCWSender *sender);
    /// The queue was discarded by Close or Stop.
    void OnStop(TCWSender *sender);
    /// The whole text has played. Only while something is connected here does the sender
    /// end its text: without a receiver it repeats the filler after the text for ever.
    void MorseSent(TCWSender *sender);
    /// A device failure to show to the user.
    /// critical: the sender cannot work as it should (an error rather than a warning).
    void messageBox(const QString &title, const QString &text, bool critical);

private:
    bool morseSentHandled() const;
    void releaseBlocks();
    void reportDeviceError(const QString &title, WaveResult result);

    WSampleRate m_sampleRate = WSampleRate::sr44100;
    bool m_useCallbacks = false;
    QString m_textToSend;
    int m_pitch = 550;
    int m_speed = 15;
    bool m_connected = false;
    SigStrength m_amplitude = SigStrength::S0;
    int m_noise = 0;
    int m_qrmToneAmplitude = 0;
    int m_qrmTonePitch = 575;
    bool m_buzz = false;
    bool m_staccato = false;
    bool m_chirp = false;
    bool m_standardTiming = false;
    std::unique_ptr<CharacterSynthesis> m_synthesis; // of the timing above
    KeyingTimeline m_timeline; // the station's exact position in standard timing

    int m_position = 0;
    int m_peak = 16000;
    bool m_discarding = false; // notices of a reset queue are taken back without a follow-up
    std::uint64_t m_openings = 0; // tells DoCallback that a handler closed and reopened

    RandomGenerator *m_random; // borrowed from the session
    StationPhases *m_phases; // borrowed from the session, shared by both stations
    std::array<WaveHeader, kHeaderCount> m_headers{};
    std::array<std::unique_ptr<char[]>, kHeaderCount> m_blocks;
    // Declared last so that it goes first: the voice stops before the blocks are released.
    std::unique_ptr<WaveOut> m_waveOut;
};
