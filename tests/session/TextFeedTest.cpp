/*
 * Plays whole text sessions against the feed and checks what was sent, what the copy display
 * showed and at which request the session ended. The fixture writes user characters to a settings
 * file, builds the character list from it and then acts as the engine: it asks the feed for
 * positions and hands each sent text back as a returned buffer. A test calls build() first, then
 * one of the feed's start methods, then run(). The feed belongs to the fixture, so a second start
 * within a test meets the state that the first session left.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "morse/CharacterList.h"
#include "morse/LearningOrder.h"
#include "session/CopyDisplay.h"
#include "session/TextFeed.h"
#include "settings/SettingsStore.h"
#include "util/RandomGenerator.h"

namespace {

struct UserCharacter
{
    const char *display;
    const char *code;
};

// What one whole text session sent, seen from the engine and the playback ring.
struct SessionRun
{
    QByteArray sent; // display texts in sending order, the word gap as its display text
    std::vector<int> positions;
    // One entry per character sent, gaps included, so its indexes match those of positions and
    // returned.
    std::vector<bool> joined;
    std::vector<QByteArray> returned; // the texts the buffers carried back
    int feedCalls = 0;
    int finishingAtCall = 0; // 0: never
    // Set only when the feed goes straight to Finished. It stays 0 after a session that went
    // through Finishing, since run() takes that last step itself.
    int finishedAtCall = 0;
    bool endStepsRan = false;
};

class TextFeedTest : public ::testing::Test
{
protected:
    // Builds the list from a file that holds just these users. The first user goes to slot 1, the
    // next to slot 2 and so on, and an empty display text still takes up its slot.
    void build(bool useMfj = false, const std::vector<UserCharacter> &users = {})
    {
        ASSERT_TRUE(m_dir.isValid());
        SettingsStore store(m_dir.filePath("feed.ini"));
        // The file outlives one call, so the sections of an earlier build() have to go first.
        // Otherwise old slots would stay in the list when the second call has fewer users.
        for (int slot = 1; slot <= CharacterList::kMaxUserCharacters; ++slot)
            store.EraseSection(QStringLiteral("MorseLetter%1").arg(slot));
        int slot = 1;
        for (const UserCharacter &user : users) {
            const QString section = QStringLiteral("MorseLetter%1").arg(slot++);
            store.WriteString(section, "Content", QString::fromLatin1(user.code));
            store.WriteString(section, "Display", QString::fromLatin1(user.display));
        }
        m_list.buildCharacterList(useMfj, store);
    }

    // Runs a session the way the engine does: two priming requests without a buffer, then
    // one request per returned buffer, in order; the feed is asked only while running.
    // lengthReached(call) says whether the session length has passed at the feed's call.
    SessionRun run(const std::function<bool(int call)> &lengthReached = {})
    {
        SessionRun result;
        SessionState state = SessionState::Running;
        // sessionKind() reports what the start method chose, so that method has to be called
        // before run().
        m_copy.beginSession(m_feed.sessionKind());
        m_feed.clearRunTogether();
        // Each request handled leaves the queue and each character sent adds one, so two stay open
        // while characters flow. Once the feed stops giving characters, the queue runs dry and the
        // loop ends.
        std::deque<std::optional<QByteArray>> requests{std::nullopt, std::nullopt};
        int guard = 0;
        // The guard turns a session without an end into a failed expectation instead of a hanging
        // test.
        while (!requests.empty() && ++guard < 100000) {
            const std::optional<QByteArray> text = requests.front();
            requests.pop_front();
            switch (state) {
            case SessionState::Running: {
                ++result.feedCalls;
                // Without a function the length never passes, so the feed has to end the session
                // by itself.
                const bool reached = lengthReached ? lengthReached(result.feedCalls) : false;
                // The feed may change the state in the same call that still gives a character,
                // which is why the state is looked at before the position.
                const std::optional<int> position = m_feed.nextTextCharacter(text, state, reached);
                if (state == SessionState::Finishing && result.finishingAtCall == 0)
                    result.finishingAtCall = result.feedCalls;
                if (state == SessionState::Finished && result.finishedAtCall == 0)
                    result.finishedAtCall = result.feedCalls;
                if (!position)
                    break;
                EXPECT_GE(*position, 0);
                EXPECT_LT(*position, m_list.size());
                const QByteArray display = QByteArray::fromStdString(m_list.at(*position).display);
                // The ring: joined while the counter is not 0, the marker on the first one.
                int &counter = m_feed.runTogetherCounter();
                // For "^sk" the counter is 1 at s, which is carried as "^s", and 2 at k, which is
                // carried plain.
                const QByteArray carried = counter == 1 ? "^" + display : display;
                result.joined.push_back(counter != 0);
                // A counter of 0 has to stay 0. Counting up from it would make the next plain
                // character look like the start of a joined run.
                if (counter != 0)
                    ++counter;
                result.positions.push_back(*position);
                result.sent.append(display);
                result.returned.push_back(carried);
                requests.push_back(carried);
                break;
            }
            case SessionState::Finishing:
                // In the word session " ab " the feed itself gets the opening gap and a, this
                // request brings b, and the next one brings the closing gap to the Finished
                // branch. Dropping a step would lose a character from the copy.
                m_copy.takeReturnedText(text, state);
                state = SessionState::Finished;
                break;
            case SessionState::Finished:
                // When the feed ends directly while giving a last character, two buffers are still
                // out, so this branch runs twice and gets their texts in order.
                m_copy.revealCopy(text);
                result.endStepsRan = true;
                break;
            }
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(requests.empty()) << "the session never ended";
        return result;
    }

    QTemporaryDir m_dir;
    CharacterList m_list;
    CopyDisplay m_copy;
    int m_dithers = 0;
    RandomGenerator m_random;
    // Declared last because members are initialised in the order of declaration, and the feed is
    // built from the list, the copy display and the random generator above.
    TextFeed m_feed{m_list, m_copy, m_random, [this] {
                        ++m_dithers;
                    }};
};

QList<QByteArray> lines(std::initializer_list<const char *> texts)
{
    QList<QByteArray> result;
    for (const char *text : texts)
        result.append(QByteArray(text));
    return result;
}

// A material and what must come of it. Both walks use it, though they treat the same bytes
// differently: "don't" is sent as "don t" from a file and as " dont " from an entry.
struct WalkCase
{
    // Becomes part of the test's name, so it has to be unique within its suite and free of spaces
    // and punctuation.
    const char *name;
    QList<QByteArray> material;
    QByteArray expectedSent;
    int expectedDithers;
};

// GoogleTest finds this function by its name and argument type and uses it to show the parameter.
// Without it the struct would be printed as raw bytes.
void PrintTo(const WalkCase &c, std::ostream *os)
{
    *os << c.name;
}

// Text files: lines in order, one gap between words and lines, nothing after the last line.
class TextFileWalk : public TextFeedTest, public ::testing::WithParamInterface<WalkCase>
{
};

// No length is given, so the end has to come from the material. The feed then goes directly to
// Finished, which is why finishingAtCall stays 0.
TEST_P(TextFileWalk, SendsTheLinesInOrder)
{
    build();
    const WalkCase &c = GetParam();
    m_feed.startSequential(c.material);
    const SessionRun result = run();

    EXPECT_EQ(result.sent, c.expectedSent);
    // Dithers do not simply follow the gaps sent: both spaces of "a  b" count, though only one gap
    // goes out.
    EXPECT_EQ(m_dithers, c.expectedDithers);
    EXPECT_EQ(result.finishingAtCall, 0);
    EXPECT_GT(result.finishedAtCall, 0);
    EXPECT_TRUE(result.endStepsRan);
    // The copy holds everything that was played, in order.
    EXPECT_EQ(m_copy.text(), QString::fromLatin1(c.expectedSent));
}

// In a file an unknown byte acts like a space, and no gap is sent right after another.
// "a\xc3\xa9z" has two unknown bytes and so gives one gap but two dithers. A line end adds neither
// when a gap was just sent, so "ab " followed by "cd" has one of each. An empty first line does
// open with a gap, as none was sent before it.
INSTANTIATE_TEST_SUITE_P(
    Material, TextFileWalk,
    ::testing::Values(WalkCase{"TwoLines", lines({"ab", "cd"}), "ab cd", 1},
                      WalkCase{"TrailingSpaceThenLine", lines({"ab ", "cd"}), "ab cd", 1},
                      WalkCase{"TwoSpaces", lines({"a  b"}), "a b", 2},
                      WalkCase{"Apostrophe", lines({"don't"}), "don t", 1},
                      WalkCase{"UpperCase", lines({"AbC"}), "abc", 0},
                      WalkCase{"HighByte", lines({"a\x80z"}), "a z", 1},
                      WalkCase{"Utf8Letter", lines({"a\xc3\xa9z"}), "a z", 2},
                      WalkCase{"UnknownMark", lines({"a!b"}), "a b", 1},
                      WalkCase{"TildeInStandardOrder", lines({"a~b"}), "a b", 1},
                      WalkCase{"Punctuation", lines({"k, m./?"}), "k, m./?", 1},
                      WalkCase{"EmptyLineBetween", lines({"ab", "", "cd"}), "ab cd", 1},
                      WalkCase{"LeadingEmptyLine", lines({"", "ab"}), " ab", 1},
                      WalkCase{"LineEndingInUnknownByte", lines({"ab!", "cd"}), "ab cd", 1},
                      WalkCase{"OnlySpaces", lines({"   "}), " ", 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextFeedTest, EmptyTextFileEndsAtTheFirstRequest)
{
    build();
    m_feed.startSequential({});
    const SessionRun result = run();
    EXPECT_TRUE(result.sent.isEmpty());
    EXPECT_EQ(result.feedCalls, 1);
    EXPECT_EQ(result.finishedAtCall, 1);
    EXPECT_TRUE(result.endStepsRan); // the second priming request ends the session
    EXPECT_EQ(m_dithers, 0);
}

// An empty first line gives a gap on a fresh feed, as the LeadingEmptyLine case shows. Here it
// gives none, because startSequential() keeps the flag that the first file left set.
TEST_F(TextFeedTest, GapSentFlagCarriesOverToTheNextFile)
{
    build();
    m_feed.startSequential(lines({"ab "})); // ends on a gap
    EXPECT_EQ(run().sent, "ab ");
    ASSERT_TRUE(m_feed.gapSent());
    m_feed.startSequential(lines({"", "cd"}));
    EXPECT_EQ(run().sent, "cd");
}

// Word lists and QSO texts walk one entry the same way; a single entry makes the draw certain.
// The length passes during the first entry, so the session ends after it.
class RandomEntryWalk : public TextFeedTest, public ::testing::WithParamInterface<WalkCase>
{
};

// For "ab" the four calls give the gap, a, b and the closing gap. The length has passed from call
// 2 on, yet the session ends only at call 4, the next word boundary.
TEST_P(RandomEntryWalk, SendsTheEntryBetweenGaps)
{
    build();
    const WalkCase &c = GetParam();
    m_feed.startRandomEntries(c.material, true, false);
    const SessionRun result = run([](int call) { return call > 1; });

    EXPECT_EQ(result.sent, c.expectedSent);
    EXPECT_EQ(m_dithers, c.expectedDithers);
    EXPECT_EQ(result.finishingAtCall, result.feedCalls);
    EXPECT_EQ(result.finishedAtCall, 0);
    EXPECT_EQ(m_copy.text(), QString::fromLatin1(c.expectedSent));
}

// Inside an entry both spaces of "a  b" are sent, an unknown byte is dropped without a gap in its
// place, and neither asks for a dither. The two dithers of each case belong to the opening and the
// closing gap.
INSTANTIATE_TEST_SUITE_P(Material, RandomEntryWalk,
                         ::testing::Values(WalkCase{"Word", lines({"ab"}), " ab ", 2},
                                           WalkCase{"TwoSpaces", lines({"a  b"}), " a  b ", 2},
                                           WalkCase{"Apostrophe", lines({"don't"}), " dont ", 2},
                                           WalkCase{"UpperCase", lines({"AbC"}), " abc ", 2},
                                           WalkCase{"HighByte", lines({"a\x80z"}), " az ", 2},
                                           WalkCase{"UnknownMark", lines({"a!b"}), " ab ", 2},
                                           WalkCase{"EmptyEntry", lines({""}), "  ", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

struct RunTogetherCase
{
    const char *name;
    bool useMfj;
    bool textFile;
    QByteArray material;
    QByteArray expectedSent;
    // One flag per character sent, so " sk " from a QSO has four, and its two gaps are false.
    std::vector<bool> expectedJoined;
    QByteArray expectedCopy;
};

void PrintTo(const RunTogetherCase &c, std::ostream *os)
{
    *os << c.name;
}

class RunTogether : public TextFeedTest, public ::testing::WithParamInterface<RunTogetherCase>
{
};

TEST_P(RunTogether, MarkerJoinsTheFollowingCharacters)
{
    const RunTogetherCase &c = GetParam();
    build(c.useMfj);
    // The entries are started as a QSO because that ends by itself after one entry, so run() needs
    // no length.
    if (c.textFile)
        m_feed.startSequential({c.material});
    else
        m_feed.startRandomEntries({c.material}, false, true);
    const SessionRun result = run();
    EXPECT_EQ(result.sent, c.expectedSent);
    EXPECT_EQ(result.joined, c.expectedJoined);
    EXPECT_EQ(m_copy.text(), QString::fromLatin1(c.expectedCopy));
}

// A space ends the joined run, and so does an unknown byte, even in an entry where that byte is
// not sent: in "^s!k" only s is joined. The "~" is a marker in the alternative order only, and the
// copy shows it as "^".
INSTANTIATE_TEST_SUITE_P(
    Material, RunTogether,
    ::testing::Values(
        RunTogetherCase{"FileSk", false, true, "^sk", "sk", {true, true}, "^sk"},
        RunTogetherCase{"QsoSk", false, false, "^sk", " sk ", {false, true, true, false}, " ^sk "},
        RunTogetherCase{
            "SpaceEndsTheRun", false, true, "^s k", "s k", {true, false, false}, "^s k"},
        RunTogetherCase{"UnknownByteEndsTheRunInAnEntry",
                        false,
                        false,
                        "^s!k",
                        " sk ",
                        {false, true, false, false},
                        " ^sk "},
        RunTogetherCase{
            "TildeInAlternativeOrder", true, true, "a~sk", "ask", {false, true, true}, "a^sk"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextFeedTest, FirstJoinedCharacterCarriesTheMarker)
{
    build();
    m_feed.startSequential(lines({"^sk"}));
    const SessionRun result = run();
    ASSERT_EQ(result.returned.size(), 2u);
    EXPECT_EQ(result.returned[0], "^s");
    EXPECT_EQ(result.returned[1], "k");
}

// Both orders run on one fixture, so the second build() has to replace the list that the feed
// already works with. The capital W must give the position of w.
TEST_F(TextFeedTest, PositionsFollowTheChosenLearningOrder)
{
    for (const bool useMfj : {false, true}) {
        build(useMfj);
        m_feed.startSequential(lines({"kW"}));
        const SessionRun result = run();
        ASSERT_EQ(result.positions.size(), 2u);
        EXPECT_EQ(result.positions[0], LookupTextCharacter('k', useMfj)) << useMfj;
        EXPECT_EQ(result.positions[1], LookupTextCharacter('w', useMfj)) << useMfj;
        EXPECT_EQ(result.sent, "kw");
    }
}

struct LookUpCase
{
    char byte;
    int expected; // a master position, or kNoPosition
};

// A user character is found by the first byte of its display text but sent as the whole text. "!a"
// and "!b" share that byte, and the lower slot wins with position 41. The empty slot 4 still takes
// position 44, which puts "#" at 45, and a zero byte does not find it.
TEST_F(TextFeedTest, UserDefinedCharactersAreFoundByTheirFirstByte)
{
    // Master positions 41.. in slot order; "k" is built in and wins over slot 3.
    build(false, {{"!a", ".-.-"}, {"!b", "--.."}, {"kx", "..."}, {"", ".-"}, {"#", "-..-"}});
    const int k = LookupTextCharacter('k', false);
    const LookUpCase cases[] = {
        {'!', 41},
        {'#', 45},
        {'k', k},
        {'K', k},
        {'@', LearningOrder::kNoPosition},
        {'\0', LearningOrder::kNoPosition},
        {'^', LearningOrder::kRunTogether},
        {' ', 0},
        {static_cast<char>(0xe9), LearningOrder::kNoPosition},
    };
    for (const LookUpCase &c : cases)
        EXPECT_EQ(m_feed.lookUp(c.byte), c.expected) << static_cast<int>(c.byte);

    // The unknown @ turns into the gap, which is position 0, while the single byte ! shows up in
    // the copy as "!a".
    m_feed.startSequential(lines({"k!#@k"}));
    const SessionRun result = run();
    EXPECT_EQ(result.positions, (std::vector<int>{k, 41, 45, 0, k}));
    EXPECT_EQ(m_copy.text(), QStringLiteral("k!a# k"));
}

// Texts are Latin-1 by now (the loaders decode UTF-8): an accented letter the learner has
// defined is sent in either case, one no one defined is no character.
TEST_F(TextFeedTest, AccentedLettersOfTheLearnerAreSent)
{
    build(false, {{"\xe9", "..-.."}, {"\xf1", "--.--"}}); // é and ñ
    const LookUpCase cases[] = {
        {static_cast<char>(0xe9), 41}, // é
        {static_cast<char>(0xc9), 41}, // É
        {static_cast<char>(0xf1), 42}, // ñ
        {static_cast<char>(0xd1), 42}, // Ñ
        {static_cast<char>(0xdf), LearningOrder::kNoPosition}, // ß
        {static_cast<char>(0x81), LearningOrder::kNoPosition}, // beyond Latin-1
    };
    for (const LookUpCase &c : cases)
        EXPECT_EQ(m_feed.lookUp(c.byte), c.expected) << static_cast<int>(c.byte);

    // The space has already sent the gap when ß comes, so ß adds no second one.
    m_feed.startSequential(lines({"Caf\xe9 \xdf\xc9\xd1o"}));
    const SessionRun text = run();
    EXPECT_EQ(text.sent, QByteArray("caf\xe9 \xe9\xf1o")); // ß becomes the word gap
    EXPECT_EQ(m_copy.text(), QStringLiteral("caf\u00e9 \u00e9\u00f1o"));

    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // \xe9a would be read as one number. Words and QSO are both set, and the QSO flag ends the
    // session without a length.
    m_feed.startRandomEntries(lines({"\xdf\xe9"
                                     "a"}),
                              true, true);
    const SessionRun word = run();
    EXPECT_EQ(word.sent,
              QByteArray(" \xe9"
                         "a ")); // ß is left out of the word
}

// The seed makes the draws repeatable, but the checks hold for any draw. With the outer gaps cut
// off, splitting at spaces gives the words, and a doubled gap would show up as an empty part that
// is not in the list.
TEST_F(TextFeedTest, WordSessionPutsExactlyOneGapBeforeEachWord)
{
    build();
    const QList<QByteArray> words = lines({"ab", "cde", "f", "ghij"});
    m_random.seed(20240607);
    m_feed.startRandomEntries(words, true, false);
    const int lengthPassesAt = 40;
    const SessionRun result = run([&](int call) { return call >= lengthPassesAt; });

    ASSERT_FALSE(result.sent.isEmpty());
    EXPECT_EQ(result.sent.front(), ' ');
    EXPECT_EQ(result.sent.back(), ' ');
    const QList<QByteArray> parts = result.sent.mid(1, result.sent.size() - 2).split(' ');
    for (const QByteArray &part : parts)
        EXPECT_TRUE(words.contains(part)) << part.constData();
    // Each word between gaps, one dither per gap; the session ends at the first boundary
    // after the length has passed, so the word then being sent is completed.
    EXPECT_EQ(m_dithers, static_cast<int>(parts.size()) + 1);
    // The longest word has four letters. If the length passes at its first letter, the closing gap
    // comes four calls later, so the difference is between 0 and 4.
    EXPECT_GE(result.finishingAtCall, lengthPassesAt);
    EXPECT_EQ(result.finishingAtCall, result.feedCalls);
    EXPECT_LT(result.finishingAtCall - lengthPassesAt, 5); // at most the longest word
    EXPECT_EQ(m_copy.text(), QString::fromLatin1(result.sent));
    for (const bool joined : result.joined)
        EXPECT_FALSE(joined);
}

// The length passes with the whole second word still to be sent, and the feed holds the end back
// until the gap at call 9.
TEST_F(TextFeedTest, WordBeingSentWhenTheLengthPassesIsCompleted)
{
    build();
    m_feed.startRandomEntries(lines({"abc"}), true, false);
    // Calls: 1 gap, 2-4 abc, 5 gap, 6-8 abc; the length passes at call 6.
    const SessionRun result = run([](int call) { return call >= 6; });
    EXPECT_EQ(result.sent, " abc abc ");
    EXPECT_EQ(result.finishingAtCall, 9);
    EXPECT_EQ(result.feedCalls, 9);
    EXPECT_TRUE(result.endStepsRan);
    EXPECT_EQ(m_copy.text(), QStringLiteral(" abc abc "));
}

TEST_F(TextFeedTest, QsoSessionSendsOneEntryAndEnds)
{
    build();
    const QList<QByteArray> qsos = lines({"cq de ab", "qrz", "tu 73"});
    m_random.seed(7);
    m_feed.startRandomEntries(qsos, false, true);
    const SessionRun result = run(); // the length never passes: the QSO ends it
    ASSERT_GE(result.sent.size(), 2);
    // An entry may contain spaces itself, so the body is compared whole and not split into words.
    const QByteArray body = result.sent.mid(1, result.sent.size() - 2);
    EXPECT_TRUE(qsos.contains(body)) << body.constData();
    EXPECT_EQ(result.sent.front(), ' ');
    EXPECT_EQ(result.sent.back(), ' ');
    // Finished is set in the same call that gives the closing gap, so that gap is still played and
    // the feed is not asked again.
    EXPECT_EQ(result.finishedAtCall, result.feedCalls);
    EXPECT_EQ(result.finishingAtCall, 0);
    EXPECT_EQ(m_feed.practiceList(), qsos); // the list survives the session
}

TEST_F(TextFeedTest, EmptyQsoEndsRightAfterTheOpeningGap)
{
    build();
    m_feed.startRandomEntries(lines({""}), false, true);
    const SessionRun result = run();
    EXPECT_EQ(result.feedCalls, 2);
    EXPECT_EQ(result.finishedAtCall, 2);
    EXPECT_EQ(result.sent, "  "); // the gap chosen with the end is still sent
}

// With nothing to draw, each of the four calls gives a gap, and the session still ends in the
// ordinary way when the length passes.
TEST_F(TextFeedTest, EmptyWordListNeverReadsOutsideIt)
{
    build();
    m_feed.startRandomEntries({}, true, false);
    const SessionRun result = run([](int call) { return call >= 4; });
    EXPECT_EQ(result.sent, "    ");
    EXPECT_EQ(result.finishingAtCall, 4);
}

// entryChosen() is true after run(), so the false at the end is the work of startSequential() and
// not the value of a fresh feed.
TEST_F(TextFeedTest, StartersSetTheWalkAndFlags)
{
    build();
    m_feed.startRandomEntries(lines({"ab"}), true, true);
    EXPECT_TRUE(m_feed.flags().randomEntry);
    EXPECT_TRUE(m_feed.flags().words);
    EXPECT_TRUE(m_feed.flags().qso);
    EXPECT_EQ(m_feed.sessionKind(), SessionKind::RandomEntries);
    run();
    EXPECT_TRUE(m_feed.entryChosen());

    // A text file leaves the words and QSO flags as they were.
    m_feed.startSequential(lines({"cd"}));
    EXPECT_FALSE(m_feed.flags().randomEntry);
    EXPECT_TRUE(m_feed.flags().words);
    EXPECT_TRUE(m_feed.flags().qso);
    EXPECT_EQ(m_feed.sessionKind(), SessionKind::TextFile);
    EXPECT_EQ(m_feed.entryIndex(), 0);
    EXPECT_EQ(m_feed.position(), 0);
    EXPECT_FALSE(m_feed.entryChosen());
}

} // namespace
