#pragma once

#include <QCoreApplication>

#include "keying/BlockingCallWaker.h"
#include "keying/ModemLines.h"

/// The modem lines of a serial device (a USB-serial adapter, a built-in port): waits in the
/// kernel for a change of CTS or DSR and reads them after each wake. DTR and RTS are raised,
/// since a key adapter often powers its contacts from them. The port is held exclusively
/// while open and closed when the object goes.
class TtyModemLines final : public ModemLines
{
    Q_DECLARE_TR_FUNCTIONS(TtyModemLines)

public:
    TtyModemLines() = default;
    ~TtyModemLines() override;
    TtyModemLines(const TtyModemLines &) = delete;
    TtyModemLines &operator=(const TtyModemLines &) = delete;

    QString open(const QString &device) override;
    Wait waitForChange() override;
    std::optional<ModemLineState> read() override;
    void wake() override;

    /// The sentence open() gives for a failure with errno error on device, as the learner
    /// reads it. Any thread.
    static QString openProblem(int error, const QString &device);

private:
    int m_fd = -1;
    BlockingCallWaker m_waker;
};
