#include "settings/SettingsBinding.h"

#include <utility>

#include "settings/SettingsStore.h"

SettingsBinding::SettingsBinding(std::vector<SettingBinding> table)
    : m_table(std::move(table))
{ }

void SettingsBinding::load(const SettingsStore &store) const
{
    for (const SettingBinding &binding : m_table) {
        if (binding.load)
            binding.load(store.read(*binding.setting));
    }
}

void SettingsBinding::writeAll(SettingsStore &store) const
{
    for (const SettingBinding &binding : m_table)
        store.write(*binding.setting, binding.value());
}

void SettingsBinding::writeAll(const std::function<void(const IntSetting &, int)> &write) const
{
    for (const SettingBinding &binding : m_table)
        write(*binding.setting, binding.value());
}

std::optional<int> SettingsBinding::value(const IntSetting &setting) const
{
    for (const SettingBinding &binding : m_table) {
        if (binding.setting == &setting)
            return binding.value();
    }
    return std::nullopt;
}

std::vector<const IntSetting *> SettingsBinding::order() const
{
    std::vector<const IntSetting *> settings;
    settings.reserve(m_table.size());
    for (const SettingBinding &binding : m_table)
        settings.push_back(binding.setting);
    return settings;
}
