#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QVariantMap>

#include "SettingKeys.h"

/// The trainer's persistent settings: sections of named values, stored through QSettings
/// under "Orvan Software" / "Pald Morse Trainer". Nothing is cached: every read and write goes
/// to the store at once, so any number of SettingsStore objects see each other's writes.
/// Main thread only.
class SettingsStore
{
public:
    /// The user's store (organisation and application as above).
    SettingsStore();
    /// A store in an INI file of its own; for tests and tools.
    explicit SettingsStore(const QString &iniFile);
    /// A store held in memory only, starting from values (keys "Section/Name" as QSettings
    /// gives them): a run that must not touch any file (a render) writes here, and nothing
    /// is left on a disk however the run ends.
    static std::unique_ptr<SettingsStore> inMemory(QVariantMap values);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    /// A number, or a string holding a decimal integer; otherwise, or when missing, the default.
    int ReadInteger(const QString &section, const QString &name, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &name, int value);
    QString ReadString(const QString &section, const QString &name,
                       const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &name, const QString &value);
    /// Stored as the strings "0" and "1"; read as an integer, nonzero meaning true.
    bool ReadBool(const QString &section, const QString &name, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &name, bool value);
    /// Deletes the section with all its values.
    void EraseSection(const QString &section);

    /// Reads and writes through the table of SettingKeys.h, with the table's default.
    int read(const IntSetting &s) const;
    QString read(const StringSetting &s) const;
    void write(const IntSetting &s, int value);
    void write(const StringSetting &s, const QString &value);

    /// Pushes pending writes to disk; returns false when the file cannot be written.
    bool sync();
    /// The file behind the store; empty for a store in memory.
    QString fileName() const;

    /// Called once per process, the first time a write cannot reach the disk (the window
    /// shows a message box there). Defaults to a line on stderr.
    static void setWriteFailureReporter(std::function<void(const QString &message)> reporter);

private:
    class Backend;
    explicit SettingsStore(std::unique_ptr<Backend> backend);
    void afterWrite();

    std::unique_ptr<Backend> m_settings;
};
