#pragma once

#include <QString>

/// A folder that belongs to the current user alone, for sockets and other files that only
/// the user's own programs may reach. Used when the session provides no runtime folder.
namespace RuntimeFolder {

/// The trainer's own folder of this kind, "pald-trainer-runtime-<uid>" in the system's
/// temporary folder (TMPDIR or /tmp). Nothing is created. Any thread.
QString fallbackPath();

/// Makes path a folder of the current user alone: creates it (mode 0700) when it is missing
/// and closes it to others when it is the user's own but open. Refuses a symbolic link,
/// anything that is not a folder, and a folder of another user, and then says why in
/// *problem. Any thread.
bool makePrivate(const QString &path, QString *problem = nullptr);

/// Whether path is a folder (not a link) of the current user that nobody else may enter,
/// read or write; when not, says why in *problem. Changes nothing. Any thread.
bool isPrivate(const QString &path, QString *problem = nullptr);

} // namespace RuntimeFolder
