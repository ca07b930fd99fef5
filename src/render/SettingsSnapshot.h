#pragma once

#include <memory>

#include "settings/SettingsStore.h"

/// A private copy of the user's settings, held in memory, for a run that may change settings
/// (the session engine writes lesson masks) without touching the user's own. The user's
/// store is only read, and the copy never reaches a disk, so nothing of it can stay behind
/// however the run ends. Main thread only.
class SettingsSnapshot
{
public:
    /// Copies every value of the user's store (organisation "Orvan Software", application
    /// "Pald Morse Trainer").
    SettingsSnapshot();
    SettingsSnapshot(const SettingsSnapshot &) = delete;
    SettingsSnapshot &operator=(const SettingsSnapshot &) = delete;

    /// The copy, to read and write as the user's store would be.
    SettingsStore &store() const { return *m_store; }

private:
    std::unique_ptr<SettingsStore> m_store;
};
