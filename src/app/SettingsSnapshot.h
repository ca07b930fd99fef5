#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

/// A private copy of the user's settings in a temporary INI file, for a run that may change
/// settings (the session engine writes lesson masks) without touching the user's own. The
/// user's store is only read. The copy is removed with this object. Main thread only.
class SettingsSnapshot
{
public:
    /// Copies every value of the user's store (organisation "Orvan Software", application
    /// "Pald Morse Trainer"). valid() is false when no temporary folder could be made.
    SettingsSnapshot();
    SettingsSnapshot(const SettingsSnapshot &) = delete;
    SettingsSnapshot &operator=(const SettingsSnapshot &) = delete;

    bool valid() const { return m_dir.isValid() && m_written; }
    /// The INI file to open with SettingsStore(iniFile).
    QString iniFile() const { return m_iniFile; }
    /// Why the copy could not be made.
    QString errorText() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QString m_iniFile;
    QString m_error;
    bool m_written = false;
};
