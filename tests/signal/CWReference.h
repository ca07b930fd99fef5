#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include "audio/WaveHeader.h"
#include "signal/CWMorseCode.h"
#include "signal/StationPhases.h"
#include "util/RandomGenerator.h"

// The interfering-station character law written out plainly, frame by frame, as a yardstick
// for CWMorseCode. Values are summed as plain integers and wrapped to 16 bits at the end.
namespace CWReference {

struct Mark
{
    int peak = 3750;
    int pitch = 550;
    bool staccato = false;
    bool chirp = false;
    bool buzz = false;
    bool echoes = true;
};

struct Frames
{
    std::vector<int> left;
    std::vector<int> right;
    explicit Frames(int n = 0)
        : left(n, 0)
        , right(n, 0)
    { }
};

// Adds one n-frame mark at start; buzzPhase runs on.
inline void addMark(Frames &out, int start, int n, const Mark &m, double &buzzPhase)
{
    const double twoPi = 2 * std::numbers::pi;
    int step = m.peak / 400;
    if (step < 1)
        step = 1;
    int a = 0;
    double phi = 0.0;
    for (int i = 0; i < n; ++i) {
        double s = std::sin(phi);
        if (m.buzz)
            s = std::sin(phi) * std::sin(buzzPhase);
        int v = static_cast<int>(a * s);
        const bool rising = m.staccato ? i < 7 * n / 12 : i < n - m.peak / step;
        if (rising) {
            if (a < m.peak)
                a += step;
        } else if (a > 0) {
            a -= step;
        }
        v = std::clamp(v, -32000, 32000);
        out.left[start + i] += v;
        out.right[start + i] += v;
        if (m.echoes && i < n - 10000) {
            out.left[start + i + 501] += v;
            out.left[start + i + 506] += v;
            for (const int d : {1101, 1701, 2801, 3401}) {
                out.left[start + i + d] += v;
                out.right[start + i + d] += v;
            }
        }
        const int f = m.chirp ? m.pitch + i / (n / 75) : m.pitch;
        phi += twoPi * f / 44100;
        if (m.buzz)
            buzzPhase += 0.0035618964326414888;
        if (phi > twoPi)
            phi -= twoPi;
        if (buzzPhase > twoPi)
            buzzPhase -= twoPi;
    }
}

// A whole character without noise or steady tone, interleaved and wrapped to 16 bits.
inline std::vector<std::int16_t> character(std::string_view code, int speed, const Mark &m,
                                           double buzzPhase = 0.0)
{
    const int unit = 52920000 / (speed * 1000);
    int units = 0;
    for (const char c : code)
        units += c == '-' ? 4 : c == ' ' ? 5 : 2;
    if (units > 1)
        units += 2;
    Frames frames(units * unit);
    int at = 0;
    for (const char c : code) {
        if (c == '-') {
            addMark(frames, at, 3 * unit, m, buzzPhase);
            at += 4 * unit;
        } else if (c == '.') {
            addMark(frames, at, unit, m, buzzPhase);
            at += 2 * unit;
        } else if (c == ' ') {
            at += 5 * unit;
        } else if (c == '@') {
            at += 2 * unit;
        }
    }
    std::vector<std::int16_t> out;
    for (std::size_t k = 0; k < frames.left.size(); ++k) {
        out.push_back(static_cast<std::int16_t>(frames.left[k]));
        out.push_back(static_cast<std::int16_t>(frames.right[k]));
    }
    return out;
}

// What CWMorseCode builds for code, as interleaved values (a fresh block each time), with
// the steady tone and buzz running on from phases.
inline std::vector<std::int16_t> build(std::string_view code, const CWBuildSettings &settings,
                                       RandomGenerator &random, StationPhases &phases)
{
    std::vector<std::int16_t> block(1764000 / 2, 0x5555);
    WaveHeader header;
    header.data = reinterpret_cast<char *>(block.data());
    CWMorseCode builder(code, settings);
    builder.Build(header, 1764000, random, phases);
    block.resize(header.bufferLength / 2);
    return block;
}

} // namespace CWReference
