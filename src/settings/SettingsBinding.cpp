/*
 * Moves values between a window's controls and the settings store by walking one table of bindings
 * in order. Loading and writing handle whole numbers and texts alike through two templates, while
 * the lookup, the watching and the order list pass over text entries. No value is kept here: each
 * is fetched from its control when asked for.
 */
#include "settings/SettingsBinding.h"

#include <utility>

#include "settings/SettingsStore.h"

namespace {

template <class Binding> void loadOne(const Binding &binding, const SettingsStore &store)
{
    if (binding.load)
        binding.load(store.read(*binding.setting));
}

// Writes one binding by its rule; true when it was written.
template <class Binding> bool writeOne(const Binding &binding, SettingsStore &store)
{
    const auto value = binding.value();
    // A missing key reads as the setting's default, so with nothing stored and a default of 0, a
    // control at 0 adds no key.
    if (binding.write == SettingWrite::WhenChanged && store.read(*binding.setting) == value)
        return false;
    store.write(*binding.setting, value);
    return true;
}

} // namespace

SettingsBinding::SettingsBinding(const std::vector<SettingBinding> &table)
    : m_table(table.begin(), table.end())
{ }

SettingsBinding::SettingsBinding(std::vector<Entry> table)
    : m_table(std::move(table))
{ }

void SettingsBinding::load(const SettingsStore &store) const
{
    for (const Entry &entry : m_table)
        std::visit([&store](const auto &binding) { loadOne(binding, store); }, entry);
}

void SettingsBinding::writeAll(SettingsStore &store, const WriteObserver &written) const
{
    for (const Entry &entry : m_table) {
        std::visit(
            [&](const auto &binding) {
                // writeOne stands first so that the value is written even when no observer was
                // given.
                if (writeOne(binding, store) && written)
                    written(binding.setting->section, binding.setting->name);
            },
            entry);
    }
}

std::optional<int> SettingsBinding::value(const IntSetting &setting) const
{
    for (const Entry &entry : m_table) {
        const auto *binding = std::get_if<SettingBinding>(&entry);
        // Matched by address, so a copy of a setting's entry is not found.
        if (binding && binding->setting == &setting)
            return binding->value();
    }
    return std::nullopt;
}

void SettingsBinding::watchChanges(const std::function<void(const IntSetting &)> &changed) const
{
    for (const Entry &entry : m_table) {
        const auto *binding = std::get_if<SettingBinding>(&entry);
        if (binding && binding->watch) {
            const IntSetting *setting = binding->setting;
            // Captured by copy, since the control calls this long after watchChanges has returned.
            binding->watch([changed, setting] { changed(*setting); });
        }
    }
}

std::vector<const IntSetting *> SettingsBinding::order() const
{
    std::vector<const IntSetting *> settings;
    settings.reserve(m_table.size());
    for (const Entry &entry : m_table) {
        if (const auto *binding = std::get_if<SettingBinding>(&entry))
            settings.push_back(binding->setting);
    }
    return settings;
}
