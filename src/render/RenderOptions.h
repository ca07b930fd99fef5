#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "session/PracticeKind.h"
#include "settings/SettingKeys.h"

class SettingsStore;

/// What "pald-trainer render -o FILE [options]" asks for. Every field left empty keeps the
/// stored setting; the options override the settings for the one run only.
struct RenderOptions
{
    /// One stored setting an option sets for the run.
    struct SettingValue
    {
        const IntSetting *setting;
        int value;
    };

    QString outputFile;
    /// The settings the options set, in the order given (a later one wins).
    std::vector<SettingValue> settings;
    /// The kind of session; any kind but random groups plays materialFile.
    PracticeKindId material = PracticeKindId::RandomGroups;
    QString materialFile;
    std::optional<std::uint32_t> seed;
    /// Each group or word is spoken after it plays (a head-copy course).
    bool spoken = false;
    /// Random callsigns in real formats are played as the words of a word list.
    bool callsigns = false;

    /// Sets a setting for the run. Any thread.
    void set(const IntSetting &setting, int value) { settings.push_back({&setting, value}); }
    /// The value the options give a setting (the last one given), or none. Any thread.
    std::optional<int> value(const IntSetting &setting) const;
};

/// Reads the arguments that follow the word "render". Returns false with a one-line message
/// naming the problem in *error for an unknown option, a missing or bad value, a missing
/// -o FILE or a second practice material. Values may follow as the next argument or after
/// '=' ("--wpm=25"). Pure; any thread.
bool parseRenderOptions(const QStringList &args, RenderOptions *options, QString *error);

/// Writes the settings the options set over store (the run's private copy of the settings),
/// after "Pause" 0: the session begins at once. Main thread only.
void applyRenderOptions(const RenderOptions &options, SettingsStore &store);

/// The option lines of the help text, one per line. Pure; any thread.
QString renderOptionsHelp();
