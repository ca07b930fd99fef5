#include "signal/SynthesisSwitches.h"

#include <array>

#include "signal/SignalControls.h"

namespace {

// A check box of the signal controls and the keying effect it switches.
struct HandOver
{
    bool SignalControls::*control;
    bool KeyingEffects::*effect;
};

// Effects whose box acts on the very next character.
constexpr std::array kForCharacter{
    HandOver{&SignalControls::straightKey, &KeyingEffects::straightKey},
    HandOver{&SignalControls::chirp, &KeyingEffects::chirp},
};

// Effects whose box is read once, when a session begins.
constexpr std::array kAtSessionBegin{
    HandOver{&SignalControls::variableWeight, &KeyingEffects::variableWeight},
};

constexpr int kBadFistQuality = 1;
constexpr int kBadFistPercent = 30;
constexpr int kGoodFistPercent = 20;

template <std::size_t N>
void handOver(const std::array<HandOver, N> &rows, const SignalControls &controls,
              KeyingEffects &effects)
{
    for (const HandOver &row : rows)
        effects.*row.effect = controls.*row.control;
}

} // namespace

void SynthesisSwitches::handOverForCharacter(const SignalControls &controls)
{
    handOver(kForCharacter, controls, effects);
}

void SynthesisSwitches::handOverAtSessionBegin(const SignalControls &controls)
{
    handOver(kAtSessionBegin, controls, effects);
    effects.fistPercent
        = controls.fistQuality == kBadFistQuality ? kBadFistPercent : kGoodFistPercent;
}

void SynthesisSwitches::setWeighting(bool weightingChecked, bool lessonSetExists)
{
    if (lessonSetExists)
        effects.variableWeight = weightingChecked;
}
