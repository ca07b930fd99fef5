/*
 * Builds a read-only table widget from ready-made text: the lists given set the row and column
 * counts, and each string becomes an item that the table owns.
 */
#include "grading/widgets/ResultTable.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget *resultTable(const std::vector<QStringList> &rows, const QStringList &headers,
                          const QString &name, QWidget *parent)
{
    auto *table
        = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const QStringList &cells = rows[static_cast<std::size_t>(row)];
        // Runs over the row's own cells, so a shorter row leaves its last columns without items.
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    return table;
}
