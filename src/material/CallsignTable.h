#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringView>

/// One series of the international call sign allocation: every call whose first three
/// characters lie from first to last (both three characters, the same first character)
/// belongs to country.
struct CallsignSeries
{
    QString first;
    QString last;
    QString country;

    bool operator==(const CallsignSeries &) const = default;
};

/// The table of call sign series the callsign drills draw their prefixes from: the shipped
/// data/callsign-prefixes.txt (built into the program), or a text of the same form. Pure;
/// any thread.
class CallsignTable
{
public:
    /// The shipped table, parsed. Any thread.
    static CallsignTable shipped();
    /// The shipped table's text, as data/callsign-prefixes.txt holds it. Any thread.
    static QString shippedText();

    /// Parses text: one series a line, "FIRST LAST Country", blank lines and lines starting
    /// with '#' ignored. None, with the line and what is wrong in *error, for a malformed line
    /// or a text without any series. Any thread.
    static std::optional<CallsignTable> parse(const QString &text, QString *error = nullptr);

    const std::vector<CallsignSeries> &series() const { return m_series; }

    /// The series a prefix of 1 to 3 characters belongs to as a whole: every three-character
    /// start the prefix can begin (padded with A..Z and 0..9) lies in that one series; none
    /// when the prefix spans several series or none. Any thread.
    const CallsignSeries *seriesOfPrefix(QStringView prefix) const;

    /// The prefixes of one series that a call may begin with, in the order of the table: a single
    /// letter where the series holds that letter's whole block of letters (K, G), two
    /// characters where it holds their whole block (DL, A6, 2E), else three (3DA). Any thread.
    static std::vector<QString> prefixesOf(const CallsignSeries &series);

    /// The rank of a call sign character in the allocation's order: A..Z, then 0..9; -1 for
    /// any other character. Any thread.
    static int rank(QChar c);

private:
    std::vector<CallsignSeries> m_series;
};
