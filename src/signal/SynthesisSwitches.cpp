#include "signal/SynthesisSwitches.h"

#include "signal/SignalControls.h"

void SynthesisSwitches::handOverForCharacter(const SignalControls &controls)
{
    straightKey = controls.straightKey;
    chirp = controls.chirp;
}

void SynthesisSwitches::handOverAtSessionBegin(const SignalControls &controls)
{
    variableWeight = controls.variableWeight;
    fistQuality = controls.fistQuality;
}

void SynthesisSwitches::setWeighting(bool weightingChecked, bool lessonSetExists)
{
    if (lessonSetExists)
        variableWeight = weightingChecked;
}

KeyingEffects SynthesisSwitches::effects() const
{
    KeyingEffects effects;
    effects.straightKey = straightKey;
    effects.fistPercent = fistQuality == 1 ? 30 : 20;
    effects.variableWeight = variableWeight;
    effects.chirp = chirp;
    return effects;
}
