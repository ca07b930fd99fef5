#include "material/MaterialFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

MaterialFileRead unreadable(const QString &path, const QString &reason)
{
    MaterialFileRead result;
    result.status = MaterialFileRead::Status::Unreadable;
    result.message = QStringLiteral("The file \"%1\" could not be read: %2.")
                         .arg(QDir::toNativeSeparators(path), reason);
    return result;
}

} // namespace

bool isExistingFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isFile();
}

MaterialFileRead readMaterialFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    if (!info.isFile())
        return unreadable(path,
                          info.isDir() ? QStringLiteral("it is a folder")
                                       : QStringLiteral("it is not a regular file"));
    if (info.size() > kMaxMaterialFileBytes)
        return unreadable(
            path,
            QStringLiteral("it is larger than %1 MB").arg(kMaxMaterialFileBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(path, file.errorString());
    MaterialFileRead result;
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable(path, file.errorString());
    result.status = MaterialFileRead::Status::Read;
    return result;
}
