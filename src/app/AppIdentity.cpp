#include "app/AppIdentity.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "PaldVersion.h"

namespace AppIdentity {

QString versionText()
{
    // Three numbers only: a build number, if the version ever gets one, is not shown.
    return QString::asprintf("Version %d.%d.%d", PALD_VERSION_MAJOR, PALD_VERSION_MINOR,
                             PALD_VERSION_PATCH);
}

void applyToApplication()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplication));
    QCoreApplication::setApplicationVersion(QStringLiteral(PALD_VERSION_STRING));
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kTitle));
        QGuiApplication::setDesktopFileName(QString::fromLatin1(kExecutable));
    }
}

} // namespace AppIdentity
