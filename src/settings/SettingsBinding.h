#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "settings/SettingKeys.h"

class SettingsStore;

/// One stored whole-number setting and the control that shows it.
struct SettingBinding
{
    const IntSetting *setting = nullptr;
    /// The control's value as it is stored.
    std::function<int()> value;
    /// Puts a stored value into the control; empty when the value is loaded elsewhere.
    std::function<void(int)> load;
};

/// A window's stored settings bound to its controls, in the order the window writes them
/// (and loads them). One table serves the load, the writes of all values and the write of a
/// single changed value. Main thread only.
class SettingsBinding
{
public:
    /// Takes the table; each setting appears once.
    explicit SettingsBinding(std::vector<SettingBinding> table);

    /// Loads every bound value from the store, in table order.
    void load(const SettingsStore &store) const;
    /// Writes every bound control's value, in table order.
    void writeAll(SettingsStore &store) const;
    /// Hands every bound control's value to a writer, in table order.
    void writeAll(const std::function<void(const IntSetting &, int)> &write) const;
    /// The bound control's value of a setting; none when the table does not hold it.
    std::optional<int> value(const IntSetting &setting) const;
    /// The settings of the table, in its order.
    std::vector<const IntSetting *> order() const;

private:
    std::vector<SettingBinding> m_table;
};
