#pragma once

#include <vector>

#include <QString>

class SettingsStore;

/// One user-defined character as the define dialog edits it: the full stored texts, not cut.
struct MorseDefinition
{
    QString display;
    QString code;
};

/// The used slots (non-empty "Content") of sections MorseLetter1..24, in slot order; gaps are
/// skipped. Main thread only.
std::vector<MorseDefinition> readMorseDefinitions(const SettingsStore &store);

/// Writes the definitions packed into slots 1, 2, ... ("Content", then "Display") and erases
/// every remaining slot up to 24. Definitions beyond the 24th are not stored. Main thread only.
void writeMorseDefinitions(SettingsStore &store, const std::vector<MorseDefinition> &definitions);
