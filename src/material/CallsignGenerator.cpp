/*
 * Builds random call signs within a fixed length and takes such calls apart again. next() draws a
 * form, works out what the slash and its sign or host prefix leave of kLongest, and hands that to
 * plain() as a budget, which in turn limits prefix(). The prefix lists are filled once at
 * construction; all randomness comes from m_random, so the order of draws decides which calls a
 * seed gives.
 */
#include "material/CallsignGenerator.h"

#include <algorithm>
#include <utility>

namespace {

constexpr QStringView kPortableSigns[] = {u"P", u"M", u"QRP"};

bool allLetters(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

bool callCharacters(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return CallsignTable::rank(c) >= 0; });
}

// Works backwards from the end, since a prefix may hold digits itself: in 3DA0XY the two trailing
// letters fix 0 as the digit and leave 3DA.
std::optional<CallsignParts> splitPlain(QStringView call)
{
    qsizetype letters = 0;
    while (letters < call.size() && call[call.size() - 1 - letters] >= u'A'
           && call[call.size() - 1 - letters] <= u'Z')
        ++letters;
    const qsizetype prefixSize = call.size() - letters - 1;
    // Must come before the indexing below: an empty call, or one to three letters alone, gives a
    // prefixSize of -1.
    if (letters < 1 || letters > 3 || prefixSize < 1 || prefixSize > 3)
        return std::nullopt;
    const QChar digit = call[prefixSize];
    const QStringView prefix = call.first(prefixSize);
    if (!digit.isDigit() || !callCharacters(prefix))
        return std::nullopt;
    CallsignParts parts;
    parts.prefix = prefix.toString();
    parts.digit = digit;
    parts.suffix = call.last(letters).toString();
    return parts;
}

} // namespace

CallsignForm CallsignParts::form() const
{
    if (!visitingPrefix.isEmpty())
        return CallsignForm::Visiting;
    return portable.isEmpty() ? CallsignForm::Plain : CallsignForm::Portable;
}

std::optional<CallsignParts> splitCallsign(QStringView call)
{
    const qsizetype slash = call.indexOf(u'/');
    if (slash < 0)
        return splitPlain(call);
    // Only the first slash splits; a second one stays in after, where it fits no position of a
    // plain call, so F/G4AB/P gives none.
    const QStringView before = call.first(slash);
    const QStringView after = call.sliced(slash + 1);
    if (std::find(std::begin(kPortableSigns), std::end(kPortableSigns), after)
        != std::end(kPortableSigns)) {
        std::optional<CallsignParts> parts = splitPlain(before);
        if (parts)
            parts->portable = after.toString();
        return parts;
    }
    if (before.isEmpty() || before.size() > 2 || !allLetters(before))
        return std::nullopt;
    std::optional<CallsignParts> parts = splitPlain(after);
    if (parts)
        parts->visitingPrefix = before.toString();
    return parts;
}

CallsignGenerator::CallsignGenerator(const CallsignTable &table, RandomDraws random)
    : m_table(table)
    , m_random(std::move(random))
{
    for (const CallsignSeries &series : m_table.series())
        m_prefixes.push_back(CallsignTable::prefixesOf(series));
}

QString CallsignGenerator::prefix(int longest)
{
    // Every table has series with short prefixes only in part, so a draw may miss; the
    // one-letter blocks of the table end the search when the draws keep missing.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const auto &prefixes = m_prefixes[static_cast<std::size_t>(
            m_random.below(static_cast<int>(m_prefixes.size())))];
        // Keeps the order of prefixesOf(), which puts a one-letter prefix first, so looking at the
        // front is enough to find it.
        std::vector<QString> fitting;
        std::copy_if(prefixes.begin(), prefixes.end(), std::back_inserter(fitting),
                     [longest](const QString &p) { return p.size() <= longest; });
        if (fitting.empty())
            continue;
        // A one-letter prefix (K, G) stands beside its two-letter ones as often as they all.
        if (fitting.front().size() == 1 && m_random.below(2) == 0)
            return fitting.front();
        return fitting[static_cast<std::size_t>(m_random.below(static_cast<int>(fitting.size())))];
    }
    for (const auto &prefixes : m_prefixes) {
        for (const QString &p : prefixes) {
            if (p.size() <= longest)
                return p;
        }
    }
    return m_prefixes.front().front();
}

QString CallsignGenerator::plain(int budget)
{
    // Two characters stay free for the digit and one letter: a budget of 3 allows a one-character
    // prefix, as in K7Q.
    const QString start = prefix(std::min(3, budget - 2));
    QString call = start + QChar(u'0' + m_random.below(10));
    // Suffixes of three letters are the most common, single letters the rarest.
    const int drawn = m_random.below(10);
    const int wanted = drawn < 2 ? 1 : drawn < 5 ? 2 : 3;
    // For a /P call the budget is 5: after DL1 two places are left, so a wanted 3 is cut to 2, as
    // in DL1AB/P.
    const int letters = std::clamp(budget - static_cast<int>(call.size()), 1, wanted);
    for (int i = 0; i < letters; ++i)
        call += QChar(u'A' + m_random.below(26));
    return call;
}

QString CallsignGenerator::next()
{
    const int form = m_random.below(100);
    if (form < 70)
        return plain(kLongest);
    if (form < 88) {
        // Of the values 70 to 87, P takes nine, M six and QRP three.
        const QStringView sign = kPortableSigns[form < 79 ? 0 : form < 85 ? 1 : 2];
        return plain(kLongest - 1 - static_cast<int>(sign.size())) + u'/' + sign.toString();
    }
    // The host's prefix: a one- or two-letter one, as licences abroad are written.
    QString host;
    // A prefix such as A6 or 2E is drawn again, as splitCallsign() accepts only letters before the
    // slash.
    do
        host = prefix(2);
    while (!allLetters(host));
    return host + u'/' + plain(kLongest - 1 - static_cast<int>(host.size()));
}

std::vector<QString> CallsignGenerator::run(int count)
{
    std::vector<QString> calls;
    while (static_cast<int>(calls.size()) < count) {
        QString call = next();
        // A repeat is dropped and drawn again, so the list still reaches count; the same call may
        // return later.
        if (calls.empty() || calls.back() != call)
            calls.push_back(std::move(call));
    }
    return calls;
}
