#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

/// What "pald-trainer render -o FILE [options]" asks for. Every field left empty keeps the
/// stored setting; the options override the settings for the one run only.
struct RenderOptions
{
    enum class Material
    {
        RandomGroups,
        Words,
        Qso,
        Text,
    };

    QString outputFile;
    std::optional<int> lessonSize; ///< characters in the lesson
    std::optional<int> speedIndex; ///< RadioGroup1 item: (wpm - 15) / 5
    std::optional<int> effectiveIndex; ///< CodeSpeedRadioGroup item, 0 full .. 7 1/8
    std::optional<int> effectiveMode; ///< 0 words, 1 characters
    std::optional<int> pitch; ///< Hz
    std::optional<int> minutes; ///< session length
    std::optional<int> signalIndex; ///< 0..7 for S1..S7, S9
    std::optional<int> noiseIndex; ///< 0..4 for off, S3, S5, S7, S9
    std::optional<int> qsbMode; ///< with qsbType: fading on; 0 fast, 1 slow
    std::optional<int> qsbType; ///< 0 shallow, 1 deep
    std::optional<int> straightKeyFist; ///< straight key on; 0 good, 1 bad
    std::optional<int> speedDitherSize; ///< speed dither on; 0 up to 5 wpm, 1 up to 10
    std::optional<int> timing; ///< 0 classic, 1 standard
    std::optional<int> keyingEdge; ///< ms of a shaped keying edge (standard timing), in the range
                                   ///< of Setting::KeyingEdge
    bool chirp = false;
    bool weighting = false;
    bool pitchDither = false;
    bool qrm = false;
    bool alternativeOrder = false;
    bool favourRecent = false;
    Material material = Material::RandomGroups;
    QString materialFile;
    std::optional<std::uint32_t> seed;
};

/// Reads the arguments that follow the word "render". Returns false with a one-line message
/// naming the problem in *error for an unknown option, a missing or bad value, a missing
/// -o FILE or a second practice material. Values may follow as the next argument or after
/// '=' ("--wpm=25"). Pure; any thread.
bool parseRenderOptions(const QStringList &args, RenderOptions *options, QString *error);

/// The option lines of the help text, one per line. Pure; any thread.
QString renderOptionsHelp();
