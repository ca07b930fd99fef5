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

/// Lends Qt a runtime folder while the window's application object starts: Qt looks in the
/// runtime folder then (for a Wayland display), and without XDG_RUNTIME_DIR it makes up a
/// folder of its own and warns about it on the terminal. When the variable is unset or empty,
/// the guard points it at fallbackPath(), made private first, and takes it away again when it
/// goes, so that the sound server's look-up and the remote commands see the environment as
/// the user gave it. With a folder given, or one that cannot be made private, it does nothing.
/// Main thread only, before other threads run.
class LentToQt
{
public:
    LentToQt();
    ~LentToQt();
    LentToQt(const LentToQt &) = delete;
    LentToQt &operator=(const LentToQt &) = delete;

    /// The folder lent, or empty when none was.
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    bool m_wasSet = false;
};

} // namespace RuntimeFolder
