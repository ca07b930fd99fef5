#include <gtest/gtest.h>

#include <set>

#include <QJsonObject>

#include "grading/SolidCopy.h"

namespace {

// A sending of 60 words of four letters, one gap between them: 299 characters and gaps, one
// buffer each of msEach, after the gap that begins every entry. Letter positions are those
// not 4 modulo 5.
constexpr int kPositions = 299;

QString words()
{
    QString text;
    quint32 state = 7;
    for (int word = 0; word < 60; ++word) {
        if (word > 0)
            text += u' ';
        for (int letter = 0; letter < 4; ++letter) {
            state = state * 1103515245u + 12345u;
            text += QChar(u'a' + static_cast<int>((state >> 16) % 26));
        }
    }
    return text;
}

std::vector<SoundEnd> sending(const QString &text, int msEach)
{
    std::vector<SoundEnd> ends{SoundEnd{" ", 1000}};
    for (int i = 0; i < text.size(); ++i)
        ends.push_back(SoundEnd{QByteArray(1, text[i].toLatin1()), 1000 + (i + 1) * msEach});
    return ends;
}

struct Plants
{
    std::set<int> wrong; // letters copied as '0'
    std::set<int> extraAfter; // a '9' typed after these positions
    std::set<int> missed; // positions left out of the copy
    bool noGaps = false; // the copy without its word gaps
    bool upper = false;
};

Plants wrongAt(std::set<int> at)
{
    Plants p;
    p.wrong = std::move(at);
    return p;
}

Plants extrasAfter(std::set<int> at)
{
    Plants p;
    p.extraAfter = std::move(at);
    return p;
}

Plants missedAt(std::set<int> at)
{
    Plants p;
    p.missed = std::move(at);
    return p;
}

QString copyOf(const QString &text, const Plants &plants)
{
    QString copy;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (plants.wrong.count(i))
            copy += u'0';
        else if (!plants.missed.count(i) && !(plants.noGaps && c == u' '))
            copy += plants.upper ? c.toUpper() : c;
        if (plants.extraAfter.count(i))
            copy += u'9';
    }
    return copy;
}

TEST(SolidCopy, TheLongestErrorFreeRunDecidesTheOneMinuteRule)
{
    const QString text = words();
    ASSERT_EQ(text.size(), kPositions);
    const struct
    {
        const char *what;
        Plants plants;
        int msEach;
        std::int64_t longestMs;
        int errors;
        bool passed;
    } cases[] = {
        {"solid copy", {}, 1000, 299000, 0, true},
        {"solid copy, shorter characters", {}, 500, 149500, 0, true},
        {"runs of exactly a minute", wrongAt({60, 121, 182, 243}), 1000, 60000, 4, true},
        {"runs under a minute", wrongAt({50, 106, 162, 218, 270}), 1000, 55000, 5, false},
        {"one character added", extrasAfter({100}), 1000, 198000, 1, true},
        {"characters added every 50 s", extrasAfter({49, 99, 149, 199, 249}), 1000,
         49000, // the runs end at the letter before the gap the extra follows
         5, false},
        {"a word missed", missedAt({150, 151, 152, 153}), 1000, 149000, 4, true},
        {"word gaps left out", Plants{{}, {}, {}, true, false}, 1000, 299000, 0, true},
        {"typed in capitals", Plants{{}, {}, {}, false, true}, 1000, 299000, 0, true},
    };
    for (const auto &c : cases) {
        const SolidCopyJudgement j = judgeSolidCopy(sending(text, c.msEach), copyOf(text, c.plants),
                                                    SolidCopyRule::OneMinuteSolid);
        EXPECT_EQ(j.longestSolidMs, c.longestMs) << c.what;
        EXPECT_EQ(j.errors, c.errors) << c.what;
        EXPECT_EQ(j.passed, c.passed) << c.what;
    }
}

TEST(SolidCopy, NothingTypedIsEveryLetterMissed)
{
    const QString text = words();
    const SolidCopyJudgement j
        = judgeSolidCopy(sending(text, 1000), QString(), SolidCopyRule::OneMinuteSolid);
    EXPECT_EQ(j, (SolidCopyJudgement{false, 0, 240}));
    EXPECT_EQ(judgeSolidCopy({}, QStringLiteral("cq"), SolidCopyRule::ThreeMinutesFewErrors),
              (SolidCopyJudgement{false, 0, 2}));
}

TEST(SolidCopy, TheThreeMinuteRuleCountsTheErrorsOfAnyThreeMinutes)
{
    const QString text = words();
    const auto spaced = [](int every) {
        std::set<int> at;
        for (int p = 3; p < kPositions; p += every)
            at.insert(p);
        return at;
    };
    const struct
    {
        const char *what;
        Plants plants;
        int msEach;
        bool passed;
    } cases[] = {
        {"four errors", wrongAt({3, 8, 13, 18}), 1000, true},
        {"an error every 35 s", wrongAt(spaced(35)), 1000, false},
        {"an error every 45 s", wrongAt(spaced(45)), 1000, true},
        {"extras every 35 s", extrasAfter(spaced(35)), 1000, false},
        {"under three minutes sent", {}, 600, false},
    };
    for (const auto &c : cases) {
        const SolidCopyJudgement j = judgeSolidCopy(sending(text, c.msEach), copyOf(text, c.plants),
                                                    SolidCopyRule::ThreeMinutesFewErrors);
        EXPECT_EQ(j.passed, c.passed) << c.what;
    }
}

TEST(SolidCopy, ThePersonalBestIsTheLongestCompleteRunAtEachSpeed)
{
    const auto test = [](int wpm, double seconds, int day, bool completed = true,
                         const char *kind = "proficiency test") {
        PracticeResult r;
        r.kind = QString::fromLatin1(kind);
        r.wpm = wpm;
        r.score = seconds;
        r.recordedAt = QDateTime(QDate(2027, 1, day), QTime(9, 0), Qt::UTC);
        r.details = QJsonObject{{"completed", completed}};
        return r;
    };
    const std::vector<PracticeResult> bests = proficiencyBestsBySpeed({
        test(20, 45, 1),
        test(15, 70, 2),
        test(20, 80, 3),
        test(20, 80, 4),
        test(20, 200, 5, false),
        test(25, 300, 6, true, "callsign ladder"),
        test(15, 30, 7),
    });
    ASSERT_EQ(bests.size(), 2U);
    EXPECT_EQ(bests[0].wpm, 15);
    EXPECT_EQ(bests[0].score, 70);
    EXPECT_EQ(bests[1].wpm, 20);
    EXPECT_EQ(bests[1].score, 80);
    EXPECT_EQ(bests[1].recordedAt.date().day(), 3) << "the first to reach it";
}

} // namespace
