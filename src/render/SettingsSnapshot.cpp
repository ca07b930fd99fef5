#include "render/SettingsSnapshot.h"

#include <QSettings>

#include "settings/SettingsStore.h"

SettingsSnapshot::SettingsSnapshot()
{
    // Key by key, so that it works for any native store; the user's store is where
    // SettingsStore keeps it.
    const QSettings user(QSettings::NativeFormat, QSettings::UserScope,
                         QStringLiteral("Orvan Software"), QStringLiteral("Pald Morse Trainer"));
    // A file far too large for settings is not used: the run starts from the defaults.
    const QString notice = SettingsStore::oversizeNotice(user.fileName());
    if (!notice.isEmpty())
        SettingsStore::reportProblem(notice);
    QVariantMap values;
    const QStringList keys = notice.isEmpty() ? user.allKeys() : QStringList();
    for (const QString &key : keys)
        values.insert(key, user.value(key));
    m_store = SettingsStore::inMemory(std::move(values));
}
