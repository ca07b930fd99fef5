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
    // No display name: the desktop would add it to every window's caption, and the captions
    // are to read exactly as the windows set them. The title goes on message boxes instead.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setDesktopFileName(QString::fromLatin1(kExecutable));
}

} // namespace AppIdentity
