/*
 * Drives CopyDisplay the way a session does: beginSession, then one returned text per request,
 * then revealCopy with the last text. Returned texts wait in a pending queue until the display
 * delay lets them into the visible text; in text and word sessions they are first gathered into
 * whole words. The update runs from the event loop, so the fixture processes events after each
 * request. A mirror fed by the signals alone is compared with the display's own text, which shows
 * that a window listening to them would stay in step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "session/CopyDisplay.h"

namespace {

// Written out here so that a change of the notice's wording shows as a failure.
const QString kNotice = QStringLiteral("Display will reveal at the end of the training session.\n"
                                       "(Display Delay 'Hide' option selected).");

// The first item of the delay list; it gives the delay -1, under which the copy is held back until
// the reveal.
constexpr int kItemHide = 0;

int itemFor(int delay)
{
    return CopyDisplay::itemForDelay(delay);
}

// The text area as the window keeps it: only what the signals say.
struct Mirror
{
    // The connections name no receiver object, so they last as long as the display. The mirror
    // must therefore not go away while the display can still emit.
    explicit Mirror(CopyDisplay &display)
    {
        QObject::connect(&display, &CopyDisplay::textReset, [this](const QString &t) { text = t; });
        QObject::connect(&display, &CopyDisplay::textAppended,
                         [this](const QString &t) { text += t; });
        // Every change is kept in order, so a test can also see a hint that was set too often or
        // too early.
        QObject::connect(&display, &CopyDisplay::trayHintChanged,
                         [this](const QString &h) { hints.push_back(h); });
    }
    QString text;
    std::vector<QString> hints;
};

class CopyDisplayTest : public ::testing::Test
{
protected:
    // One running request: the text goes in, then the posted update gets its turn.
    void request(const std::optional<QByteArray> &text)
    {
        // An empty optional stands for a request that brings no text back, which differs from a
        // text of length zero.
        m_display.takeReturnedText(text, SessionState::Running);
        QCoreApplication::processEvents();
        // Checked after every request, so a missing or doubled signal shows at the step that
        // caused it.
        EXPECT_EQ(m_mirror.text, m_display.text());
    }

    void requests(const std::vector<QByteArray> &texts)
    {
        for (const QByteArray &text : texts)
            request(text);
    }

    CopyDisplay m_display;
    // Declared after m_display, because its constructor connects to it and it has to be destroyed
    // first.
    Mirror m_mirror{m_display};
};

TEST(CopyDisplayDelay, ListItemsGiveTheirDelays)
{
    struct Case
    {
        int item;
        int delay;
    };
    // Items 1 to 11 give the item number less one, and item 12 jumps to 20. Items outside the
    // list, here -1 and 13, fall back to no delay.
    const Case cases[] = {{0, -1}, {1, 0}, {2, 1}, {6, 5}, {11, 10}, {12, 20}, {-1, 0}, {13, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(CopyDisplay::delayForItem(c.item), c.delay) << c.item;
        CopyDisplay display;
        display.setDisplayDelay(c.item);
        EXPECT_EQ(display.displayDelay(), c.delay) << c.item;
    }
    // The two conversions must undo each other for the whole list, since the tests below choose
    // their item through itemFor.
    for (int item = 0; item < CopyDisplay::kDelayItemCount; ++item)
        EXPECT_EQ(CopyDisplay::itemForDelay(CopyDisplay::delayForItem(item)), item);
}

struct GroupDelayCase
{
    const char *name;
    int delay;
};

// CopyDisplayTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RandomGroupDelay : public CopyDisplayTest,
                         public ::testing::WithParamInterface<GroupDelayCase>
{
};

// Random groups: the area lags `delay` entries behind the returned buffers, gaps counted.
TEST_P(RandomGroupDelay, ShowsEntriesOnceTheDelayHasPassed)
{
    const int delay = GetParam().delay;
    m_display.setDisplayDelay(itemFor(delay));
    m_display.beginSession(SessionKind::RandomGroups);
    // Requests without a text add no entry to the queue, so the count of entries below still
    // starts at one.
    request(std::nullopt);
    request(std::nullopt);
    const QByteArray played = "kmr ms a pt lo wi .nje";
    for (qsizetype n = 1; n <= played.size(); ++n) {
        request(played.mid(n - 1, 1));
        // With a delay of 3, the fifth text leaves two entries visible, "km". The sample has 22
        // entries, so even a delay of 20 lets two of them through before the end.
        const qsizetype shown = std::max<qsizetype>(0, n - delay);
        EXPECT_EQ(m_display.text(), QString::fromLatin1(played.left(shown))) << n;
    }
    // The buffers in flight come back while finishing and at the end.
    m_display.takeReturnedText(QByteArray("f"), SessionState::Finishing);
    QCoreApplication::processEvents();
    // The reveal ignores the delay: all entries still waiting follow at once, then the text handed
    // over here.
    m_display.revealCopy(QByteArray(" "));
    EXPECT_EQ(m_display.text(), QString::fromLatin1(played + "f "));
    EXPECT_EQ(m_mirror.text, m_display.text());
    EXPECT_TRUE(m_display.pendingQueue().isEmpty());
}

// The last argument builds the test name from the case. GoogleTest accepts only letters, digits
// and underscores there, and the names within a suite must differ.
INSTANTIATE_TEST_SUITE_P(Delays, RandomGroupDelay,
                         ::testing::Values(GroupDelayCase{"Zero", 0}, GroupDelayCase{"Three", 3},
                                           GroupDelayCase{"Ten", 10}, GroupDelayCase{"Twenty", 20}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CopyDisplayTest, UpdateIsPostedNotCalled)
{
    m_display.beginSession(SessionKind::RandomGroups);
    m_display.takeReturnedText(QByteArray("k"), SessionState::Running);
    // Nothing is visible until the event loop runs, so a caller must not expect the new text
    // straight after handing it over.
    EXPECT_TRUE(m_display.text().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_display.text(), QStringLiteral("k"));
}

struct TextDelayCase
{
    const char *name;
    int delay;
    std::vector<const char *> shownAfterEachText; // after each returned text
};

// GoogleTest finds this overload by argument type and prints the case name in its messages;
// without it a struct appears as raw bytes.
void PrintTo(const TextDelayCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextSessionDelay : public CopyDisplayTest, public ::testing::WithParamInterface<TextDelayCase>
{
};

// Text sessions: whole words with their gap, `delay` words behind.
TEST_P(TextSessionDelay, ShowsWholeWords)
{
    const TextDelayCase &c = GetParam();
    m_display.setDisplayDelay(itemFor(c.delay));
    m_display.beginSession(SessionKind::TextFile);
    request(std::nullopt);
    request(std::nullopt);
    const QByteArray played = "ab cd ef gh";
    // The loop reads one expectation per byte of the sample, so a table of the wrong length must
    // stop the test here.
    ASSERT_EQ(c.shownAfterEachText.size(), static_cast<size_t>(played.size()));
    for (qsizetype n = 0; n < played.size(); ++n) {
        request(played.mid(n, 1));
        EXPECT_EQ(m_display.text(), QString::fromLatin1(c.shownAfterEachText[n])) << n;
    }
    // "gh" has no gap after it and is still in the accumulator. The reveal has to flush that as
    // well as the queue.
    m_display.revealCopy(std::nullopt);
    EXPECT_EQ(m_display.text(), QStringLiteral("ab cd ef gh"));
    EXPECT_TRUE(m_display.wordAccumulator().isEmpty());
}

// A word moves to the queue only with its gap. Without delay "ab " appears at the third text. With
// a delay of two words it has to wait for the gap after "ef", the ninth text, when three words are
// complete.
INSTANTIATE_TEST_SUITE_P(
    Delays, TextSessionDelay,
    ::testing::Values(TextDelayCase{"Zero",
                                    0,
                                    {"", "", "ab ", "ab ", "ab ", "ab cd ", "ab cd ", "ab cd ",
                                     "ab cd ef ", "ab cd ef ", "ab cd ef "}},
                      TextDelayCase{
                          "Two", 2, {"", "", "", "", "", "", "", "", "ab ", "ab ", "ab "}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CopyDisplayTest, WordCompletedWhileFinishingWaitsForTheReveal)
{
    m_display.beginSession(SessionKind::RandomEntries);
    // A gap with no letters before it already counts as a complete word and is shown at once. "a"
    // and "b" then wait in the accumulator for their gap.
    requests({" ", "a", "b"});
    EXPECT_EQ(m_display.text(), QStringLiteral(" "));
    m_display.takeReturnedText(QByteArray(" "), SessionState::Finishing);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_display.text(), QStringLiteral(" "));
    // While finishing, even the gap does not move the word on, and the visible text stays as it
    // was.
    EXPECT_EQ(m_display.wordAccumulator(), "ab ");
    m_display.revealCopy(QByteArray(" "));
    // The pieces in order: the first lone gap, the word "ab " from the accumulator, and the gap
    // passed to the reveal.
    EXPECT_EQ(m_display.text(), QStringLiteral(" ab  "));
}

struct HideCase
{
    const char *name;
    SessionKind kind;
    bool noticeWithoutText; // a request without a buffer writes the notice
};

void PrintTo(const HideCase &c, std::ostream *os)
{
    *os << c.name;
}

class HideDelay : public CopyDisplayTest, public ::testing::WithParamInterface<HideCase>
{
};

TEST_P(HideDelay, ShowsTheNoticeUntilTheReveal)
{
    const HideCase &c = GetParam();
    m_display.setDisplayDelay(kItemHide);
    m_display.beginSession(c.kind);
    request(std::nullopt);
    // Only random groups write the notice before the first text has come back; the other kinds
    // leave the area empty until then.
    EXPECT_EQ(m_display.text(), c.noticeWithoutText ? kNotice : QString());
    requests({"ab", " ", "c", "d", " ", "e"});
    // However many texts arrive, the notice stands there once and is not appended again.
    EXPECT_EQ(m_display.text(), kNotice);
    EXPECT_EQ(m_display.lineCount(), 2);
    EXPECT_EQ(CopyDisplay::hideNotice(), kNotice);

    // Clearing empties only what is visible. The next running request puts the notice back, and
    // the held-back copy is untouched, as the reveal below shows.
    m_display.clear();
    EXPECT_TRUE(m_display.text().isEmpty());
    request(QByteArray("f"));
    EXPECT_EQ(m_display.text(), kNotice);

    m_display.takeReturnedText(QByteArray(" "), SessionState::Finishing);
    m_display.clear(); // the notice is not brought back while finishing
    m_display.takeReturnedText(QByteArray("g"), SessionState::Finishing);
    EXPECT_TRUE(m_display.text().isEmpty());

    m_display.revealCopy(QByteArray("h"));
    // Lets any update still posted by the calls above run, to show that it adds nothing after the
    // reveal.
    QCoreApplication::processEvents();
    // The whole session appears, including the texts returned before the two clears.
    EXPECT_EQ(m_display.text(), QStringLiteral("ab cd ef gh"));
    EXPECT_EQ(m_mirror.text, m_display.text());
    // Complete words went by, yet no hint was given, as it would disclose the hidden copy.
    EXPECT_TRUE(m_mirror.hints.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HideDelay,
                         ::testing::Values(HideCase{"RandomGroups", SessionKind::RandomGroups,
                                                    true},
                                           HideCase{"Words", SessionKind::RandomEntries, false},
                                           HideCase{"TextFile", SessionKind::TextFile, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CopyDisplayTest, RevealRemovesTheNoticeAlsoAfterAClear)
{
    m_display.setDisplayDelay(kItemHide);
    m_display.beginSession(SessionKind::RandomGroups);
    requests({"a", "b"});
    // The reveal replaces the notice; the copy is not appended to it.
    m_display.revealCopy(std::nullopt);
    EXPECT_EQ(m_display.text(), QStringLiteral("ab"));
}

TEST_F(CopyDisplayTest, DelayChangeMidSessionEmptiesTheText)
{
    m_display.beginSession(SessionKind::RandomGroups);
    requests({"a", "b", " "});
    EXPECT_EQ(m_display.text(), QStringLiteral("ab "));

    // Changing the delay empties the visible text and tells the window so. What was shown before
    // does not come back later in this session.
    m_display.setDisplayDelay(itemFor(1));
    EXPECT_TRUE(m_display.text().isEmpty());
    EXPECT_EQ(m_mirror.text, QString());
    requests({"c", "d"});
    // With a delay of one entry, "d" lets "c" through and stays in the queue itself.
    EXPECT_EQ(m_display.text(), QStringLiteral("c"));

    // Back from "Hide", the whole held-back queue follows at the next update.
    m_display.setDisplayDelay(kItemHide);
    requests({"e", " "});
    EXPECT_EQ(m_display.text(), kNotice);
    m_display.setDisplayDelay(itemFor(0));
    EXPECT_TRUE(m_display.text().isEmpty());
    request(QByteArray("f"));
    // "d", "e" and the gap were still queued from the earlier delays. Together with "f" all four
    // come out in one update, as nothing has to wait any more.
    EXPECT_EQ(m_display.text(), QStringLiteral("de f"));
}

TEST_F(CopyDisplayTest, BeginSessionEmptiesTheTextAndTheWordButKeepsThePendingQueue)
{
    m_display.setDisplayDelay(itemFor(2));
    m_display.beginSession(SessionKind::TextFile);
    requests({"a", "b", " ", "c"});
    // "ab " is complete and counts as one entry, held back by the delay of two words; "c" is still
    // in the accumulator.
    ASSERT_EQ(m_display.pendingQueue().size(), 1);
    m_display.beginSession(SessionKind::TextFile);
    EXPECT_TRUE(m_display.text().isEmpty());
    EXPECT_TRUE(m_display.wordAccumulator().isEmpty());
    EXPECT_EQ(m_display.pendingQueue().size(), 1);
}

TEST_F(CopyDisplayTest, EmptyReturnedTextNeverEndsAWord)
{
    // Text session: an empty text joins the word and completes nothing.
    m_display.beginSession(SessionKind::TextFile);
    // The empty text between the letters must not be taken for a gap, or "a" would become a word
    // of its own.
    requests({"a", "", "b"});
    EXPECT_TRUE(m_display.text().isEmpty());
    EXPECT_EQ(m_display.wordAccumulator(), "ab");
    request(QByteArray(" "));
    EXPECT_EQ(m_display.text(), QStringLiteral("ab "));

    // Random groups: it is an entry of the queue like any other, but never sets the hint.
    m_display.setDisplayDelay(itemFor(1));
    m_display.beginSession(SessionKind::RandomGroups);
    // The text session above has already set a hint, so the later check compares with this state
    // and not with an empty list.
    const std::vector<QString> hintsBefore = m_mirror.hints;
    // The empty entry counts towards the delay of one: it pushes "a" into view although it shows
    // nothing itself.
    requests({"a", ""});
    EXPECT_EQ(m_display.text(), QStringLiteral("a"));
    requests({"", "b"});
    // Both empty entries have now passed into view and "b" is the one waiting, so the visible text
    // has not changed.
    EXPECT_EQ(m_display.text(), QStringLiteral("a"));
    EXPECT_EQ(m_mirror.hints, hintsBefore);
    requests({" ", "c"});
    // "c" pushes the gap into view, which completes the group "ab" for the hint. The empty entries
    // leave no trace in it.
    EXPECT_EQ(m_display.text(), QStringLiteral("ab "));
    EXPECT_EQ(m_display.trayHint(), QStringLiteral("ab"));
}

struct TrayHintCase
{
    const char *name;
    SessionKind kind;
    // When set, random entries give no hint at all; random groups and text files are not affected.
    bool singleWordsOnly;
    std::vector<QByteArray> returned;
    std::vector<QString> expectedHints;
};

void PrintTo(const TrayHintCase &c, std::ostream *os)
{
    *os << c.name;
}

class TrayHint : public CopyDisplayTest, public ::testing::WithParamInterface<TrayHintCase>
{
};

TEST_P(TrayHint, ShowsTheLastCompleteGroupOrWord)
{
    const TrayHintCase &c = GetParam();
    m_display.setSingleWordsOnly(c.singleWordsOnly);
    m_display.beginSession(c.kind);
    requests(c.returned);
    // The full list is compared, so repeated hints or hints for unfinished groups fail as well as
    // wrong ones.
    EXPECT_EQ(m_mirror.hints, c.expectedHints);
    EXPECT_EQ(m_display.trayHint(), c.expectedHints.empty() ? QString() : c.expectedHints.back());
}

// In the last case the tab at the start is trimmed while the control character in the middle
// stays. Its literal is split in two because the "b" would otherwise be read as another digit of
// the hex escape.
INSTANTIATE_TEST_SUITE_P(Kinds, TrayHint,
                         ::testing::Values(TrayHintCase{"TwoGroups",
                                                        SessionKind::RandomGroups,
                                                        false,
                                                        {"k", "m", "r", " ", "s", "u", " "},
                                                        {"kmr", "su"}},
                                           TrayHintCase{"GroupsIgnoreSingleWordsOnly",
                                                        SessionKind::RandomGroups,
                                                        true,
                                                        {"k", "m", " ", "r", " "},
                                                        {"km", "r"}},
                                           TrayHintCase{"UnfinishedGroupSetsNothing",
                                                        SessionKind::RandomGroups,
                                                        false,
                                                        {"k", "m"},
                                                        {}},
                                           TrayHintCase{"Words",
                                                        SessionKind::RandomEntries,
                                                        false,
                                                        {"a", "b", " ", "^c", "d", " "},
                                                        {"ab", "^cd"}},
                                           TrayHintCase{"WordsWithSingleWordsOnly",
                                                        SessionKind::RandomEntries,
                                                        true,
                                                        {"a", "b", " ", "c", " "},
                                                        {}},
                                           TrayHintCase{"TextFileWithSingleWordsOnly",
                                                        SessionKind::TextFile,
                                                        true,
                                                        {"a", "b", " ", "c", " "},
                                                        {"ab", "c"}},
                                           TrayHintCase{"BlanksAndControlsTrimmed",
                                                        SessionKind::RandomGroups,
                                                        false,
                                                        {"\t", "a", "\x01", "b", " "},
                                                        {"a\x01"
                                                         "b"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CopyDisplayTest, TrayHintSurvivesTheSession)
{
    m_display.beginSession(SessionKind::RandomGroups);
    requests({"a", "b"});
    m_display.revealCopy(std::nullopt);
    m_display.beginSession(SessionKind::RandomGroups);
    requests({"c", " "});
    // The letters gathered for the hint are not dropped by the reveal or by the next session. "a"
    // and "b" had no gap after them, so the "c" of the new session joins them.
    EXPECT_EQ(m_display.trayHint(), QStringLiteral("abc"));
}

TEST_F(CopyDisplayTest, SingleWordsOnlyItemFlips)
{
    EXPECT_FALSE(m_display.singleWordsOnly());
    // The toggle returns the new state, so a menu item can take its check mark from the result.
    EXPECT_TRUE(m_display.toggleSingleWordsOnly());
    EXPECT_TRUE(m_display.singleWordsOnly());
    EXPECT_FALSE(m_display.toggleSingleWordsOnly());
    EXPECT_FALSE(m_display.singleWordsOnly());
}

struct SaveCase
{
    const char *name;
    bool hide;
    std::vector<QByteArray> returned;
    QByteArray expectedFile;
};

void PrintTo(const SaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveToFile : public CopyDisplayTest, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(SaveToFile, WritesThePlainText)
{
    const SaveCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Changing the delay empties the visible text, so it has to come before the session's texts.
    if (c.hide)
        m_display.setDisplayDelay(kItemHide);
    m_display.beginSession(SessionKind::RandomGroups);
    requests(c.returned);

    const QString path = dir.filePath("copy.txt");
    { // an older file is replaced, not added to
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the expected "ab c\n", so bytes left over from the old file would show up in
        // the comparison.
        old.write("older and longer content\n");
    }
    QString error;
    ASSERT_TRUE(m_display.saveToFile(path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), c.expectedFile);
}

// A newline is added at the end, except that an empty text gives an empty file. Returned bytes are
// taken as Latin-1, so 0xe9 is saved as the two UTF-8 bytes c3 a9. With "Hide" chosen, the file
// gets the notice that is visible, not the copy behind it.
INSTANTIATE_TEST_SUITE_P(
    Texts, SaveToFile,
    ::testing::Values(SaveCase{"Copy", false, {"a", "b", " ", "c"}, "ab c\n"},
                      SaveCase{"Empty", false, {}, ""},
                      SaveCase{"AccentsInUtf8", false, {"\xe9", "\xb0"}, "\xc3\xa9\xc2\xb0\n"},
                      SaveCase{"HideNotice",
                               true,
                               {"a"},
                               "Display will reveal at the end of the training session.\n"
                               "(Display Delay 'Hide' option selected).\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CopyDisplayTest, SaveToAnUnwritablePlaceReportsTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    m_display.beginSession(SessionKind::RandomGroups);
    requests({"a"});
    QString error;
    // Missing folders are not created; the call fails and fills in the reason.
    EXPECT_FALSE(m_display.saveToFile(dir.filePath("missing/folder/copy.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(m_display.saveToFile(dir.path(), &error)); // a folder, not a file
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
