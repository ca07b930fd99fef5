/*
 * Checks which characters a lesson strip lists and how it marks them, and the playback order that
 * introduces a new character. The strip tests flatten the entries to a short text or look at them
 * one by one. They build the character list again after picking a learning order or writing user
 * characters, since the strip is worked out from the list as it stands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LessonSetFixture.h"
#include "session/CharacterIntroduction.h"
#include "session/LessonMasks.h"
#include "session/LessonStripEntries.h"

namespace {

class LessonStripEntriesTest : public LessonSetFixture
{
protected:
    // The strip as one text: each character's display text, "-" after an off one, "*" after
    // the newest.
    static std::string shown(const std::vector<LessonStripEntry> &entries)
    {
        std::string text;
        for (const LessonStripEntry &entry : entries) {
            text += entry.display.toStdString();
            // The off mark goes before the newest mark, so a newest character that is switched off
            // reads "r-*".
            if (!entry.enabled)
                text += '-';
            if (entry.newest)
                text += '*';
            text += ' ';
        }
        return text;
    }
};

TEST_F(LessonStripEntriesTest, ShowsTheLessonInLearningOrderWithItsMasks)
{
    struct Case
    {
        const char *name;
        bool useMfj;
        int lessonSize;
        LessonMasks masks;
        std::string expected;
    };
    // Bit 0 of the first mask is the first character: 0b1010 clears bits 0 and 2, which turns k
    // and r off. Empty braces leave all characters on.
    const Case cases[] = {
        {"the smallest lesson", false, 2, {}, "k m* "},
        {"a lesson of five", false, 5, {}, "k m r s u* "},
        {"the other learning order", true, 3, {}, "w b m* "},
        {"positions switched off", false, 4, {0b1010, 0}, "k- m r- s* "},
        {"the newest switched off", false, 3, {0b011, 0}, "k m r-* "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_list.buildCharacterList(c.useMfj, m_store);
        EXPECT_EQ(shown(lessonStripEntries(m_list, c.lessonSize, c.masks)), c.expected);
    }
}

TEST_F(LessonStripEntriesTest, ReachesUserCharactersAndStopsAtTheEndOfTheList)
{
    m_store.WriteString("MorseLetter1", "Content", "-...-");
    m_store.WriteString("MorseLetter1", "Display", "<BT>");
    m_store.WriteString("MorseLetter2", "Content", ".-.-.");
    m_store.WriteString("MorseLetter2", "Display", "<AR>");
    m_list.buildCharacterList(false, m_store);

    // Position 33 lies in the second mask.
    const std::vector<LessonStripEntry> all = lessonStripEntries(m_list, 60, {-1, 0x2ff});
    // Sixty are asked for, but 40 characters and the two user ones make 42.
    ASSERT_EQ(all.size(), 42u);
    EXPECT_EQ(all[39].display.toStdString(), "x");
    // 0x2ff has bits 0 to 7 and bit 9 set. Index 40 is position 41, and 41 - 33 = 8, the clear
    // bit.
    EXPECT_FALSE(all[40].enabled) << "position 41 is bit 8 of the second mask";
    EXPECT_EQ(all[40].display.toStdString(), "<BT>");
    EXPECT_EQ(all[40].code.toStdString(), "-...-");
    EXPECT_TRUE(all[41].newest);
    EXPECT_EQ(all[41].position, 42);
    EXPECT_EQ(all[41].display.toStdString(), "<AR>");

    CharacterList unbuilt;
    EXPECT_TRUE(lessonStripEntries(unbuilt, 5, {}).empty());
}

TEST(CharacterIntroductionTest, TheNewCharacterAloneThenMixedWithTheTwoBeforeIt)
{
    const std::vector<int> expected{7, 0, 7, 0, 7, 0, 7, 6, 7, 5, 6, 7, 5, 7, 0};
    EXPECT_EQ(CharacterIntroduction::sequence(7), expected);

    // With only 1 before it, 1 stands in for both earlier characters, so 7 6 7 5 6 7 5 7 becomes 2
    // 1 2 1 1 2 1 2.
    const std::vector<int> two{2, 0, 2, 0, 2, 0, 2, 1, 2, 1, 1, 2, 1, 2, 0};
    EXPECT_EQ(CharacterIntroduction::sequence(2), two) << "only one character before it";
    EXPECT_TRUE(CharacterIntroduction::sequence(0).empty());
}

} // namespace
