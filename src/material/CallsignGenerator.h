#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringView>

#include "material/CallsignTable.h"
#include "util/RandomGenerator.h"

/// The forms a generated call takes.
enum class CallsignForm
{
    /// Prefix, one digit, a suffix of one to three letters: DL1ABC, K7Q, 3DA0XY.
    Plain,
    /// A plain call sent portable, mobile or at low power: G4AB/P, K1AB/M, W1A/QRP.
    Portable,
    /// A plain call operating abroad, the host country's prefix first: F/G4AB, DL/K1XY.
    Visiting,
};

/// The parts of a call in one of the generated forms.
struct CallsignParts
{
    /// The host country's prefix of a Visiting call; empty otherwise.
    QString visitingPrefix;
    QString prefix;
    QChar digit;
    QString suffix;
    /// "P", "M" or "QRP" of a Portable call; empty otherwise.
    QString portable;

    CallsignForm form() const;
};

/// The parts of call, or none when it is not one of the generated forms: an uppercase prefix
/// of 1 to 3 characters, a digit, 1 to 3 letters, with "/P", "/M", "/QRP" after or a prefix of
/// one or two letters and "/" before. Whether the prefix is allocated is the table's to say.
/// Pure.
std::optional<CallsignParts> splitCallsign(QStringView call);

/// Draws call signs in real formats from a table of call sign series: a series at random, one
/// of its prefixes, a digit and a suffix, in the forms of CallsignForm (about 70 % plain, 18 %
/// portable, 12 % visiting). Every call is 3 to 7 characters long, counting the slash: it is
/// sent and copied like any other character. Draws only through the draws it is given, so a
/// seeded generator gives the same calls. Main thread only (the generator's owner's).
class CallsignGenerator
{
public:
    static constexpr int kShortest = 3;
    static constexpr int kLongest = 7;

    /// table, and the generator random draws from, must outlive the generator; table must
    /// hold a series.
    CallsignGenerator(const CallsignTable &table, RandomDraws random);

    /// The next call. Main thread only.
    QString next();
    /// count calls, no call twice in a row. Main thread only.
    std::vector<QString> run(int count);

private:
    // A plain call of at most budget characters (at least kShortest).
    QString plain(int budget);
    QString prefix(int longest);

    const CallsignTable &m_table;
    RandomDraws m_random;
    // The prefixes of every series, drawn per series so a small country weighs as a big one.
    std::vector<std::vector<QString>> m_prefixes;
};
