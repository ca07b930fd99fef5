#pragma once

#include <QByteArray>

/// The hidden folder in which a render puts its two finished files beside their targets
/// before it moves them in, and the record that makes the move all or nothing, across a kill.
///
/// The folder, ".pald-render-<pid>-XXXXXX" in the targets' folder, holds a file "lock" that its
/// render keeps locked (flock) for as long as it lives, the new files "audio" and "text",
/// links to the old targets "old-audio" and "old-text", and once both new files are complete
/// and on the disk the file "commit", which names the two targets. From the moment "commit"
/// is on the disk the new pair counts: a render killed after it has its move finished by the
/// next render in that folder; one killed before it leaves the old pair, and only its folder,
/// which the next render removes. A folder whose lock is held belongs to a render still
/// running and is left alone.
///
/// Names are bytes in the file system, as given. Main thread only.
namespace RenderStaging {

/// The prefix of a staging folder's name.
inline constexpr char kPrefix[] = ".pald-render-";
/// The names of the new files in a staging folder and of the links to the old targets.
inline constexpr char kAudio[] = "audio";
inline constexpr char kText[] = "text";
inline constexpr char kOldAudio[] = "old-audio";
inline constexpr char kOldText[] = "old-text";

/// name in folder. Any thread.
QByteArray join(const QByteArray &folder, const QByteArray &name);
/// Whether anything, a dangling link too, stands at path. Any thread.
bool exists(const QByteArray &path);

/// A new staging folder in folder, locked for this process: its descriptor (to keep open
/// while it is in use; closing it releases the lock) in *lock and its name in *path. False
/// with errno set when it cannot be made.
bool make(const QByteArray &folder, QByteArray *path, int *lock);

/// Writes the record that the pair in path is complete and is to be moved to audioName and
/// textName (names in the staging folder's parent), and with onDisk puts it on the disk.
/// False with errno set on failure (nothing is recorded then).
bool recordCommit(const QByteArray &path, const QByteArray &audioName, const QByteArray &textName,
                  bool onDisk = true);

/// Removes the staging folder at path and everything in it. Best effort.
void remove(const QByteArray &path);

/// Puts file, and then its folder's entry of it, on the disk (fsync); false with errno set
/// on failure. A folder is given by its name, a file by its descriptor.
bool syncFolder(const QByteArray &folder);
bool syncFile(int descriptor);
/// The same for a file given by its name.
bool syncNamed(const QByteArray &file);

/// Finishes or removes what renders that died left in folder: the move of a recorded pair is
/// completed, every other staging folder of a dead render is removed. A folder without a
/// lock goes once the process named in its name has ended (it died making its lock), or,
/// from an older version of the trainer, once it is a minute old, with the old copy text put
/// back when the move of its pair had begun. Best effort; any time before a render makes its
/// own staging folder.
void clearLeftovers(const QByteArray &folder);

} // namespace RenderStaging
