#include "app/SettingsSnapshot.h"

#include <QSettings>

#include "app/AppIdentity.h"
#include "settings/SettingsStore.h"

SettingsSnapshot::SettingsSnapshot()
{
    if (!m_dir.isValid()) {
        m_error = m_dir.errorString();
        return;
    }
    m_iniFile = m_dir.filePath(QStringLiteral("settings.ini"));
    // Key by key rather than a file copy, so that it works for any native store.
    const QSettings user(QSettings::NativeFormat, QSettings::UserScope,
                         QString::fromLatin1(AppIdentity::kOrganisation),
                         QString::fromLatin1(AppIdentity::kApplication));
    QSettings copy(m_iniFile, QSettings::IniFormat);
    // A file far too large for settings is not used: the run starts from the defaults.
    const QString notice = SettingsStore::oversizeNotice(user.fileName());
    if (!notice.isEmpty())
        SettingsStore::reportProblem(notice);
    const QStringList keys = notice.isEmpty() ? user.allKeys() : QStringList();
    for (const QString &key : keys)
        copy.setValue(key, user.value(key));
    copy.sync();
    if (copy.status() != QSettings::NoError) {
        m_error = QStringLiteral("cannot write the temporary settings file %1").arg(m_iniFile);
        return;
    }
    m_written = true;
}
