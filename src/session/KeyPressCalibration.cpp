/*
 * Times key presses by playing two buffers per trial, a random stretch of silence and then a tone,
 * and measuring from the end of the first. playTrial plays the pair, blockEnded notes the tone's
 * start and arms the miss timer, and keyPressed or missed then moves on or repeats the trial. The
 * number of stored reactions doubles as the current trial's index, so a repeat simply stores
 * nothing.
 */
#include "session/KeyPressCalibration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/Clock.h"
#include "audio/PcmFormat.h"
#include "session/CuePlayer.h"
#include "util/RandomGenerator.h"

namespace {

// Integer division drops any remainder: a rate of 44100 would give 44.
constexpr int kFramesPerMs = Pcm::kFramesPerSecond / 1000;

CuePlayer::Samples silence(int ms)
{
    // Two samples make one frame, hence the factor 2.
    return CuePlayer::Samples(static_cast<std::size_t>(ms) * kFramesPerMs * 2, 0);
}

// A steady tone with short ramps, so it starts and ends without a click.
CuePlayer::Samples tone(int ms, int pitch)
{
    constexpr int kRampFrames = 5 * kFramesPerMs;
    constexpr double kAmplitude = 16000.0;
    const int frames = ms * kFramesPerMs;
    CuePlayer::Samples samples(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        // The smallest term wins: 0 at the first and last frame, 1.0 once both ends are at least 5
        // ms away.
        const double ramp = std::min({1.0, static_cast<double>(i) / kRampFrames,
                                      static_cast<double>(frames - 1 - i) / kRampFrames});
        const double value = kAmplitude * ramp
            * std::sin(2.0 * std::numbers::pi * pitch * i / Pcm::kFramesPerSecond);
        const auto v = static_cast<std::int16_t>(std::lround(value));
        samples[static_cast<std::size_t>(i) * 2] = v;
        samples[static_cast<std::size_t>(i) * 2 + 1] = v;
    }
    return samples;
}

} // namespace

KeyPressCalibration::KeyPressCalibration(CuePlayer &player, RandomDraws random, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_random(std::move(random))
    , m_missTimer(player.clock().createTimer(kMissedAfterMs, [this] { missed(); }))
{
    connect(&m_player, &CuePlayer::blockEnded, this, &KeyPressCalibration::blockEnded);
}

KeyPressCalibration::~KeyPressCalibration() = default;

bool KeyPressCalibration::start(int pitch, int trials)
{
    stop();
    m_trials = std::max(1, trials);
    m_pitch = pitch;
    m_reactions.clear();
    m_running = true;
    if (!playTrial()) {
        stop();
        return false;
    }
    return true;
}

void KeyPressCalibration::keyPressed()
{
    if (!m_running)
        return;
    // Taken before the new time is stored, so trialDone carries the 0-based index of the trial
    // just answered.
    const int trial = static_cast<int>(m_reactions.size());
    if (!toneStarted()) {
        emit trialRepeated(trial, true);
        if (!playTrial())
            stop();
        return;
    }
    m_missTimer->stop();
    m_reactions.push_back(
        static_cast<int>(std::max<std::int64_t>(0, m_player.nowMs() - m_toneStartMs)));
    emit trialDone(trial, m_reactions.back());
    if (static_cast<int>(m_reactions.size()) >= m_trials) {
        // Stopping first means a receiver of finished sees running() false and can start again;
        // stop leaves the reactions in place for the median.
        stop();
        emit finished(medianMs(m_reactions));
        return;
    }
    if (!playTrial())
        stop();
}

void KeyPressCalibration::stop()
{
    m_running = false;
    m_toneStartMs = -1;
    m_missTimer->stop();
    m_player.stop();
}

int KeyPressCalibration::medianMs(std::vector<int> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    if (times.size() % 2 == 1)
        return times[middle];
    // For 200, 210, 251 and 300 this is 461 / 2 = 230.
    return (times[middle - 1] + times[middle]) / 2;
}

bool KeyPressCalibration::playTrial()
{
    // Forgetting the old tone first makes a key during the new wait count as too soon.
    m_toneStartMs = -1;
    m_missTimer->stop();
    // The + 1 brings the longest wait into the range: 1500 plus a draw of 0..2500.
    const int waitMs = kShortestWaitMs + m_random.below(kLongestWaitMs - kShortestWaitMs + 1);
    if (!m_player.play({silence(waitMs), tone(kToneMs, m_pitch)}))
        return false;
    emit trialWaiting(static_cast<int>(m_reactions.size()));
    return true;
}

void KeyPressCalibration::blockEnded(int index, std::int64_t endMs)
{
    // The wait's end is the tone's start.
    if (!m_running || index != 0)
        return;
    m_toneStartMs = endMs;
    m_missTimer->start();
}

void KeyPressCalibration::missed()
{
    m_missTimer->stop();
    if (!m_running || !toneStarted())
        return;
    emit trialRepeated(static_cast<int>(m_reactions.size()), false);
    if (!playTrial())
        stop();
}
