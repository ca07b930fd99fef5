/*
 * Reads a practice file whole into memory under a size limit and turns each failure into a status
 * with a translated reason. The path's existence, type and size are checked before the file is
 * opened, and the limit is checked again on the bytes actually read. Failures other than a missing
 * file go through unreadable(), which builds a fresh result, so no partial bytes reach the caller.
 */
#include "material/MaterialFile.h"

#include <QCoreApplication>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

MaterialFileRead unreadable(const QString &path, const QString &reason)
{
    MaterialFileRead result;
    result.status = MaterialFileRead::Status::Unreadable;
    result.message
        = QCoreApplication::translate("MaterialFile", "The file \"%1\" could not be read: %2.")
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

MaterialFileRead readMaterialFile(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    // The type is checked before open() because opening a FIFO can block until a writer appears.
    if (!info.isFile())
        return unreadable(
            path,
            info.isDir() ? QCoreApplication::translate("MaterialFile", "it is a folder")
                         : QCoreApplication::translate("MaterialFile", "it is not a regular file"));
    // A limit of 268435456 is reported as "256 MB", one of 1000 as "1000 bytes".
    const auto tooLarge = [&path, maxBytes] {
        return unreadable(
            path,
            maxBytes >= 1024 * 1024
                ? QCoreApplication::translate("MaterialFile", "it is larger than %1 MB")
                      .arg(maxBytes / (1024 * 1024))
                : QCoreApplication::translate("MaterialFile", "it is larger than %1 bytes")
                      .arg(maxBytes));
    };
    if (info.size() > maxBytes)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(path, file.errorString());
    MaterialFileRead result;
    // Read in pieces and at most one byte past the limit, in case the file grew since it was
    // looked at.
    constexpr qint64 kPieceBytes = 1024 * 1024;
    result.bytes.reserve(static_cast<qsizetype>(std::min(info.size(), maxBytes)));
    // With maxBytes 10 the loop asks for at most 11 bytes in total; an eleventh byte ends it and
    // proves the file too large.
    while (result.bytes.size() <= maxBytes) {
        const QByteArray piece
            = file.read(std::min(kPieceBytes, maxBytes + 1 - result.bytes.size()));
        if (piece.isEmpty())
            break;
        result.bytes += piece;
    }
    // An empty piece means either the end of the file or a failed read, and only error() tells
    // them apart.
    if (file.error() != QFileDevice::NoError)
        return unreadable(path, file.errorString());
    if (result.bytes.size() > maxBytes)
        return tooLarge();
    result.status = MaterialFileRead::Status::Read;
    return result;
}
