/*
 * Checks which list positions buildActiveLessonSet keeps for a given lesson size and the two masks
 * in the "Setup" section of the store. Each test sets or erases the masks, builds the set and
 * compares its positions. With a built list, position 0, the word gap, always leads the expected
 * result.
 */
#include <numeric>

#include "LessonSetFixture.h"

namespace {

// Both ends are included, so range(1, 32) has 32 elements. last must not lie more than one below
// first, or the vector size goes negative.
std::vector<int> range(int first, int last)
{
    std::vector<int> v(last - first + 1);
    std::iota(v.begin(), v.end(), first);
    return v;
}

std::vector<int> withGap(std::vector<int> v)
{
    v.insert(v.begin(), 0);
    return v;
}

using ActiveLessonSetTest = LessonSetFixture;

TEST_F(ActiveLessonSetTest, BuildsFromLessonSizeAndStoredMasks)
{
    struct Case
    {
        const char *what;
        int lessonSize;
        bool storeMasks;
        std::int32_t session1, session2;
        std::vector<int> positions;
    };
    // Bit n of session1 stands for position n + 1: 0b10110 has bits 1, 2 and 4 set, which leaves
    // positions 2, 3 and 5.
    const Case cases[] = {
        {"lesson of two, nothing stored", 2, false, 0, 0, {0, 1, 2}},
        {"every position of the built-in list", 40, false, 0, 0, withGap(range(1, 40))},
        {"position 33 comes from bit 0 of Session2", 33, true, 0, 1, {0, 33}},
        {"Session2 clear stops at 32", 33, true, -1, 0, withGap(range(1, 32))},
        {"switched-off positions are skipped", 5, true, 0b10110, -1, {0, 2, 3, 5}},
        {"bits beyond the lesson size do nothing", 3, true, 0b11000, -1, {0}},
        {"nothing enabled leaves only the word gap", 10, true, 0, 0, {0}},
        {"a size past the list's maximum stops at the maximum", 64, false, 0, 0,
         withGap(range(1, 40))},
    };
    ASSERT_EQ(m_list.maxLessonSize(), 40);
    for (const Case &k : cases) {
        // The cases share one store, so a case without masks has to erase what the case before it
        // wrote.
        if (k.storeMasks)
            writeMasks(k.session1, k.session2);
        else
            m_store.EraseSection("Setup");
        ActiveLessonSet set;
        set.buildActiveLessonSet(m_list, k.lessonSize, m_store);
        EXPECT_EQ(positions(set), k.positions) << k.what;
        // The word gap alone does not count as a character.
        EXPECT_EQ(set.hasCharacters(), k.positions.size() >= 2) << k.what;
        for (int i = 0; i < set.size(); ++i)
            EXPECT_EQ(set.at(i).code, m_list.at(k.positions[i]).code) << k.what;
    }
}

TEST_F(ActiveLessonSetTest, MasksAreReadAfreshAtEveryBuild)
{
    ActiveLessonSet set;
    set.buildActiveLessonSet(m_list, 4, m_store);
    EXPECT_EQ(positions(set), (std::vector<int>{0, 1, 2, 3, 4}));
    writeMasks(0b0101, 0);
    set.buildActiveLessonSet(m_list, 4, m_store);
    // Bits 0 and 2 keep positions 1 and 3.
    EXPECT_EQ(positions(set), (std::vector<int>{0, 1, 3}));
}

TEST_F(ActiveLessonSetTest, EmptyUntilBuiltFromABuiltList)
{
    ActiveLessonSet set;
    EXPECT_FALSE(set.exists());
    EXPECT_EQ(set.size(), 0);
    CharacterList unbuilt;
    set.buildActiveLessonSet(unbuilt, 5, m_store);
    EXPECT_FALSE(set.exists());
    EXPECT_FALSE(set.hasCharacters());
}

} // namespace
