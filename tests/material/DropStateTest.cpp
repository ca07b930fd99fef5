/*
 * Pins down when a dropped file is played: DropState takes one report per name, keeps the last,
 * and hands it out only if that name contains ".txt", the lesson is full and no session is active.
 * The helper sends all reports before it asks, because the answer depends on which name came last.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "material/DropState.h"

namespace {

std::optional<QString> dropped(DropState &state, const QStringList &names, bool lessonFull,
                               bool sessionActive)
{
    for (const QString &name : names)
        state.itemReported(name);
    return state.fileToPlay(lessonFull, sessionActive);
}

TEST(DropState, TheLastFileOfADropDecides)
{
    // The match runs over the whole path, not the extension: /t/old.txt.d/x.doc plays because its
    // folder contains ".txt", while /t/mytxt lacks the dot.
    const struct
    {
        const char *name;
        QStringList files;
        std::optional<QString> played;
    } cases[] = {
        {"last is text", {"/t/a.txt", "/t/b.doc", "/t/c.txt"}, "/t/c.txt"},
        {"last is not text", {"/t/a.txt", "/t/b.doc"}, std::nullopt},
        {".TXT inside the name", {"/t/notes.TXT.bak"}, "/t/notes.TXT.bak"},
        {"mixed case kept", {"/t/Story.TxT"}, "/t/Story.TxT"},
        {"folder named like text", {"/t/old.txt.d/x.doc"}, "/t/old.txt.d/x.doc"},
        {"no dot", {"/t/mytxt"}, std::nullopt},
        {"spaces and ampersand", {"/t/Ham & Eggs.txt"}, "/t/Ham & Eggs.txt"},
    };
    for (const auto &c : cases) {
        DropState state;
        EXPECT_EQ(dropped(state, c.files, true, false), c.played) << c.name;
        // The last name is remembered even when it is not text and nothing plays.
        EXPECT_EQ(state.lastName(), c.files.back()) << c.name;
    }
}

TEST(DropState, NothingPlaysBeforeEveryCharacterIsInTheLesson)
{
    DropState state;
    EXPECT_EQ(dropped(state, {"/t/a.txt"}, false, false), std::nullopt);
    // The refused query did not use up the drop, so the same state plays it once the lesson is
    // full, without a new report.
    EXPECT_EQ(state.fileToPlay(true, false), QString("/t/a.txt"));
}

TEST(DropState, ADropDuringASessionIsIgnored)
{
    DropState state;
    EXPECT_EQ(dropped(state, {"/t/a.txt"}, true, true), std::nullopt);
    // The name is still remembered, as the drop reported it, but only a later drop plays.
    EXPECT_EQ(state.lastName(), "/t/a.txt");
    EXPECT_EQ(dropped(state, {"/t/b.txt"}, true, false), QString("/t/b.txt"));
}

TEST(DropState, TheNameIsNeverClearedAndNeverCut)
{
    DropState state;
    EXPECT_EQ(state.fileToPlay(true, false), std::nullopt); // nothing dropped yet
    // 3 + 400 + 10 = 413 characters, so a short fixed-size buffer would show up as a cut name.
    const QString longName = "/t/" + QString(400, QChar('d')) + "/story.txt";
    EXPECT_EQ(dropped(state, {longName}, true, false), longName);
    // Asking does not consume the name either; a second query gives the same path.
    EXPECT_EQ(state.fileToPlay(true, false), longName);
}

TEST(DropState, TextFileNamesContainDotTxtInAnyCase)
{
    for (const char *name : {"a.txt", "A.TXT", "b.Txt", "notes.TXT.bak", ".txt"})
        EXPECT_TRUE(isTextFileName(name)) << name;
    for (const char *name : {"", "a.doc", "txt", "a.tx t", "a_txt"})
        EXPECT_FALSE(isTextFileName(name)) << name;
}

} // namespace
