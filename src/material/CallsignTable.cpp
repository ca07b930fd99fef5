#include "material/CallsignTable.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kRanks = 36;

QChar characterOfRank(int rank)
{
    return rank < 26 ? QChar(u'A' + rank) : QChar(u'0' + (rank - 26));
}

// A three-character start as one number in the allocation's order, -1 when it is not one.
int startValue(QStringView start)
{
    if (start.size() != 3)
        return -1;
    int value = 0;
    for (const QChar c : start) {
        const int r = CallsignTable::rank(c);
        if (r < 0)
            return -1;
        value = value * kRanks + r;
    }
    return value;
}

bool holds(const CallsignSeries &series, int value)
{
    return value >= startValue(series.first) && value <= startValue(series.last);
}

// Whether every start the prefix (1 to 3 characters) can begin lies in series: the lowest
// and the highest of them do, as a series is one run of the order. Only letters pad it,
// since the allocation's blocks of a first or second character are of letters.
bool holdsWhole(const CallsignSeries &series, QStringView prefix)
{
    const QString low = prefix.toString() + QString(3 - prefix.size(), u'A');
    const QString high = prefix.toString() + QString(3 - prefix.size(), u'Z');
    return holds(series, startValue(low)) && holds(series, startValue(high));
}

} // namespace

int CallsignTable::rank(QChar c)
{
    if (c >= u'A' && c <= u'Z')
        return c.unicode() - u'A';
    if (c >= u'0' && c <= u'9')
        return 26 + (c.unicode() - u'0');
    return -1;
}

CallsignTable CallsignTable::shipped()
{
    // The shipped text is checked by the tests, so it always parses.
    return parse(shippedText()).value_or(CallsignTable{});
}

std::optional<CallsignTable> CallsignTable::parse(const QString &text, QString *error)
{
    static const QRegularExpression kLine(
        QStringLiteral("^([A-Z0-9]{3})\\s+([A-Z0-9]{3})\\s+(\\S.*)$"));
    const auto fail = [error](int line, const QString &why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return std::nullopt;
    };
    CallsignTable table;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch match = kLine.match(line);
        if (!match.hasMatch())
            return fail(i + 1, QStringLiteral("not \"FIRST LAST Country\""));
        CallsignSeries series{match.captured(1), match.captured(2), match.captured(3)};
        if (series.first[0] != series.last[0] || startValue(series.first) > startValue(series.last))
            return fail(
                i + 1, QStringLiteral("%1 to %2 is not one series").arg(series.first, series.last));
        table.m_series.push_back(std::move(series));
    }
    if (table.m_series.empty())
        return fail(static_cast<int>(lines.size()), QStringLiteral("no series"));
    return table;
}

const CallsignSeries *CallsignTable::seriesOfPrefix(QStringView prefix) const
{
    if (prefix.isEmpty() || prefix.size() > 3)
        return nullptr;
    for (const CallsignSeries &series : m_series) {
        if (holdsWhole(series, prefix))
            return &series;
    }
    return nullptr;
}

std::vector<QString> CallsignTable::prefixesOf(const CallsignSeries &series)
{
    // Worked out on the starts' numbers: this runs for every series of the table each time a
    // generator is made, and strings only for the prefixes kept keep that quick.
    const int low = startValue(series.first);
    const int high = startValue(series.last);
    const auto inSeries = [low, high](int value) {
        return value >= low && value <= high;
    };
    // A prefix holds a whole block when its starts padded with A and with Z both lie in it.
    constexpr int kLastLetter = 25;
    std::vector<QString> prefixes;
    const QChar first = series.first[0];
    const int one = rank(first) * kRanks * kRanks;
    // A single digit followed by the call's own digit would not read as a prefix.
    if (rank(first) < 26 && inSeries(one) && inSeries(one + kLastLetter * kRanks + kLastLetter))
        prefixes.emplace_back(first);
    for (int second = 0; second < kRanks; ++second) {
        const int two = one + second * kRanks;
        const QString twoText = QString(first) + characterOfRank(second);
        if (inSeries(two) && inSeries(two + kLastLetter)) {
            prefixes.push_back(twoText);
            continue;
        }
        for (int third = 0; third < 26; ++third) {
            if (inSeries(two + third))
                prefixes.push_back(twoText + characterOfRank(third));
        }
    }
    return prefixes;
}
