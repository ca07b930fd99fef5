#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QObject>

#include "audio/WaveHeader.h"

class AudioBackend;
class CharacterList;
struct MorseCharacter;
class WaveOut;

/// Plays a few characters of the master list outside a session, on a voice of its own on the
/// session's back end: a clean tone built by the session's synthesis at the given speed and
/// pitch, without noise, fading, fist or weighting, and never recorded. The whole sequence is
/// rendered into one buffer; the voice is open only while it plays. Main thread only.
class CharacterPlayer : public QObject
{
    Q_OBJECT

public:
    /// A silent player on backend, which must outlive it. Main thread only.
    explicit CharacterPlayer(AudioBackend &backend, QObject *parent = nullptr);
    ~CharacterPlayer() override;

    /// Stops what plays and plays the master positions in order (0 is a word gap) at wpm
    /// words per minute, pitch in Hz and spacing in thousandths of the character period.
    /// Positions outside the list are skipped. False when nothing could be played (nothing
    /// to play, or the voice did not open). Main thread only.
    bool play(const CharacterList &list, const std::vector<int> &positions, int wpm, int pitch,
              int spacing);
    /// The clean sound of one character with the gap after it, as play() plays it: interleaved
    /// stereo 16-bit values, empty when it has none. Draws no random number. Pure.
    static std::vector<std::int16_t> cleanSound(const MorseCharacter &record, int wpm, int pitch,
                                                int spacing);
    /// Stops at once; nothing more is heard. Main thread only.
    void stop();
    /// A sequence is playing.
    bool isPlaying() const;
    /// The 16-bit values (two per frame) of the last sequence played (tests).
    const std::vector<std::int16_t> &lastSamples() const { return m_samples; }

signals:
    /// A sequence began (true), or ended or was stopped (false).
    void playingChanged(bool playing);

private:
    void finished();

    std::unique_ptr<WaveOut> m_waveOut;
    std::vector<std::int16_t> m_samples;
    WaveHeader m_header;
};
