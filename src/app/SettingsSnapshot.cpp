#include "SettingsSnapshot.h"

#include <QSettings>

#include "AppIdentity.h"

SettingsSnapshot::SettingsSnapshot()
{
    // Key by key, so that it works for any native store.
    const QSettings user(QSettings::NativeFormat, QSettings::UserScope,
                         QString::fromLatin1(AppIdentity::kOrganisation),
                         QString::fromLatin1(AppIdentity::kApplication));
    QVariantMap values;
    const QStringList keys = user.allKeys();
    for (const QString &key : keys)
        values.insert(key, user.value(key));
    m_store = SettingsStore::inMemory(std::move(values));
}
