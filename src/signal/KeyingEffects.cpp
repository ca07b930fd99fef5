/*
 * Translates the synthesis switches into keying effects; a fistQuality of 1 becomes 30 percent
 * variation, every other value 20.
 */
#include "signal/KeyingEffects.h"

#include "signal/SynthesisSwitches.h"

KeyingEffects KeyingEffects::fromSwitches(const SynthesisSwitches &switches)
{
    KeyingEffects effects;
    effects.straightKey = switches.straightKey;
    effects.fistPercent = switches.fistQuality == 1 ? 30 : 20;
    effects.variableWeight = switches.variableWeight;
    effects.chirp = switches.chirp;
    return effects;
}
