#include <gtest/gtest.h>

#include "grading/RecognitionRecord.h"
#include "session/KeyPressCalibration.h"

namespace {

using namespace RecognitionRecord;

PracticeResult drillOf(std::vector<PracticeItem> items)
{
    return drillResult(QDateTime::currentDateTimeUtc(), 20, 20, 600, 150, false, std::move(items));
}

// count answers of character, each right or not, at ms, held to a 600 ms limit.
void add(std::vector<PracticeItem> &items, const char *character, int count, bool right, int ms)
{
    for (int i = 0; i < count; ++i)
        items.push_back(drillItem(character, right ? character : "e", ms, 600, right));
}

const CharacterFigures *figuresOf(const std::vector<CharacterFigures> &all, const char *c)
{
    for (const CharacterFigures &f : all) {
        if (f.character == QLatin1String(c))
            return &f;
    }
    return nullptr;
}

TEST(RecognitionRecordTest, TheLatestTenAnswersOfACharacterSayWhetherItIsInstant)
{
    std::vector<PracticeItem> older;
    add(older, "k", 5, false, 200); // pushed out by the newer answers but three
    add(older, "M", 1, true, 900); // late; the case of a letter does not matter
    std::vector<PracticeItem> newer;
    add(newer, "k", 7, true, 300);
    add(newer, "m", 9, true, 400);
    add(newer, "r", 8, true, 100);
    add(newer, "r", 1, false, 100);
    add(newer, "r", 1, true, 700);
    add(newer, "s", 9, true, 600); // at the limit is within it
    const std::vector<CharacterFigures> figures
        = characterFigures({drillOf(older), drillOf(newer)});

    const struct
    {
        const char *character;
        int answers, right, inTime;
        bool instant;
    } cases[] = {
        {"k", 10, 7, 7, false},
        {"m", 10, 10, 9, true},
        {"r", 10, 9, 8, false},
        {"s", 9, 9, 9, true},
    };
    ASSERT_EQ(figures.size(), std::size(cases));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.character);
        const CharacterFigures *f = figuresOf(figures, c.character);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->answers, c.answers);
        EXPECT_EQ(f->right, c.right);
        EXPECT_EQ(f->inTime, c.inTime);
        EXPECT_EQ(f->instant(), c.instant);
    }
}

TEST(RecognitionRecordTest, MedianAndSpreadComeFromTheRightAnswersOnly)
{
    std::vector<PracticeItem> items;
    for (const int ms : {500, 100, 300, 200, 400})
        items.push_back(drillItem("k", "k", ms, 600, true));
    items.push_back(drillItem("k", "t", 50, 600, false));
    const std::vector<CharacterFigures> figures = characterFigures({drillOf(items)});
    ASSERT_EQ(figures.size(), 1u);
    const CharacterFigures &f = figures.front();
    EXPECT_EQ(f.medianMs, 300);
    EXPECT_EQ(f.lowerQuartileMs, 200);
    EXPECT_EQ(f.upperQuartileMs, 400);
    EXPECT_EQ(f.fastestMs, 100);
    EXPECT_EQ(f.slowestMs, 500);
    EXPECT_EQ(medianRightMs(drillOf(items)), 300);
    EXPECT_FALSE(medianRightMs(drillOf({drillItem("k", "t", 50, 600, false)})));
    // The drill's score: the share of its answers right within the limit.
    EXPECT_NEAR(drillOf(items).score, 100.0 * 5 / 6, 1e-9);
}

TEST(RecognitionRecordTest, DrawWeightGrowsWithErrorsAndSlowness)
{
    const auto figures = [](int answers, int inTime, std::optional<int> medianMs) {
        CharacterFigures f;
        f.answers = answers;
        f.inTime = inTime;
        f.right = inTime;
        f.medianMs = medianMs;
        return f;
    };
    const struct
    {
        const char *name;
        CharacterFigures f;
        int limitMs;
        int weight;
    } cases[] = {
        {"quick and right", figures(10, 10, 300), 600, 150},
        {"half late at the limit", figures(10, 5, 600), 600, 300},
        {"slowness is capped", figures(2, 0, 3000), 600, 500},
        {"never right", figures(4, 0, std::nullopt), 600, 500},
        {"a stricter limit now", figures(10, 10, 300), 300, 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawWeight(&c.f, c.limitMs), c.weight);
    }
    EXPECT_EQ(drawWeight(nullptr, 600), 500) << "a character never answered";
}

TEST(RecognitionRecordTest, KeyPressMedianOfOddAndEvenCounts)
{
    const struct
    {
        std::vector<int> times;
        int median;
    } cases[] = {{{}, 0}, {{250}, 250}, {{300, 100, 200}, 200}, {{400, 100, 300, 200}, 250}};
    for (const auto &c : cases)
        EXPECT_EQ(KeyPressCalibration::medianMs(c.times), c.median);
}

} // namespace
