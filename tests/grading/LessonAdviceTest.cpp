/*
 * Checks what a graded copy leads to in the lesson: whether the next character is offered, which
 * one it is, and what is gathered from the display, the character list and the speed for checking
 * a copy. The list is built from a settings store in a temporary folder, so the user's own
 * settings play no part.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "grading/CheckCopyContext.h"
#include "grading/LessonAdvice.h"
#include "morse/CharacterList.h"
#include "session/CopyDisplay.h"
#include "settings/SettingsStore.h"
#include "signal/SpeedSelection.h"

namespace {

TEST(LessonAdvice, OffersNextCharacterFromNinetyPercentBelowTheFullLesson)
{
    const GradeCounts pass{20, 20, 18, 2, 0, 0}; // 90.0 %
    const GradeCounts fail{20, 20, 17, 3, 0, 0}; // 85.0 %
    struct Case
    {
        GradeCounts counts;
        int lessonSize;
        int maxLessonSize;
        bool offers;
    };
    // The offer needs both a pass and a lesson smaller than its maximum: 39 of 40 still has a
    // character to add, 40 of 40 has none, however good the copy.
    const Case cases[] = {
        {pass, 2, 40, true},   {pass, 39, 40, true}, {pass, 40, 40, false},
        {pass, 64, 64, false}, {fail, 2, 40, false}, {fail, 40, 40, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(offersNextCharacter(c.counts, c.lessonSize, c.maxLessonSize), c.offers)
            << c.counts.correct << " " << c.lessonSize << "/" << c.maxLessonSize;
}

class LessonListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_unique<SettingsStore>(m_dir.filePath("settings.ini"));
    }
    // Declared before the store so that it is destroyed after it: the folder outlives the settings
    // file in use.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
};

TEST_F(LessonListTest, NextCharacterFollowsTheLearningOrder)
{
    CharacterList list;
    list.buildCharacterList(false, *m_store);
    // The lesson size doubles as the place of the next character counted from zero. Size 39
    // therefore gives the last of 40, and size 40 gives an empty text.
    EXPECT_EQ(nextCharacterText(list, 2), QStringLiteral("R"));
    EXPECT_EQ(nextCharacterText(list, 39), QStringLiteral("X"));
    EXPECT_EQ(nextCharacterText(list, 40), QString());
    list.buildCharacterList(true, *m_store);
    EXPECT_EQ(nextCharacterText(list, 2), QStringLiteral("M"));
}

TEST_F(LessonListTest, ContextTakesTheRevealedCopyButNeverTheHideNotice)
{
    CharacterList list;
    list.buildCharacterList(false, *m_store);
    SpeedState speed;
    speed.charSpeed = 20;
    // Characters at 20 wpm with this spacing come out as 15 wpm effective below, which is 20 * 750
    // / 1000.
    speed.spacing = 750;

    CopyDisplay display;
    display.beginSession(SessionKind::RandomGroups);
    display.takeReturnedText(QByteArray("k"), SessionState::Finishing);
    display.revealCopy(QByteArray(" "));
    const CheckCopyContext context = makeCheckCopyContext(display, list, 2, speed, 5);
    EXPECT_EQ(context.sentText, QByteArray("k "));
    EXPECT_EQ(context.kind, SessionKind::RandomGroups);
    EXPECT_EQ(context.lessonSize, 2);
    EXPECT_EQ(context.maxLessonSize, 40);
    EXPECT_EQ(context.nextCharacter, QStringLiteral("R"));
    EXPECT_EQ(context.characterWpm, 20);
    EXPECT_EQ(context.effectiveWpm, 15);
    EXPECT_EQ(context.lengthMinutes, 5);

    CopyDisplay hidden;
    hidden.setDisplayDelay(0); // "Hide"
    hidden.beginSession(SessionKind::RandomGroups);
    hidden.takeReturnedText(QByteArray("k"), SessionState::Running);
    // Makes sure the display really shows the notice; otherwise the empty text expected next would
    // prove nothing.
    ASSERT_EQ(hidden.text(), CopyDisplay::hideNotice());
    EXPECT_TRUE(makeCheckCopyContext(hidden, list, 2, speed, 5).sentText.isEmpty());
}

} // namespace
