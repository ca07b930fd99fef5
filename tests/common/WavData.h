#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QtEndian>

/// The 16-bit samples of a WAV file's "data" chunk, left and right interleaved, found by
/// walking the chunks; empty when the file has none. A chunk cut short gives what is there.
inline std::vector<std::int16_t> wavSamples(const QByteArray &wav)
{
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const std::uint32_t size = qFromLittleEndian<std::uint32_t>(wav.constData() + at + 4);
        if (wav.mid(at, 4) == "data") {
            const auto *pcm = reinterpret_cast<const std::int16_t *>(wav.constData() + at + 8);
            const qsizetype values = std::min<qsizetype>(size, wav.size() - at - 8) / 2;
            return std::vector<std::int16_t>(pcm, pcm + values);
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

/// The left channel of a stereo WAV file, one value a frame.
inline std::vector<std::int16_t> wavLeftChannel(const QByteArray &wav)
{
    const std::vector<std::int16_t> stereo = wavSamples(wav);
    std::vector<std::int16_t> left;
    left.reserve(stereo.size() / 2);
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2)
        left.push_back(stereo[i]);
    return left;
}
