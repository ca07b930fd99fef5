#pragma once

#include <optional>
#include <vector>

#include <QSqlDatabase>
#include <QString>

#include "grading/GradedSession.h"
#include "grading/PracticeResult.h"

/// The progress record: every graded session in a small SQLite database (Qt SQL). Each
/// write is one transaction, so a crash, a killed process or a full disk leaves the record
/// as it was before that write. Opens the database at first use; when it cannot be opened,
/// the failure is kept for the window to show once and grading goes on without a record.
/// Records of an older layout are upgraded in place on open; one written by a newer version
/// of the program is refused with a message saying so, and left untouched. Before anything
/// is written the file's integrity is checked: a damaged file, or an old one that cannot be
/// upgraded (read-only), is read as it is and never written to (readingNotice says why).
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
    /// Every stored session, oldest first; none (with lastError) when it cannot be read. Of
    /// a damaged record, the sessions that can still be read (readingNotice says so).
    std::optional<std::vector<GradedSession>> sessions();
    /// The latest count sessions only, oldest first; reads no more of the file than those.
    std::optional<std::vector<GradedSession>> latestSessions(int count);
    /// Stores the result of a sending practice or a drill with its items in one transaction;
    /// returns its new row id, or none (with lastError) when nothing was stored.
    std::optional<qint64> addPracticeResult(const PracticeResult &result);
    /// The stored results of one kind (every kind when kind is empty), oldest first; only the
    /// latest count when given. None (with lastError) when they cannot be read.
    std::optional<std::vector<PracticeResult>> practiceResults(const QString &kind,
                                                               std::optional<int> latest = {});
    /// What the learner should know of what the last read showed: that the record is damaged
    /// or could not be upgraded and is not written to, that some entries could not be read;
    /// empty for a sound record read whole. The Progress window shows it.
    QString readingNotice() const;

    /// Why the last operation failed; empty after a success.
    const QString &lastError() const { return m_lastError; }
    /// The message that the record cannot be opened, the first time only; none afterwards
    /// and while nothing has failed. The window shows it.
    std::optional<QString> takeOpenFailureNotice();

private:
    bool createSchema(bool readOnly);
    bool addMissingColumns();
    /// Checks the file once: false (and the record kept as it is) when it is damaged.
    bool checkIntegrity();
    /// What SQLite's quick check finds wrong with the file; none when it is sound.
    std::optional<QString> integrityProblem();
    /// The record is read as it is and never written; notice says why. Returns true.
    bool keepAsItIs(const QString &notice);
    std::optional<std::vector<GradedSession>> read(std::optional<int> latest);
    bool insertSession(const GradedSession &session, qint64 *id);
    std::optional<qint64> write(qint64 replacedId, const GradedSession &session);
    bool fail(const QString &message);
    /// Opens the record and begins a transaction on it; none (the error kept) when either fails.
    std::optional<QSqlDatabase> beginTransaction();
    /// Opens the record for a write: none (the reason kept) when it is not open, damaged, read
    /// as it is, or the transaction does not begin.
    std::optional<QSqlDatabase> beginWrite();

    QString m_path;
    QString m_connectionName;
    QString m_lastError;
    QString m_openFailure;
    // Why the record is read as it is and not written to; empty for a sound, current record.
    QString m_stateNotice;
    // Why the last read left something out; empty when it read everything.
    QString m_readSkipped;
    bool m_open = false;
    bool m_integrityChecked = false;
    bool m_openFailureReported = false;
};
