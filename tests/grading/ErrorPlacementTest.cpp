#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include "grading/CopyGrade.h"
#include "grading/CopyMarkup.h"
#include "grading/GradedSession.h"

// Of the alignments that cost the same, the one grading takes marks the errors where the
// learner made them: groups stay with groups, and wrong characters beside the right ones.

namespace {

// The sent text as Check Copy marks it, tags taken out: [missed], sent(copied as), {extra}.
QString marked(const QByteArray &sent, const QByteArray &copy)
{
    QString text = copyMarkup(gradeCopy(sent, copy).steps);
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return text;
}

TEST(ErrorPlacement, MarksStayInTheGroupsWhereTheErrorsWere)
{
    struct Case
    {
        const char *name;
        const char *sent;
        const char *copy;
        const char *marks;
    };
    const Case cases[] = {
        {"a copy that stops early, with one group wrong", "mmkk kkkk mmmm mkmk kmkm",
         "mmkk xxxx mmmm", "mmkk k(x)k(x)k(x)k(x) mmmm [m][k][m][k] [k][m][k][m]"},
        {"a copy that stops inside a group", "kmkm mkkm mmkk kmmk", "kmkm xxxx mm",
         "kmkm m(x)k(x)k(x)m(x) mm[k][k] [k][m][m][k]"},
        {"a copy that starts late", "kmkm mkkm mmkk", "xxxx mmkk",
         "[k][m][k][m] m(x)k(x)k(x)m(x) mmkk"},
        {"a group left out in the middle", "kmm mkkm mkk kmkm", "kmm mkk kmkm",
         "kmm [m][k][k][m] mkk kmkm"},
        {"a character left out stays in its group", "km mk", "k mk", "k[m] mk"},
        {"a wrong group between two left out is one group", "aaaa bbbb cccc dddd", "aaaa xxxx dddd",
         "aaaa b(x)b(x)b(x)b(x) [c][c][c][c] dddd"},
        {"an extra group", "kmkm mkkm mmkk", "kmkm km mkkm mmkk", "kmkm {k}{m}mkkm mmkk"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(marked(c.sent, c.copy).toStdString(), c.marks) << c.name;
}

// Sessions of groups of few letters (where many alignments cost the same), copied with one
// group wrong and then stopped early, or begun a few groups late: every substitution is one of
// that group, at its place, whatever else the copy left out. Long sessions are aligned in
// parts; the cut must not move the marks either, so a long copy has its wrong group near the
// middle of what was sent and stops right after it, where halving what was sent would cut.
TEST(ErrorPlacement, ConfusionsNameTheCharactersOfTheGroupCopiedWrong)
{
    std::mt19937 random(20270103);
    const auto roll = [&random](int below) {
        return static_cast<int>(random() % below);
    };
    struct Shape
    {
        QByteArray letters;
        int fewestGroups;
        int trials;
    };
    const Shape shapes[]
        = {{"km", 5, 200}, {"kmr", 5, 200}, {"kmrsu", 5, 200}, {"km", 400, 40}, {"kmr", 300, 40}};
    for (const Shape &shape : shapes) {
        for (int trial = 0; trial < shape.trials; ++trial) {
            std::vector<QByteArray> groups;
            const int count = shape.fewestGroups + roll(5);
            for (int g = 0; g < count; ++g) {
                QByteArray group;
                for (int k = 3 + roll(3); k > 0; --k)
                    group += shape.letters.at(roll(static_cast<int>(shape.letters.size())));
                groups.push_back(group);
            }
            const bool lateStart = trial % 2 == 1;
            const bool longSession = count >= 300;
            const int from = lateStart ? 1 + roll(3) : 0;
            const int wrong = longSession ? count / 2 - 2 + roll(5) : from + roll(count - from);
            const int to = lateStart ? count : wrong + 1 + roll(longSession ? 2 : count - wrong);
            QByteArray sent;
            QByteArray copy;
            for (int g = 0; g < count; ++g) {
                sent += groups[static_cast<std::size_t>(g)] + ' ';
                if (g >= from && g < to)
                    copy
                        += (g == wrong ? QByteArray(groups[static_cast<std::size_t>(g)].size(), 'x')
                                       : groups[static_cast<std::size_t>(g)])
                        + ' ';
            }
            const GradeResult result = gradeCopy(sent, copy);
            // Every pair of the wrong group, in order, and nothing else.
            QByteArray taken;
            for (const AlignmentStep &step : result.steps) {
                if (step.kind == AlignmentStep::Kind::Wrong) {
                    EXPECT_EQ(step.copied, 'x');
                    taken += static_cast<char>(step.sent);
                }
            }
            EXPECT_EQ(taken, groups[static_cast<std::size_t>(wrong)])
                << sent.constData() << "| " << copy.constData();
            // Every character copied right is matched: the least number of edits, and so the
            // score, are what they always were.
            const int right = static_cast<int>(copy.size() - copy.count(' ') - copy.count('x'));
            EXPECT_EQ(result.counts.correct, right);
            EXPECT_EQ(result.counts.wrong + result.counts.missed + result.counts.extra,
                      result.counts.sent - right);
        }
    }
}

} // namespace
