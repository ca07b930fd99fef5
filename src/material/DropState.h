#pragma once

#include <optional>

#include <QString>

/// True when the name, in upper case, contains ".TXT" anywhere ("notes.TXT.bak" counts).
/// Pure; safe from any thread.
bool isTextFileName(const QString &name);

/// The main window's memory of dropped files: the last name reported by a drop. Every
/// reported name overwrites it; it is never cleared, so after a drop it holds the last file
/// of that drop. Main thread only.
class DropState
{
public:
    /// One dropped file reported (full path, in the letter case reported). Names are kept
    /// whole: a cut path would name a different file.
    void itemReported(const QString &name) { m_lastName = name; }
    const QString &lastName() const { return m_lastName; }

    /// The end of a drop: the file to play as a text-file session, or nothing.
    /// A file plays only when every character is in the lesson (lessonFull), the stored name
    /// is not empty and it contains ".TXT" in any letter case. A drop while a session is
    /// active (running or finishing, sessionActive) is ignored: it neither stops nor replaces
    /// that session, just as the disabled practice-material buttons would not; the learner
    /// drops the file again once the session has ended.
    std::optional<QString> fileToPlay(bool lessonFull, bool sessionActive) const;

private:
    QString m_lastName;
};
