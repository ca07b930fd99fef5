/*
 * Checks the parsed prefix table, the random call generator and the splitting of calls. The
 * shipped file is read a second time by fixed columns, and generated calls are looked up in those
 * rows, so the parser does not vouch for its own result. Each generated call goes through
 * splitCallsign() to get the prefix for that lookup, and the splitter has its own table of cases.
 * The generators are seeded, so a failing run can be repeated.
 */
#include <gtest/gtest.h>

#include <set>

#include <QFile>
#include <QStringList>

#include "material/CallsignGenerator.h"
#include "material/CallsignTable.h"
#include "util/RandomGenerator.h"

namespace {

// The macro must expand to a string literal, as it is joined to the path at compile time.
const QString kTablePath = QStringLiteral(PALD_SOURCE_DIR "/data/callsign-prefixes.txt");

QString shippedFile()
{
    QFile file(kTablePath);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed open is
    // recorded and the test goes on with empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kTablePath.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The series of the shipped file as the test reads it, apart from the parser under test.
struct Row
{
    QString first, last, country;
};

std::vector<Row> fileRows()
{
    std::vector<Row> rows;
    for (const QString &line : shippedFile().split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // In "AAA ALZ United States" the first start is at column 0, the last at column 4 and the
        // country runs from column 8 to the end.
        rows.push_back({line.left(3), line.mid(4, 3), line.mid(8)});
    }
    return rows;
}

// The allocation's order of characters: letters, then digits.
QString orderKey(const QString &start)
{
    static const QString kOrder = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString key;
    // A becomes 'a', Z becomes 'z' and 0 the character right after 'z', so plain string comparison
    // sorts digits behind letters.
    for (const QChar c : start)
        key += QChar(static_cast<char16_t>(u'a' + kOrder.indexOf(c)));
    return key;
}

// The country whose series holds every call beginning with prefix, empty when none does.
QString countryOf(const std::vector<Row> &rows, const QString &prefix)
{
    // Fills the prefix up to three characters to get the range it spans: K covers KAA to KZZ, DL
    // covers DLA to DLZ, and 3DA only itself. The whole range must lie within one row, so a prefix
    // shared between series has no country. Prefixes may have at most three characters.
    const QString low = orderKey(prefix + QString(3 - prefix.size(), u'A'));
    const QString high = orderKey(prefix + QString(3 - prefix.size(), u'Z'));
    for (const Row &row : rows) {
        if (orderKey(row.first) <= low && high <= orderKey(row.last))
            return row.country;
    }
    return {};
}

TEST(CallsignTable, TheBuiltInTableIsTheShippedFile)
{
    QString error;
    const std::optional<CallsignTable> fromFile = CallsignTable::parse(shippedFile(), &error);
    ASSERT_TRUE(fromFile) << error.toStdString();
    EXPECT_EQ(CallsignTable::shipped().series(), fromFile->series());
    // Comparing with the separately read rows shows that the parser has not dropped or added a
    // series.
    EXPECT_EQ(fromFile->series().size(), fileRows().size());

    // 3D has no single series because its third letter decides: 3DA is Eswatini and 3DN is Fiji.
    const struct
    {
        const char *prefix;
        const char *country; // nullptr: no single series
    } cases[] = {
        {"K", "United States"},
        {"DL", "Germany"},
        {"9A", "Croatia"},
        {"2E", "United Kingdom"},
        {"3DA", "Eswatini"},
        {"3DN", "Fiji"},
        {"A6", "United Arab Emirates"},
        {"3D", nullptr},
        {"Q", nullptr},
        {"K2", nullptr},
        {"D", nullptr},
        {"4U", nullptr},
    };
    for (const auto &c : cases) {
        const CallsignSeries *series = fromFile->seriesOfPrefix(QString::fromLatin1(c.prefix));
        if (c.country) {
            ASSERT_NE(series, nullptr) << c.prefix;
            EXPECT_EQ(series->country, QString::fromLatin1(c.country)) << c.prefix;
        } else {
            EXPECT_EQ(series, nullptr) << c.prefix;
        }
    }
}

TEST(CallsignTable, MalformedTextsAreRefusedWithTheirLine)
{
    const struct
    {
        const char *text;
        const char *error;
    } cases[] = {
        {"", "line 1: no series"},
        {"# only a comment\n\n", "line 3: no series"},
        {"AAA ALZ United States\nAMA AOZ\n", "line 2: not \"FIRST LAST Country\""},
        {"AA ALZ Somewhere\n", "line 1: not \"FIRST LAST Country\""},
        {"aaa alz United States\n", "line 1: not \"FIRST LAST Country\""},
        {"AAA BZZ Two blocks\n", "line 1: AAA to BZZ is not one series"},
        {"AZZ AAA Backwards\n", "line 1: AZZ to AAA is not one series"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(CallsignTable::parse(QString::fromLatin1(c.text), &error)) << c.text;
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.text;
    }
}

TEST(CallsignGenerator, CallsAreOfTheFormsAndFromTheShippedTable)
{
    const std::vector<Row> rows = fileRows();
    const CallsignTable table = CallsignTable::shipped();
    RandomGenerator random;
    random.seed(11);
    CallsignGenerator generator(table, random);
    // These collect what the run produces, so that the checks after the loop can show both that
    // every expected kind turned up and that no other did.
    std::set<int> lengths, prefixSizes, suffixSizes;
    std::set<QString> portableSigns, countries;
    std::set<CallsignForm> forms;
    for (int i = 0; i < 4000; ++i) {
        const QString call = generator.next();
        const std::string shown = call.toStdString();
        ASSERT_GE(call.size(), CallsignGenerator::kShortest) << shown;
        ASSERT_LE(call.size(), CallsignGenerator::kLongest) << shown;
        const std::optional<CallsignParts> parts = splitCallsign(call);
        ASSERT_TRUE(parts) << shown;
        // Checks the home prefix; a visiting prefix, where there is one, must belong to a series
        // as well.
        const QString country = countryOf(rows, parts->prefix);
        ASSERT_FALSE(country.isEmpty()) << shown;
        if (!parts->visitingPrefix.isEmpty()) {
            EXPECT_FALSE(countryOf(rows, parts->visitingPrefix).isEmpty()) << shown;
        }
        lengths.insert(static_cast<int>(call.size()));
        prefixSizes.insert(static_cast<int>(parts->prefix.size()));
        suffixSizes.insert(static_cast<int>(parts->suffix.size()));
        portableSigns.insert(parts->portable);
        countries.insert(country);
        forms.insert(parts->form());
    }
    EXPECT_EQ(lengths, (std::set<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(prefixSizes, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(suffixSizes, (std::set<int>{1, 2, 3}));
    // The empty entry stands for calls without a portable sign.
    EXPECT_EQ(portableSigns, (std::set<QString>{{}, "P", "M", "QRP"}));
    EXPECT_EQ(forms.size(), 3U);
    // Series are drawn alike, so a long run meets most countries of the table.
    EXPECT_GT(countries.size(), 150U);
}

TEST(CallsignGenerator, ASeedGivesTheSameRunAndARunNeverRepeatsACallAtOnce)
{
    const CallsignTable table = CallsignTable::shipped();
    // Builds a new random source and generator for each run, so equal runs can come only from
    // equal seeds and not from state carried over.
    const auto runOf = [&table](std::uint32_t seed) {
        RandomGenerator random;
        random.seed(seed);
        return CallsignGenerator(table, random).run(50);
    };
    const std::vector<QString> run = runOf(5);
    ASSERT_EQ(run.size(), 50U);
    EXPECT_EQ(runOf(5), run);
    EXPECT_NE(runOf(6), run);
    // Compares neighbours only: a call may come back later in the run, but not directly after
    // itself.
    EXPECT_EQ(std::adjacent_find(run.begin(), run.end()), run.end());
}

TEST(CallsignGenerator, SplitReadsTheFormsAndRefusesOthers)
{
    // Empty fields keep their bars, so "|K|1|A|" has neither a visiting prefix nor a portable
    // sign. The digit is the last one before the suffix: A61AB splits into A6, 1 and AB. Text
    // before a slash can be a visiting prefix, as in F/G4AB, and text after it a portable sign, as
    // in K1A/QRP.
    const struct
    {
        const char *call;
        const char *parts; // visiting|prefix|digit|suffix|portable; nullptr: refused
    } cases[] = {
        {"K1A", "|K|1|A|"},      {"DL1ABC", "|DL|1|ABC|"}, {"3DA0XY", "|3DA|0|XY|"},
        {"A61AB", "|A6|1|AB|"},  {"G4AB/P", "|G|4|AB|P"},  {"K1A/QRP", "|K|1|A|QRP"},
        {"F/G4AB", "F|G|4|AB|"}, {"K1ABCD", nullptr}, // four letters
        {"1ABC", nullptr}, // no prefix
        {"ABCD1A", nullptr}, // prefix of four
        {"K1AB/X", nullptr}, // no portable sign, and X1/ is no host prefix
        {"F1/G4AB", nullptr}, // host prefix with a digit
        {"dl1abc", nullptr},     {"K1A B", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<CallsignParts> parts = splitCallsign(QString::fromLatin1(c.call));
        if (!c.parts) {
            EXPECT_FALSE(parts) << c.call;
            // A refused call has no parts to compare, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(parts) << c.call;
        EXPECT_EQ(QStringList({parts->visitingPrefix, parts->prefix, QString(parts->digit),
                               parts->suffix, parts->portable})
                      .join(u'|'),
                  QString::fromLatin1(c.parts))
            << c.call;
    }
}

} // namespace
