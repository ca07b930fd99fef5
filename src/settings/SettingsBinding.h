#pragma once

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include <QString>

#include "settings/SettingKeys.h"

class SettingsStore;

/// When a window writes a bound value.
enum class SettingWrite
{
    /// Every time it writes its values.
    Always,
    /// Only when the value differs from the stored one, so that a settings file gains the key
    /// only by the learner's choice.
    WhenChanged,
};

/// One stored whole-number setting and the control that shows it.
struct SettingBinding
{
    const IntSetting *setting = nullptr;
    /// The control's value as it is stored.
    std::function<int()> value;
    /// Puts a stored value into the control; empty when the value is loaded elsewhere.
    std::function<void(int)> load;
    SettingWrite write = SettingWrite::Always;
    /// Has the given function called after every change of the control's value; empty when
    /// the value is written only with all the others.
    std::function<void(const std::function<void()> &changed)> watch = {};
};

/// One stored text setting and the control that shows it.
struct TextSettingBinding
{
    const StringSetting *setting = nullptr;
    /// The control's value as it is stored.
    std::function<QString()> value;
    /// Puts a stored value into the control.
    std::function<void(const QString &)> load;
    SettingWrite write = SettingWrite::Always;
};

/// A window's stored settings bound to its controls, in the order the window writes them
/// (and loads them). One table serves the load, the writes of all values and the write of a
/// single changed value. Main thread only.
class SettingsBinding
{
public:
    using Entry = std::variant<SettingBinding, TextSettingBinding>;
    /// Hears the section and name of each value written.
    using WriteObserver = std::function<void(const char *section, const char *name)>;

    /// Takes a table of whole numbers; each setting appears once.
    explicit SettingsBinding(const std::vector<SettingBinding> &table);
    /// Takes a table of whole numbers and texts; each setting appears once.
    explicit SettingsBinding(std::vector<Entry> table);

    /// Loads every bound value from the store, in table order.
    void load(const SettingsStore &store) const;
    /// Writes every bound control's value by its write rule, in table order, telling
    /// written (when given) of each value written.
    void writeAll(SettingsStore &store, const WriteObserver &written = {}) const;
    /// The bound control's value of a whole-number setting; none when the table does not
    /// hold it.
    std::optional<int> value(const IntSetting &setting) const;
    /// Has changed called with the setting after every change of a watched control's value.
    void watchChanges(const std::function<void(const IntSetting &)> &changed) const;
    /// The whole-number settings of the table, in its order.
    std::vector<const IntSetting *> order() const;

private:
    std::vector<Entry> m_table;
};
