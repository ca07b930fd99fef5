#pragma once

#include <optional>
#include <vector>

#include <QSqlDatabase>
#include <QString>

#include "grading/GradedSession.h"

/// The progress record: every graded session in a small SQLite database (Qt SQL). Each
/// write is one transaction, so a crash, a killed process or a full disk leaves the record
/// as it was before that write. Opens the database at first use; when it cannot be opened,
/// the failure is kept for the window to show once and grading goes on without a record.
/// Records of an older layout are upgraded in place on open; one written by a newer version
/// of the program is refused with a message saying so, and left untouched.
/// Main thread only.
class ProgressRecord
{
public:
    /// The record in the program's data folder: <AppDataLocation>/progress.sqlite.
    static QString defaultPath();

    /// A record in the database file path (created, with its folder, when missing).
    explicit ProgressRecord(const QString &path = defaultPath());
    ~ProgressRecord();
    ProgressRecord(const ProgressRecord &) = delete;
    ProgressRecord &operator=(const ProgressRecord &) = delete;

    /// Opens the database when it is not open yet; true when it is open. A failure is
    /// retried at the next call.
    bool open();
    bool isOpen() const { return m_open; }
    const QString &path() const { return m_path; }

    /// Stores a session with its per-character counts in one transaction; returns its new
    /// row id, or none (with lastError) when nothing was stored.
    std::optional<qint64> addSession(const GradedSession &session);
    /// Replaces the session stored as id (a regraded copy) in one transaction: either the
    /// old entry stays or the new one takes its place. Returns the new row id or none.
    std::optional<qint64> replaceSession(qint64 id, const GradedSession &session);
    /// Every stored session, oldest first; none (with lastError) when it cannot be read.
    std::optional<std::vector<GradedSession>> sessions();

    /// Why the last operation failed; empty after a success.
    const QString &lastError() const { return m_lastError; }
    /// The message that the record cannot be opened, the first time only; none afterwards
    /// and while nothing has failed. The window shows it.
    std::optional<QString> takeOpenFailureNotice();

private:
    bool createSchema();
    bool addMissingColumns();
    bool readDetails(QSqlDatabase &db, std::vector<GradedSession> &sessions);
    bool insertSession(const GradedSession &session, qint64 *id);
    std::optional<qint64> write(qint64 replacedId, const GradedSession &session);
    bool fail(const QString &message);
    /// Opens the record and begins a transaction on it; none (the error kept) when either fails.
    std::optional<QSqlDatabase> beginTransaction();

    QString m_path;
    QString m_connectionName;
    QString m_lastError;
    QString m_openFailure;
    bool m_open = false;
    bool m_openFailureReported = false;
};
