/*
 * Copies signal controls into the keying effects at two moments, before a character and at session
 * begin, so each effect changes only when its group is handed over or the weighting box is
 * clicked.
 */
#include "signal/SynthesisSwitches.h"

#include "signal/SignalControls.h"

namespace {

constexpr int kBadFistQuality = 1;
constexpr int kBadFistPercent = 30;
constexpr int kGoodFistPercent = 20;

} // namespace

void SynthesisSwitches::handOverForCharacter(const SignalControls &controls)
{
    effects.straightKey = controls.straightKey;
    effects.chirp = controls.chirp;
}

void SynthesisSwitches::handOverAtSessionBegin(const SignalControls &controls)
{
    effects.variableWeight = controls.variableWeight;
    // Read only here, so a changed quality waits for the next session.
    effects.fistPercent
        = controls.fistQuality == kBadFistQuality ? kBadFistPercent : kGoodFistPercent;
}

void SynthesisSwitches::setWeighting(bool weightingChecked, bool lessonSetExists)
{
    if (lessonSetExists)
        effects.variableWeight = weightingChecked;
}
