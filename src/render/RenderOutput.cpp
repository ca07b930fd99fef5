#include "render/RenderOutput.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "render/RenderStaging.h"

namespace {

// The folder part of a name in the file system.
QByteArray folderOf(const QByteArray &bytes)
{
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : bytes.left(slash);
}

QByteArray fileNameOf(const QByteArray &bytes)
{
    return bytes.mid(bytes.lastIndexOf('/') + 1);
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString shown(const QString &name)
{
    return QDir::toNativeSeparators(name);
}

// Refuses a target that is a folder before anything is written: a rename onto it would fail
// only at the very end.
bool checkTarget(const QString &target, const QByteArray &bytes, const QString &what,
                 QString *error)
{
    struct stat status;
    if (::stat(bytes.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return true;
    *error
        = QStringLiteral("render: cannot write %1 '%2': it is a folder").arg(what, shown(target));
    return false;
}

#if defined(Q_OS_LINUX)
QByteArray descriptorPath(int descriptor)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(descriptor);
}

// An unnamed file in folder that a link can give a name later, or -1 where the file system
// (or a missing /proc) does not allow it.
int unnamedFile(const QByteArray &folder)
{
    const int descriptor = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return -1;
    struct stat status;
    if (::stat(descriptorPath(descriptor).constData(), &status) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}
#endif

} // namespace

RenderOutput::RenderOutput(QString audioTarget, QString textTarget, QByteArray audioBytes,
                           QByteArray textBytes)
{
    m_audio.bytes = audioBytes.isEmpty() ? QFile::encodeName(audioTarget) : std::move(audioBytes);
    m_text.bytes = textBytes.isEmpty() ? QFile::encodeName(textTarget) : std::move(textBytes);
    m_audio.target = std::move(audioTarget);
    m_text.target = std::move(textTarget);
    m_audio.staged = RenderStaging::kAudio;
    m_audio.backup = RenderStaging::kOldAudio;
    m_text.staged = RenderStaging::kText;
    m_text.backup = RenderStaging::kOldText;
    m_folder = folderOf(m_audio.bytes);
}

RenderOutput::~RenderOutput()
{
    for (const Work *work : {&m_audio, &m_text}) {
        if (work->descriptor >= 0)
            ::close(work->descriptor);
    }
    if (!m_staging.isEmpty())
        RenderStaging::remove(m_staging);
    if (m_lock >= 0)
        ::close(m_lock);
}

QString RenderOutput::reason(const QString &what, const Work &work) const
{
    return QStringLiteral("render: %1 '%2': %3").arg(what, shown(work.target), systemText(errno));
}

bool RenderOutput::create(QString *error)
{
    if (!checkTarget(m_audio.target, m_audio.bytes, QStringLiteral("the audio"), error)
        || !checkTarget(m_text.target, m_text.bytes, QStringLiteral("the copy text"), error))
        return false;
    RenderStaging::clearLeftovers(m_folder);
    m_replaces = targetExists();
#if defined(Q_OS_LINUX)
    if (m_unnamedAllowed) {
        m_audio.descriptor = unnamedFile(m_folder);
        m_text.descriptor = m_audio.descriptor >= 0 ? unnamedFile(m_folder) : -1;
        if (m_audio.descriptor >= 0 && m_text.descriptor >= 0) {
            m_unnamed = true;
            return true;
        }
        if (m_audio.descriptor >= 0) {
            ::close(m_audio.descriptor);
            m_audio.descriptor = -1;
        }
    }
#endif
    if (!makeStaging(error))
        return false;
    for (Work *work : {&m_audio, &m_text}) {
        const QByteArray name = RenderStaging::join(m_staging, work->staged);
        work->descriptor
            = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (work->descriptor < 0) {
            *error = reason(QStringLiteral("cannot write"), *work);
            return false;
        }
    }
    return true;
}

bool RenderOutput::targetExists() const
{
    return RenderStaging::exists(m_audio.bytes) || RenderStaging::exists(m_text.bytes);
}

bool RenderOutput::makeStaging(QString *error)
{
    // Beside the targets, so that putting the files in place is a rename.
    if (RenderStaging::make(m_folder, &m_staging, &m_lock))
        return true;
    *error = QStringLiteral("render: cannot write to '%1': %2")
                 .arg(shown(QFile::decodeName(m_folder)), systemText(errno));
    return false;
}

bool RenderOutput::stageUnnamed(QString *error)
{
#if defined(Q_OS_LINUX)
    if (!makeStaging(error))
        return false;
    for (const Work *work : {&m_audio, &m_text}) {
        const QByteArray name = RenderStaging::join(m_staging, work->staged);
        if (::linkat(AT_FDCWD, descriptorPath(work->descriptor).constData(), AT_FDCWD,
                     name.constData(), AT_SYMLINK_FOLLOW)
            != 0) {
            *error = reason(QStringLiteral("cannot write"), *work);
            return false;
        }
    }
#endif
    (void)error;
    return true;
}

bool RenderOutput::commit(QString *error)
{
    if (!checkTarget(m_audio.target, m_audio.bytes, QStringLiteral("the audio"), error)
        || !checkTarget(m_text.target, m_text.bytes, QStringLiteral("the copy text"), error))
        return false;
    // The new pair on the disk before anything refers to it, when it replaces a pair (one
    // that appeared while this one rendered is met when the pair is moved in).
    for (const Work *work : {&m_audio, &m_text}) {
        if (m_replaces && !RenderStaging::syncFile(work->descriptor)) {
            *error = reason(QStringLiteral("cannot write"), *work);
            return false;
        }
    }
    if (m_unnamed && !stageUnnamed(error))
        return false;
    // Closed before they are moved in: a file system that reports a failed write only then
    // (a network one over its quota) is heard, synced or not. Linux closes on EINTR too.
    for (Work *work : {&m_audio, &m_text}) {
        if (::close(std::exchange(work->descriptor, -1)) != 0 && errno != EINTR) {
            *error = reason(QStringLiteral("cannot write"), *work);
            return false;
        }
    }
    if (!replaceTargets(error))
        return false;
    // In place: the staging folder holds only the old files and the record now.
    RenderStaging::remove(m_staging);
    m_staging.clear();
    return true;
}

bool RenderOutput::replaceTargets(QString *error)
{
    // The old files stay reachable under a second name until the new pair is in, so that a
    // failure can put back what was there.
    struct Step
    {
        Work *work;
        bool hadOld = false;
        bool moveAway = false; // no hard links here: the old file is renamed to its backup
        bool movedAway = false;
        bool replaced = false;
    };
    Step steps[2] = {{&m_text}, {&m_audio}};
    const auto backupOf = [this](const Work &work) {
        return RenderStaging::join(m_staging, work.backup);
    };
    for (Step &step : steps) {
        step.hadOld = RenderStaging::exists(step.work->bytes);
        if (step.hadOld
            && ::link(step.work->bytes.constData(), backupOf(*step.work).constData()) != 0)
            step.moveAway = true;
    }
    // A target that appeared since create() looked: the new pair goes on the disk after all.
    if (!m_replaces && (steps[0].hadOld || steps[1].hadOld)) {
        m_replaces = true;
        for (const Step &step : steps) {
            if (!RenderStaging::syncNamed(RenderStaging::join(m_staging, step.work->staged))) {
                *error = reason(QStringLiteral("cannot write"), *step.work);
                return false;
            }
        }
    }
    if (!RenderStaging::recordCommit(m_staging, fileNameOf(m_audio.bytes), fileNameOf(m_text.bytes),
                                     m_replaces)) {
        *error = reason(QStringLiteral("cannot write"), m_audio);
        return false;
    }
    const auto undo = [&] {
        // The record goes first: from here on the old pair counts again.
        ::unlink((m_staging + "/commit").constData());
        for (const Step &step : steps) {
            const QByteArray &target = step.work->bytes;
            if ((step.replaced && step.hadOld) || step.movedAway)
                ::rename(backupOf(*step.work).constData(), target.constData());
            else if (step.replaced)
                ::unlink(target.constData());
        }
        RenderStaging::syncFolder(m_folder);
    };
    // The two moves follow each other at once; a kill between them has the next render
    // finish the second (the record says so).
    for (Step &step : steps) {
        const QByteArray &target = step.work->bytes;
        if (step.moveAway) {
            if (::rename(target.constData(), backupOf(*step.work).constData()) != 0) {
                *error = reason(QStringLiteral("cannot replace"), *step.work);
                undo();
                return false;
            }
            step.movedAway = true;
        }
        const QByteArray staged = RenderStaging::join(m_staging, step.work->staged);
        if (::rename(staged.constData(), target.constData()) != 0) {
            *error = reason(QStringLiteral("cannot write"), *step.work);
            undo();
            return false;
        }
        step.replaced = true;
    }
    if (m_replaces)
        RenderStaging::syncFolder(m_folder);
    return true;
}
