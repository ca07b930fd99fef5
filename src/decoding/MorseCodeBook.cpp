/*
 * Builds a hash from code to display text on first use, leaving out the table's space entry, and
 * answers lookups from it; an unknown code gives an empty string.
 */
#include "decoding/MorseCodeBook.h"

#include <QHash>

#include "morse/LearningOrder.h"

namespace {

const QHash<QString, QString> &book()
{
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> made;
        for (const MorseCharacter &c : LearningOrder::table(false)) {
            if (c.code != " ")
                made.insert(QString::fromStdString(c.code), QString::fromStdString(c.display));
        }
        return made;
    }();
    return codes;
}

} // namespace

QString MorseCodeBook::textOf(const QString &code)
{
    return book().value(code);
}
