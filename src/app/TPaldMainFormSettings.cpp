#include "app/TPaldMainForm.h"

#include <QAction>

#include "app/SignalControlsPanel.h"
#include "session/SessionEngine.h"
#include "settings/DeferredSettingWrites.h"
#include "settings/SettingsBinding.h"
#include "settings/SettingsStore.h"

// The main window's stored values: the panel binds each of its controls to its setting, and
// every bound value is written shortly after it changes and when the window closes.

void TPaldMainForm::connectSettingWrites()
{
    m_settingWrites = std::make_unique<DeferredSettingWrites>(
        *m_store, [this](const IntSetting &setting) { return closeValue(setting); });
    m_closeWrites->watchChanges([this](const IntSetting &setting) { settingChanged(setting); });
}

void TPaldMainForm::settingChanged(const IntSetting &setting)
{
    // Loading sets the controls and so fires these same signals; without the first test it would
    // report values just read as changes. After the close the final values have been written, and
    // a late signal must not queue another write.
    if (m_loadingSettings || m_closed)
        return;
    m_settingWrites->changed(setting);
}

int TPaldMainForm::closeValue(const IntSetting &setting) const
{
    // A setting without a value in the close table falls back to what the store holds, so writing
    // it changes nothing. The store is read in either case, because the argument of value_or is
    // evaluated first.
    return m_closeWrites->value(setting).value_or(m_store->read(setting));
}

std::vector<SettingBinding> TPaldMainForm::closeWriteTable()
{
    std::vector<SettingBinding> table = m_panel->settingBindings();
    SessionEngine &engine = *m_engine;
    QAction *singleWords = m_singleWordsOnlyAction;
    table.push_back(SettingBinding{
        &Setting::SingleWordOnly, [&engine] { return engine.singleWordsOnly() ? 1 : 0; },
        [singleWords, &engine](int) { singleWords->setChecked(engine.singleWordsOnly()); },
        SettingWrite::Always,
        [singleWords](const std::function<void()> &changed) {
            connect(singleWords, &QAction::toggled, singleWords, changed);
        }});
    return table;
}
