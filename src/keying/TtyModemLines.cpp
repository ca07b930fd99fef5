#include "keying/TtyModemLines.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>

TtyModemLines::~TtyModemLines()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString TtyModemLines::openProblem(int error, const QString &device)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return tr("The serial device %1 does not exist: is the key adapter plugged in?")
            .arg(device);
    case EACCES:
    case EPERM:
        return tr("You may not open the serial device %1: add yourself to the group dialout "
                  "(sudo adduser $USER dialout) and log in again.")
            .arg(device);
    case ENOTTY:
    case EINVAL:
        return tr("%1 is not a serial port.").arg(device);
    case EBUSY:
        return tr("The serial device %1 is in use by another program.").arg(device);
    default:
        return tr("The serial device %1 cannot be opened: %2.")
            .arg(device, QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString TtyModemLines::open(const QString &device)
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_waker.rearm();
    if (device.trimmed().isEmpty())
        return tr("No serial device is chosen for the key.");
    // Not blocking on the carrier, and never the controlling terminal of the program.
    const int fd
        = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return openProblem(errno, device);
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) != 0) {
        // A file, a pseudo-terminal or anything else without modem lines.
        const int error = errno == ENOTTY || errno == EINVAL ? ENOTTY : errno;
        ::close(fd);
        return openProblem(error, device);
    }
    // Others are kept out while the key uses it (a second open then fails with EBUSY).
    ioctl(fd, TIOCEXCL);
    // The contacts' supply; an adapter that does not need it is not harmed.
    const int supply = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &supply);
    m_fd = fd;
    return {};
}

ModemLines::Wait TtyModemLines::waitForChange()
{
    if (m_fd < 0)
        return Wait::Failed;
    for (;;) {
        const int result
            = m_waker.run([this] { return ioctl(m_fd, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR); });
        if (m_waker.woken())
            return Wait::Woken;
        if (result == 0)
            return Wait::Changed;
        // Another signal for the thread: wait again.
        if (errno != EINTR)
            return Wait::Failed;
    }
}

std::optional<ModemLineState> TtyModemLines::read()
{
    int lines = 0;
    if (m_fd < 0 || ioctl(m_fd, TIOCMGET, &lines) != 0)
        return std::nullopt;
    return ModemLineState{(lines & TIOCM_CTS) != 0, (lines & TIOCM_DSR) != 0};
}

void TtyModemLines::wake()
{
    m_waker.wake();
}
