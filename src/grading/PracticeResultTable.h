#pragma once

#include <optional>
#include <span>
#include <vector>

#include <QSqlDatabase>
#include <QString>

#include "grading/PracticeResult.h"

/// The progress record's tables of sending practice and drill results (from record layout 3
/// on): their layout, and writing and reading them within a transaction the caller holds.
/// Main thread only, like the record.
namespace PracticeResultTable {

/// The statements that add the tables to a record; each may run on a record that has them.
std::span<const char *const> createStatements();

/// Inserts result and its items; the new row id, or none with the database's reason.
std::optional<qint64> insert(const QSqlDatabase &db, const PracticeResult &result, QString *reason);

/// The stored results of kind (every kind when empty), oldest first, only the latest count
/// when given; none with the reason when they cannot be read. A record of an older layout,
/// read as it is, has none.
std::optional<std::vector<PracticeResult>> read(const QSqlDatabase &db, const QString &kind,
                                                std::optional<int> latest, QString *reason);

} // namespace PracticeResultTable
