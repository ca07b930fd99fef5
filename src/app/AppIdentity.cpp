#include "app/AppIdentity.h"

#include <QCoreApplication>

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
}

} // namespace AppIdentity
