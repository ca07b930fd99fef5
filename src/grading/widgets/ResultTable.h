#pragma once

#include <vector>

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

/// A table of results as the progress pages show them: not editable, without row numbers,
/// each column as wide as its contents, row by row the cells given (rows may be shorter than
/// the headers), named name. Main thread only.
QTableWidget *resultTable(const std::vector<QStringList> &rows, const QStringList &headers,
                          const QString &name, QWidget *parent);
