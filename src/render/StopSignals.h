#pragma once

#include <memory>

#include <QObject>

class QSocketNotifier;

/// While alive, the signals that ask a program to end -- TERM, INT (Ctrl-C) and HUP (the
/// terminal went away) -- no longer kill the program at once: it can end in order (finish a
/// recording, remove what it wrote) and then leave with exitStatus(). The handler itself only
/// notes the signal and writes one byte to a pipe; caught() is emitted from the event loop.
/// A file-size limit (XFSZ) is ignored meanwhile, so that the write that meets it fails with
/// EFBIG and is reported like any other write error. One instance at a time; does nothing
/// where there are no such signals. Main thread only.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject *parent = nullptr);
    /// Puts back the dispositions found at construction.
    ~StopSignals() override;

    /// Holds TERM, INT and HUP back (blocks them) until the next StopSignals is made, which
    /// then receives one that came meanwhile: for the start of a program, before it can end
    /// in order, and for its last steps, once its work is done and a signal could only cut
    /// its exit short. Main thread only.
    static void holdBack();

    /// The first signal caught, 0 while none. Any thread.
    int received() const;
    /// The conventional exit status after signal: 128 + its number.
    static int exitStatus(int signal) { return 128 + signal; }
    /// "TERM", "INT", "HUP".
    static const char *name(int signal);

signals:
    /// A signal arrived (once per signal; a second one may follow).
    void caught(int signal);

private:
    void drainPipe();

    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_installed = false;
};
