#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QVariantMap>

#include "settings/SettingKeys.h"

/// The trainer's persistent settings: sections of named values, stored through QSettings
/// under "Orvan Software" / "Pald Morse Trainer". Nothing is cached: every read and write goes
/// to the store at once, so any number of SettingsStore objects see each other's writes.
/// Writing one value rewrites the whole file; a Batch groups many writes into one rewrite.
/// A file larger than kMaxFileBytes is never read nor written: the store then starts from
/// the defaults, keeps its values for this run only, and says so once through the reporter.
/// The size is looked at again before every reread and every write, so a file that grows
/// past the limit while the program runs is left as it is from then on, the run keeping the
/// values it had. Main thread only.
class SettingsStore
{
public:
    /// Settings take a few kilobytes; a file beyond this is no settings file to work on.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    /// Holds back the rewrites of the file while it lives: the writes made meanwhile reach
    /// the file in one rewrite when the outermost batch ends, in the same form and order as
    /// one by one. Reads in between see the written values. Main thread only.
    class Batch
    {
    public:
        explicit Batch(SettingsStore &store);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        SettingsStore &m_store;
    };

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

    /// Pushes pending writes to disk (a batch's too); returns false when the file cannot be
    /// written.
    bool sync();
    /// The file behind the store; empty for a store in memory.
    QString fileName() const;
    /// Whether the file was refused for its size, at the start or since (it is then left
    /// untouched).
    bool fileRefused() const { return m_refused; }
    /// The message shown when a file is refused for its size; empty for a file of a usable
    /// size or none. Any thread.
    static QString oversizeNotice(const QString &file);

    /// Called once per store, the first time one of its writes cannot reach the disk, and
    /// for a file refused for its size (the window shows a message box there). Defaults to a
    /// line on stderr. Main thread only.
    static void setWriteFailureReporter(std::function<void(const QString &message)> reporter);
    /// Hands a message about the settings file to the reporter above. Main thread only.
    static void reportProblem(const QString &message);

private:
    class Backend;
    explicit SettingsStore(std::unique_ptr<Backend> backend);
    static QString grownNotice(const QString &file);
    void refuseOversizeFile();
    // Moves the values to memory when the file has grown past kMaxFileBytes; true then.
    bool fileGrewTooLarge() const;
    void refreshFromFile() const;
    void afterWrite();

    // Mutable: a read that finds the file grown past the limit moves the values to memory.
    mutable std::unique_ptr<Backend> m_settings;
    mutable bool m_refused = false;
    QString m_fileName;
    int m_batchDepth = 0;
    bool m_batchWrote = false;
    bool m_failureReported = false; // a failed write is told once per store
};
