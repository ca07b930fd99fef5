#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include "grading/CopyAlignment.h"
#include "grading/CopyGrade.h"
#include "grading/CopyMarkup.h"
#include "grading/GradeToken.h"

namespace {

using Kind = AlignmentStep::Kind;

struct AlignmentCase
{
    const char *name;
    QByteArray sent;
    QByteArray copy;
    GradeCounts counts; // sent, copied, correct, wrong, missed, extra
    int permille;
};

std::ostream &operator<<(std::ostream &os, const AlignmentCase &c)
{
    return os << c.name;
}

class AlignmentTable : public ::testing::TestWithParam<AlignmentCase>
{
};

TEST_P(AlignmentTable, CountsAndScore)
{
    const AlignmentCase &c = GetParam();
    const GradeResult result = gradeCopy(c.sent, c.copy);
    EXPECT_EQ(result.counts, c.counts);
    EXPECT_EQ(result.counts.scorePermille(), c.permille);

    // The steps rebuild both texts, so nothing was lost or invented by the alignment.
    std::vector<GradeToken> sent;
    std::vector<GradeToken> copy;
    for (const AlignmentStep &step : result.steps) {
        if (step.kind != Kind::Extra)
            sent.push_back(step.sent);
        if (step.kind != Kind::Missed)
            copy.push_back(step.copied);
        EXPECT_EQ(step.kind == Kind::Correct,
                  step.kind != Kind::Missed && step.kind != Kind::Extra
                      && step.sent == step.copied);
    }
    EXPECT_EQ(sent, GradeTokens::fromBytes(c.sent));
    EXPECT_EQ(copy, GradeTokens::fromBytes(c.copy));
}

// "kmr ksm" is six characters; the word gap between them only separates and is not counted.
INSTANTIATE_TEST_SUITE_P(
    Copies, AlignmentTable,
    ::testing::Values(
        AlignmentCase{"ExactCopy", "kmr ksm", "kmr ksm", {6, 6, 6, 0, 0, 0}, 1000},
        AlignmentCase{"OneMissed", "kmr ksm", "kr ksm", {6, 5, 5, 0, 1, 0}, 833},
        AlignmentCase{"OneWrong", "kmr ksm", "kmr kum", {6, 6, 5, 1, 0, 0}, 833},
        AlignmentCase{"OneExtra", "kmr ksm", "kmrr ksm", {6, 7, 6, 0, 0, 1}, 833},
        AlignmentCase{"MissedWord", "kmr ksm rum", "kmr rum", {9, 6, 6, 0, 3, 0}, 666},
        AlignmentCase{"ExtraSpaces", "kmr ksm", "  kmr    ksm \n", {6, 6, 6, 0, 0, 0}, 1000},
        AlignmentCase{"LineBreaksAreGaps", "kmr\r\nksm\n", "kmr ksm", {6, 6, 6, 0, 0, 0}, 1000},
        AlignmentCase{"MissingGapIsNoError", "kmr ksm", "kmrksm", {6, 6, 6, 0, 0, 0}, 1000},
        AlignmentCase{"ExtraGapIsNoError", "kmr ksm", "km r k sm", {6, 6, 6, 0, 0, 0}, 1000},
        AlignmentCase{"GapInTheWrongPlace", "kmr ksm", "kmrk sm", {6, 6, 6, 0, 0, 0}, 1000},
        AlignmentCase{"CharacterForAGap", "kmr ksm", "kmrxksm", {6, 7, 6, 0, 0, 1}, 833},
        AlignmentCase{"GapForACharacter", "kmr ksm", "kmr  sm", {6, 5, 5, 0, 1, 0}, 833},
        AlignmentCase{"EmptyCopy", "kmr ksm", "", {6, 0, 0, 0, 6, 0}, 0},
        AlignmentCase{"CopyLongerThanSent", "kmr", "kmr ksm rum", {3, 9, 3, 0, 0, 6}, 0},
        AlignmentCase{"CopyLongerBySome", "kmr ksm ", "kmr ksm ab", {6, 8, 6, 0, 0, 2}, 666},
        AlignmentCase{"UpperCaseIsLowerCase", "kmr ksm", "KMR kSm", {6, 6, 6, 0, 0, 0}, 1000},
        AlignmentCase{"RunTogetherMarkerIsNotSent", "^sk kmr", "sk kmr", {5, 5, 5, 0, 0, 0}, 1000},
        AlignmentCase{
            "AccentedCapitalIsLowerCase", "k\xe9m \xc9", "k\xc9m \xe9", {4, 4, 4, 0, 0, 0}, 1000},
        AlignmentCase{"AccentedLettersAreOwnCharacters",
                      "k\xe9m \xe9",
                      "k\xe8m \xe9",
                      {4, 4, 3, 1, 0, 0},
                      750},
        AlignmentCase{"EmptySent", "", "kmr", {0, 3, 0, 0, 0, 3}, 0},
        AlignmentCase{"BothEmpty", " \n ", "", {0, 0, 0, 0, 0, 0}, 0}),
    [](const ::testing::TestParamInfo<AlignmentCase> &info) { return info.param.name; });

TEST(CopyGrade, ScoreIsTheShareOfCharactersCopied)
{
    // 100 letters in twenty groups of five; the copy leaves out 11 of them (two whole groups
    // and one letter more), so 89 percent of the characters were copied: not yet enough.
    QByteArray sent;
    QByteArray copy;
    for (int group = 0; group < 20; ++group) {
        const QByteArray letters
            = QByteArray("kmrsu").mid(group % 5) + QByteArray("kmrsu").left(group % 5);
        sent += letters + ' ';
        if (group == 3 || group == 11)
            continue;
        copy += (group == 7 ? letters.mid(1) : letters) + ' ';
    }
    const GradeResult result = gradeCopy(sent, copy);
    EXPECT_EQ(result.counts, (GradeCounts{100, 89, 89, 0, 11, 0}));
    EXPECT_EQ(result.counts.scorePermille(), 890);
    EXPECT_FALSE(result.counts.passes());
    // The gaps of the groups left out are tallied, but are no errors of a character.
    EXPECT_EQ(result.tally(GradeTokens::kGap).missed, 2);
    for (const CharacterTally &t : mostMissed(result, 10))
        EXPECT_NE(t.token, GradeTokens::kGap);
}

TEST(CopyMarkup, MarksCharacterErrorsButNeverWordGaps)
{
    struct Case
    {
        const char *copy;
        const char *text; // the markup with its tags taken out
    };
    const Case cases[] = {
        {"kmr ksm", "kmr ksm"},   {"kmrksm", "kmr ksm"}, // a gap left out
        {"km r k sm", "kmr ksm"}, // gaps added
        {"kmrk sm", "kmr ksm"}, // a gap moved
        {"kmr km", "kmr k[s]m"},  {"kmr kxsm", "kmr k{x}sm"},
    };
    for (const Case &c : cases) {
        QString text = copyMarkup(gradeCopy("kmr ksm", c.copy).steps);
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        EXPECT_EQ(text, QLatin1String(c.text)) << c.copy;
    }
}

// A long text marked in paragraphs reads the same: each break stands for a sent word gap.
TEST(CopyMarkup, ParagraphsBreakOnlyAtSentWordGaps)
{
    QByteArray sent;
    for (int group = 0; group < 40; ++group)
        sent += QByteArray("kmrsu").mid(group % 5) + QByteArray("kmrsu").left(group % 5) + ' ';
    QByteArray copy = sent;
    copy.replace("mrsuk", "mrsxuk");
    const std::vector<AlignmentStep> steps = gradeCopy(sent, copy).steps;
    const QString whole = copyMarkup(steps);
    const QString split = copyMarkup(steps, CopyMarkupColours::forLightBackground(), 20);
    EXPECT_EQ(whole.count("</p>"), 1);
    EXPECT_GE(split.count("</p>"), 7);
    QString joined = split;
    joined.replace(QRegularExpression("</p><p[^>]*>"), " ");
    EXPECT_EQ(joined.mid(joined.indexOf('>')), whole.mid(whole.indexOf('>')));
}

TEST(CopyGrade, ErrorsAreTalliedPerCharacter)
{
    // sent k m r k s m: the second k copied as u, the r missed, an extra x at the end
    const GradeResult result = gradeCopy("kmr ksm", "km usmx");
    EXPECT_EQ(result.counts, (GradeCounts{6, 6, 4, 1, 1, 1}));
    EXPECT_EQ(result.tally('k'), (CharacterTally{'k', 2, 0, 1, 0}));
    EXPECT_EQ(result.tally('r'), (CharacterTally{'r', 1, 1, 0, 0}));
    EXPECT_EQ(result.tally('m'), (CharacterTally{'m', 2, 0, 0, 0}));
    EXPECT_EQ(result.tally('x'), (CharacterTally{'x', 0, 0, 0, 1}));
    EXPECT_EQ(result.tally(GradeTokens::kGap), (CharacterTally{GradeTokens::kGap, 1, 0, 0, 0}));
    EXPECT_TRUE(std::is_sorted(result.tallies.begin(), result.tallies.end(),
                               [](const auto &a, const auto &b) { return a.token < b.token; }));
}

TEST(CopyGrade, MostMissedPutsMostErrorsFirstAndLeavesGapsOut)
{
    // k: 3 sent, 2 wrong; m: 1 sent, 1 missed; s: 2 sent, 1 missed; a gap missed too
    const GradeResult result = gradeCopy("kkk m ss r", "kuu s r");
    const std::vector<CharacterTally> missed = mostMissed(result, 10);
    ASSERT_GE(missed.size(), 3u);
    EXPECT_EQ(missed[0].token, 'k');
    EXPECT_EQ(missed[0].errors(), 2);
    // m and s both have one error; m, never copied, has the higher share
    EXPECT_EQ(missed[1].token, 'm');
    EXPECT_EQ(missed[2].token, 's');
    for (const CharacterTally &t : missed)
        EXPECT_NE(t.token, GradeTokens::kGap);
    EXPECT_EQ(mostMissed(result, 1).size(), 1u);
    EXPECT_TRUE(mostMissed(gradeCopy("kmr", "kmr"), 5).empty());
}

TEST(CopyGrade, TypedCopyTakesLatin1AndMarksOtherCharactersForeign)
{
    const GradeResult latin = gradeTypedCopy(QByteArray("k\xe9"), QString::fromUtf8("K\u00e9"));
    EXPECT_EQ(latin.counts.correct, 2);
    // U+20AC is no single byte: it is a wrong character, never a match for "?" or a byte
    const GradeResult foreign = gradeTypedCopy(QByteArray("k?"), QString::fromUtf8("k\u20ac"));
    EXPECT_EQ(foreign.counts.wrong, 1);
    EXPECT_EQ(foreign.steps.back().copied, GradeTokens::kForeign);
}

TEST(CopyGrade, PassBoundaryIsNinetyPercent)
{
    struct Case
    {
        GradeCounts counts;
        int permille;
        bool passes;
    };
    const Case cases[] = {
        {{20, 20, 18, 2, 0, 0}, 900, true},         {{20, 20, 17, 3, 0, 0}, 850, false},
        {{1000, 1000, 900, 100, 0, 0}, 900, true},  {{1000, 1000, 899, 101, 0, 0}, 899, false},
        {{1000, 1001, 900, 100, 0, 1}, 899, false}, // an extra tips it below
        {{10, 10, 10, 0, 0, 0}, 1000, true},        {{0, 5, 0, 0, 0, 5}, 0, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.counts.scorePermille(), c.permille) << c.counts.sent << " " << c.counts.correct;
        EXPECT_EQ(c.counts.passes(), c.passes) << c.counts.sent << " " << c.counts.correct;
    }
    EXPECT_EQ(scoreText(899), QStringLiteral("89.9%"));
    EXPECT_EQ(scoreText(1000), QStringLiteral("100.0%"));
    EXPECT_EQ(scoreText(0), QStringLiteral("0.0%"));
}

std::vector<GradeToken> withoutGaps(std::vector<GradeToken> tokens)
{
    std::erase(tokens, GradeTokens::kGap);
    return tokens;
}

// The least number of edits, by the plain full table, to check the split alignment against.
int editDistance(const std::vector<GradeToken> &a, const std::vector<GradeToken> &b)
{
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j]
                = std::min({diagonal + (a[i - 1] == b[j - 1] ? 0 : 1), above + 1, row[j - 1] + 1});
            diagonal = above;
        }
    }
    return row[b.size()];
}

TEST(CopyGrade, LongCopiesAreAlignedOptimallyInParts)
{
    std::mt19937 random(1234);
    const QByteArray alphabet = "kmrsuaptlowi.nj";
    for (const int length : {300, 2500, 6000}) {
        QByteArray sent;
        for (int i = 0; i < length; ++i)
            sent.append(i % 6 == 5 ? ' ' : alphabet.at(static_cast<int>(random() % 15)));
        QByteArray copy;
        for (const char c : sent) {
            const unsigned roll = random() % 20;
            if (roll == 0)
                continue; // missed
            if (roll == 1)
                copy.append('x'); // wrong
            else
                copy.append(c);
            if (roll == 2)
                copy.append('q'); // extra
            if (roll == 3)
                copy.append(' '); // a word gap where none was sent
        }
        const std::vector<GradeToken> a = GradeTokens::fromBytes(sent);
        const std::vector<GradeToken> b = GradeTokens::fromBytes(copy);
        const GradeResult result = gradeTokens(a, b);
        const GradeCounts &c = result.counts;
        // Word gaps cost nothing: the errors are those of the characters alone.
        EXPECT_EQ(c.wrong + c.missed + c.extra, editDistance(withoutGaps(a), withoutGaps(b)))
            << length;
        EXPECT_EQ(c.correct + c.wrong + c.missed, c.sent);
        EXPECT_EQ(c.correct + c.wrong + c.extra, c.copied);
    }
}

TEST(GradeTokens, FoldsCaseOfLatin1LettersAndKeepsOtherHighBytes)
{
    // \xc4 is Ä, \xd7 the sign × (no letter, so no case).
    const std::vector<GradeToken> tokens = GradeTokens::fromBytes("\tAb\xc4\xe4 \x80\xff\xd7\n");
    const std::vector<GradeToken> expected{'a',  'b',  0xe4, 0xe4, GradeTokens::kGap,
                                           0x80, 0xff, 0xd7};
    EXPECT_EQ(tokens, expected);
    EXPECT_EQ(GradeTokens::displayName(0xe9), QString(QChar(0xe9)));
    EXPECT_EQ(GradeTokens::displayBytes(0xe9), QByteArray("\xe9"));
    EXPECT_EQ(GradeTokens::displayName(GradeTokens::kGap), QStringLiteral("word gap"));
}

} // namespace
