#include "render/RenderStaging.h"

#include <cerrno>
#include <ctime>
#include <utility>
#include <vector>

#include <QList>

#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RenderStaging {

QByteArray join(const QByteArray &folder, const QByteArray &name)
{
    return folder + '/' + name;
}

bool exists(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0;
}

namespace {

constexpr char kLock[] = "lock";
constexpr char kCommit[] = "commit";
/// A staging folder without a lock younger than this may be one whose render is just making
/// its lock.
constexpr std::time_t kLocklessAgeSeconds = 60;

bool isFolder(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::vector<QByteArray> entriesOf(const QByteArray &folder)
{
    std::vector<QByteArray> names;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool writeAll(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.constData() + done,
                                  static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray readAll(const QByteArray &path)
{
    QByteArray bytes;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return bytes;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(descriptor, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(descriptor);
    return bytes;
}

// A name read back from the record: one name of the targets' folder, nothing else.
bool isPlainName(const QByteArray &name)
{
    return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}

// The move of a recorded pair, completed: whatever of the new pair is still here goes in.
void completeMove(const QByteArray &folder, const QByteArray &path)
{
    // The record: "audio", its target, "text", its target, each ended by a zero byte.
    const QList<QByteArray> fields = readAll(join(path, kCommit)).split('\0');
    if (fields.size() < 4 || fields[0] != kAudio || fields[2] != kText)
        return;
    const QByteArray &audioTarget = fields[1];
    const QByteArray &textTarget = fields[3];
    if (!isPlainName(audioTarget) || !isPlainName(textTarget))
        return;
    for (const auto &[staged, target] : {std::pair{kText, textTarget}, {kAudio, audioTarget}}) {
        const QByteArray from = join(path, staged);
        if (exists(from))
            ::rename(from.constData(), join(folder, target).constData());
    }
    syncFolder(folder);
}

// A folder an older trainer left: its new files carry the targets' names. When its copy
// text was moved in but its audio not, the old copy text goes back, so the old pair stands.
void undoLocklessMove(const QByteArray &folder, const QByteArray &path)
{
    const QByteArray oldText = join(path, kOldText);
    if (!exists(oldText))
        return;
    for (const QByteArray &name : entriesOf(path)) {
        const bool audio = name.size() > 4
            && (name.toLower().endsWith(".wav") || name.toLower().endsWith(".mp3"));
        const QByteArray text = name.chopped(4) + ".txt";
        if (audio && !exists(join(path, text))) {
            ::rename(oldText.constData(), join(folder, text).constData());
            return;
        }
    }
}

// Whether the render that made the staging folder name is gone: the process named in the
// name ("<prefix><pid>-XXXXXX") no longer runs, or for a name without one (an older
// trainer's) the folder is old enough. A process of that number that runs may be another
// one by now; its folder then waits for a later render.
bool makerIsGone(const QByteArray &name, const QByteArray &path)
{
    const QByteArray rest = name.mid(static_cast<qsizetype>(sizeof kPrefix) - 1);
    const qsizetype dash = rest.lastIndexOf('-');
    bool numbered = false;
    const pid_t pid = dash > 0 ? static_cast<pid_t>(rest.left(dash).toLong(&numbered)) : 0;
    if (numbered && pid > 0)
        return ::kill(pid, 0) != 0 && errno == ESRCH;
    struct stat status;
    return ::lstat(path.constData(), &status) == 0
        && std::time(nullptr) - status.st_mtime >= kLocklessAgeSeconds;
}

// Clears one staging folder if no living render holds it.
void clearIfLeft(const QByteArray &folder, const QByteArray &name)
{
    const QByteArray path = join(folder, name);
    const int lock = ::open(join(path, kLock).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0) {
        // Killed before its lock was in place, or made by an older trainer.
        if (errno != ENOENT || !makerIsGone(name, path))
            return;
        undoLocklessMove(folder, path);
        remove(path);
        return;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock); // a render still running
        return;
    }
    if (exists(join(path, kCommit)))
        completeMove(folder, path);
    remove(path);
    ::close(lock);
}

} // namespace

bool make(const QByteArray &folder, QByteArray *path, int *lock)
{
    // The maker's process number in the name tells a folder whose render died before its
    // lock was in place.
    QByteArray pattern = join(folder, kPrefix) + QByteArray::number(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return false;
    // The lock is taken under another name and then given its own, so that no one finds the
    // lock file before it is locked and takes the folder for one left behind.
    const QByteArray taking = join(pattern, "lock.new");
    const int descriptor
        = ::open(taking.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0 || ::flock(descriptor, LOCK_EX) != 0
        || ::rename(taking.constData(), join(pattern, kLock).constData()) != 0) {
        const int saved = errno;
        if (descriptor >= 0)
            ::close(descriptor);
        remove(pattern);
        errno = saved;
        return false;
    }
    *path = pattern;
    *lock = descriptor;
    return true;
}

bool recordCommit(const QByteArray &path, const QByteArray &audioName, const QByteArray &textName,
                  bool onDisk)
{
    // Everything the record speaks of is on the disk before the record is.
    if (onDisk && !syncFolder(path))
        return false;
    QByteArray record;
    for (const QByteArray &field : {QByteArray(kAudio), audioName, QByteArray(kText), textName})
        record += field + '\0';
    const QByteArray writing = join(path, "commit.new");
    const int descriptor
        = ::open(writing.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return false;
    const bool written = writeAll(descriptor, record) && (!onDisk || syncFile(descriptor));
    const int saved = errno;
    ::close(descriptor);
    // Whole or not at all: the record appears under its name only once it is complete.
    if (!written || ::rename(writing.constData(), join(path, kCommit).constData()) != 0) {
        const int renameError = errno;
        ::unlink(writing.constData());
        errno = written ? renameError : saved;
        return false;
    }
    return !onDisk || syncFolder(path);
}

void remove(const QByteArray &path)
{
    for (const QByteArray &name : entriesOf(path))
        ::unlink(join(path, name).constData());
    ::rmdir(path.constData());
}

bool syncFolder(const QByteArray &folder)
{
    return syncNamed(folder);
}

bool syncNamed(const QByteArray &file)
{
    const int descriptor = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = syncFile(descriptor);
    const int saved = errno;
    ::close(descriptor);
    errno = saved;
    return synced;
}

bool syncFile(int descriptor)
{
    // A file system that cannot sync (some network and virtual ones) keeps what it keeps.
    return ::fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
}

void clearLeftovers(const QByteArray &folder)
{
    for (const QByteArray &name : entriesOf(folder)) {
        const QByteArray path = join(folder, name);
        if (name.startsWith(kPrefix) && isFolder(path))
            clearIfLeft(folder, name);
    }
}

} // namespace RenderStaging
