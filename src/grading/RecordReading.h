#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "grading/GradedSession.h"

class QSqlDatabase;
class QSqlError;

/// Reading the progress record's tables, whatever layout the file has (an old record that
/// could not be upgraded is read as it is) and however damaged it is: what can be read is
/// kept. Used by ProgressRecord only. Main thread only.
namespace RecordReading {

/// The sessions read from a record, and whether some of it could not be read.
struct Read
{
    /// Oldest first (by the time graded, then by entry).
    std::vector<GradedSession> sessions;
    /// Why some entries or details were left out; empty when everything was read.
    QString skipped;
};

/// Reads the sessions of db: all of them, or only the latest ones when latest is given.
/// None, with the reason in error, when nothing at all can be read; a read that fails part of
/// the way keeps what came before. Call inside a read transaction.
std::optional<Read> readSessions(QSqlDatabase &db, std::optional<int> latest, QString *error);

/// The database's reason as one sentence part ("database disk image is malformed"), without
/// the driver's words that Qt appends; the driver's only when the database gave none.
QString errorText(const QSqlError &error);

} // namespace RecordReading
