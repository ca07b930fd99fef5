#include "render/RenderOutput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::filesystem::path fsPath(const QByteArray &bytes)
{
    return std::filesystem::path(bytes.toStdString());
}

std::filesystem::path fsPath(const QString &name)
{
    return fsPath(QFile::encodeName(name));
}

// The folder part of a name in the file system.
QByteArray folderOf(const QByteArray &bytes)
{
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : bytes.left(slash);
}

QString systemText(const std::error_code &code)
{
    return QString::fromLocal8Bit(code.message().c_str());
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
    std::error_code ignored;
    if (!std::filesystem::is_directory(fsPath(bytes), ignored))
        return true;
    *error
        = QStringLiteral("render: cannot write %1 '%2': it is a folder").arg(what, shown(target));
    return false;
}

#if defined(Q_OS_LINUX)
QString descriptorPath(int descriptor)
{
    return QStringLiteral("/proc/self/fd/%1").arg(descriptor);
}

// An unnamed file in folder that a link can give a name later, or -1 where the file system
// (or a missing /proc) does not allow it.
int unnamedFile(const QByteArray &folder)
{
    const int descriptor = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return -1;
    struct stat status;
    if (::stat(QFile::encodeName(descriptorPath(descriptor)).constData(), &status) != 0) {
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
}

RenderOutput::~RenderOutput()
{
#if defined(Q_OS_LINUX)
    for (const Work *work : {&m_audio, &m_text}) {
        if (work->descriptor >= 0)
            ::close(work->descriptor);
    }
    // The work folder goes first: it may be reached through the folder's descriptor.
    m_folder.reset();
    if (m_folderDescriptor >= 0)
        ::close(m_folderDescriptor);
#endif
}

bool RenderOutput::create(QString *error)
{
    if (!checkTarget(m_audio.target, m_audio.bytes, QStringLiteral("the audio"), error)
        || !checkTarget(m_text.target, m_text.bytes, QStringLiteral("the copy text"), error))
        return false;
#if defined(Q_OS_LINUX)
    const QByteArray folder = folderOf(m_audio.bytes);
    m_audio.descriptor = unnamedFile(folder);
    m_text.descriptor = m_audio.descriptor >= 0 ? unnamedFile(folder) : -1;
    if (m_audio.descriptor >= 0 && m_text.descriptor >= 0) {
        m_audio.name = m_audio.target;
        m_text.name = m_text.target;
        return true;
    }
    if (m_audio.descriptor >= 0) {
        ::close(m_audio.descriptor);
        m_audio.descriptor = -1;
    }
#endif
    if (!makeWorkFolder(error))
        return false;
    // The names inside are the final ones, so that an MP3 tag gets the right title.
    m_audio.name = m_folder->filePath(QFileInfo(m_audio.target).fileName());
    m_text.name = m_folder->filePath(QFileInfo(m_text.target).fileName());
    return true;
}

bool RenderOutput::makeWorkFolder(QString *error)
{
    // Beside the targets, so that putting the files in place is a rename.
    const QByteArray bytes = folderOf(m_audio.bytes);
    QDir folder(QFile::decodeName(bytes));
#if defined(Q_OS_LINUX)
    if (QFile::encodeName(folder.path()) != bytes && m_folderDescriptor < 0) {
        // A folder name Qt cannot say is reached through a descriptor.
        m_folderDescriptor = ::open(bytes.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folderDescriptor >= 0)
            folder.setPath(descriptorPath(m_folderDescriptor));
    }
#endif
    m_folder
        = std::make_unique<QTemporaryDir>(folder.filePath(QStringLiteral(".pald-render-XXXXXX")));
    if (m_folder->isValid())
        return true;
    *error = QStringLiteral("render: cannot write to '%1': %2")
                 .arg(shown(folder.path()), m_folder->errorString());
    return false;
}

bool RenderOutput::commit(QString *error)
{
    if (!checkTarget(m_audio.target, m_audio.bytes, QStringLiteral("the audio"), error)
        || !checkTarget(m_text.target, m_text.bytes, QStringLiteral("the copy text"), error))
        return false;
#if defined(Q_OS_LINUX)
    if (m_audio.descriptor >= 0) {
        // Named only now, in a hidden folder beside the targets, then moved like any others.
        if (!makeWorkFolder(error))
            return false;
        for (Work *work : {&m_audio, &m_text}) {
            const QString name = m_folder->filePath(QFileInfo(work->target).fileName());
            if (::linkat(AT_FDCWD, QFile::encodeName(descriptorPath(work->descriptor)).constData(),
                         AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW)
                != 0) {
                *error
                    = QStringLiteral("render: cannot write '%1': %2")
                          .arg(shown(work->target), QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
            work->name = name;
        }
    }
#endif
    return replaceTargets(error);
}

bool RenderOutput::replaceTargets(QString *error)
{
    // The text first: its old file is kept under a second name until the audio, too, is in
    // place, so that either failure can put back what was there.
    struct Step
    {
        Work *work;
        QString backup;
        bool hadOld = false;
        bool movedAway = false; // the old file was renamed, not linked, to its backup
        bool replaced = false;
    };
    Step steps[2] = {{&m_text, m_folder->filePath(QStringLiteral("old-text"))},
                     {&m_audio, m_folder->filePath(QStringLiteral("old-audio"))}};
    const auto undo = [&steps] {
        for (const Step &step : steps) {
            std::error_code ignored;
            const std::filesystem::path target = fsPath(step.work->bytes);
            if ((step.replaced && step.hadOld) || (!step.replaced && step.movedAway))
                std::filesystem::rename(fsPath(step.backup), target, ignored);
            else if (step.replaced)
                std::filesystem::remove(target, ignored);
        }
    };
    for (Step &step : steps) {
        const std::filesystem::path target = fsPath(step.work->bytes);
        std::error_code code;
        step.hadOld = std::filesystem::exists(std::filesystem::symlink_status(target, code));
        code.clear();
        if (step.hadOld) {
            std::filesystem::create_hard_link(target, fsPath(step.backup), code);
            if (code) {
                // A file system without hard links: the old file moves aside for a moment.
                code.clear();
                std::filesystem::rename(target, fsPath(step.backup), code);
                step.movedAway = !code;
            }
            if (code) {
                undo();
                *error = QStringLiteral("render: cannot replace '%1': %2")
                             .arg(shown(step.work->target), systemText(code));
                return false;
            }
        }
        std::filesystem::rename(fsPath(step.work->name), target, code);
        if (code) {
            undo();
            *error = QStringLiteral("render: cannot write '%1': %2")
                         .arg(shown(step.work->target), systemText(code));
            return false;
        }
        step.replaced = true;
    }
    return true;
}
