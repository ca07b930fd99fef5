#include "signal/SynthesisSwitches.h"

#include "signal/MorseCode.h"
#include "signal/SignalControls.h"

namespace SynthesisSwitches {

void handOverForCharacter(const SignalControls &controls)
{
    MorseCode::SetStraightKey(controls.straightKey);
    MorseCode::SetChirp(controls.chirp);
}

void handOverAtSessionBegin(const SignalControls &controls)
{
    MorseCode::SetVariableWeight(controls.variableWeight);
    MorseCode::SetFistQuality(controls.fistQuality);
}

void WeightingCheckBoxClick(bool weightingChecked, bool lessonSetExists)
{
    if (lessonSetExists)
        MorseCode::SetVariableWeight(weightingChecked);
}

} // namespace SynthesisSwitches
