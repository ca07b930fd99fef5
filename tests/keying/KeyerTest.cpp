/*
 * Feeds the Keyer scripted contact changes and compares the key edges it hands to a callback. Time
 * is only the frame number passed to contactChanged and advance, so no test has to wait. Most
 * cases are rows of a table: play runs a row's script, and marks writes the expected edges in
 * short form. The remaining tests cover the rounding of element lengths, a change of speed in
 * mid-element, and time moved on in blocks of different sizes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keying/Keyer.h"

namespace {

struct Contact
{
    std::int64_t at;
    KeyContact contact;
    bool closed;
};

struct Edge
{
    std::int64_t at;
    bool down;
    // Lets whole vectors of edges be compared with EXPECT_EQ.
    bool operator==(const Edge &) const = default;
};

// GoogleTest finds this by argument type and prints an edge as its frame with v for down or ^ for
// up.
void PrintTo(const Edge &edge, std::ostream *out)
{
    *out << edge.at << (edge.down ? "v" : "^");
}

// Key down at each even entry, up at each odd one.
std::vector<Edge> marks(std::initializer_list<std::int64_t> frames)
{
    std::vector<Edge> edges;
    bool down = true;
    // For example, {0, 100, 200, 500} becomes down at 0, up at 100, down at 200 and up at 500: a
    // dit, a space and a dah.
    for (const std::int64_t frame : frames) {
        edges.push_back({frame, down});
        down = !down;
    }
    return edges;
}

// The script must be in order of time. There is no advance between its changes, so edges that fall
// due between two of them have to come out of the later calls, still in order. The final advance
// must reach past the last element, or its end is missing from the result.
std::vector<Edge> play(Keyer &keyer, const std::vector<Contact> &script, std::int64_t until)
{
    std::vector<Edge> edges;
    const auto collect = [&](std::int64_t at, bool down) {
        edges.push_back({at, down});
    };
    for (const Contact &change : script)
        keyer.contactChanged(change.contact, change.closed, change.at, collect);
    keyer.advance(until, collect);
    return edges;
}

constexpr KeyContact kDit = KeyContact::Dit;
constexpr KeyContact kDah = KeyContact::Dah;
constexpr KeyContact kStraight = KeyContact::Straight;

// 12 wpm at 1000 frames/s: a dit of exactly 100 frames, so the table reads in dits.
KeyerSettings settingsFor(KeyerMode mode, int weighting = 50)
{
    return KeyerSettings{mode, 12, weighting, 1000};
}

struct ScriptCase
{
    std::string name;
    KeyerMode mode;
    int weighting;
    // Changes at the same frame are handed over in the order listed here, as when a squeeze is let
    // go.
    std::vector<Contact> script;
    std::vector<Edge> expected;
};

// Both paddles held from a dit on, the dah closed during the dit's space and let go first.
const std::vector<Contact> kUltimaticScript{
    {0, kDit, true}, {150, kDah, true}, {950, kDah, false}, {1050, kDit, false}};

// At weighting 50 a dit is 100 frames, a dah 300 and a space 100. The two squeeze-released rows
// share one script and differ only in mode: both paddles open at 250, during the dah from 200 to
// 500. Mode A stops after that dah, while mode B adds one more dit, from 600 to 700. At weighting
// 75 the dit's mark grows to 150 and the space shrinks to 50, so the next dit still starts at 200.
const std::vector<ScriptCase> kScripts{
    {"SingleDit", KeyerMode::IambicB, 50, {{0, kDit, true}, {50, kDit, false}}, marks({0, 100})},
    {"SingleDah", KeyerMode::IambicA, 50, {{7, kDah, true}, {20, kDah, false}}, marks({7, 307})},
    {"HeldDitRepeats",
     KeyerMode::IambicB,
     50,
     {{0, kDit, true}, {450, kDit, false}},
     marks({0, 100, 200, 300, 400, 500})},
    // Let go at the very frame the second dit's space ends: no third dit.
    {"ReleaseAtElementEnd",
     KeyerMode::IambicA,
     50,
     {{0, kDit, true}, {400, kDit, false}},
     marks({0, 100, 200, 300})},
    {"SqueezeReleasedInA",
     KeyerMode::IambicA,
     50,
     {{0, kDit, true}, {50, kDah, true}, {250, kDit, false}, {250, kDah, false}},
     marks({0, 100, 200, 500})},
    {"SqueezeReleasedInB",
     KeyerMode::IambicB,
     50,
     {{0, kDit, true}, {50, kDah, true}, {250, kDit, false}, {250, kDah, false}},
     marks({0, 100, 200, 500, 600, 700})},
    {"SqueezeHeldAlternates",
     KeyerMode::IambicA,
     50,
     {{0, kDah, true}, {10, kDit, true}, {1150, kDah, false}, {1150, kDit, false}},
     marks({0, 300, 400, 500, 600, 900, 1000, 1100})},
    {"DahMemory",
     KeyerMode::IambicA,
     50,
     {{0, kDit, true}, {30, kDit, false}, {40, kDah, true}, {60, kDah, false}},
     marks({0, 100, 200, 500})},
    {"DitMemoryInTheSpace",
     KeyerMode::IambicB,
     50,
     {{0, kDah, true}, {50, kDah, false}, {320, kDit, true}, {330, kDit, false}},
     marks({0, 300, 400, 500})},
    {"SameMemoryNotKept",
     KeyerMode::IambicB,
     50,
     {{0, kDit, true}, {30, kDit, false}, {60, kDit, true}, {70, kDit, false}},
     marks({0, 100})},
    {"BugDitsAutomatic",
     KeyerMode::Bug,
     50,
     {{0, kDit, true}, {350, kDit, false}, {600, kDah, true}, {937, kDah, false}},
     marks({0, 100, 200, 300, 600, 937})},
    // The dah contact and the automatic dit key the output together, as the contacts of a
    // bug do.
    {"BugDahOverDit",
     KeyerMode::Bug,
     50,
     {{0, kDah, true}, {40, kDit, true}, {60, kDit, false}, {120, kDah, false}},
     marks({0, 140})},
    {"UltimaticLastClosedWins", KeyerMode::Ultimatic, 50, kUltimaticScript,
     marks({0, 100, 200, 500, 600, 900, 1000, 1100})},
    {"SameScriptIambicB", KeyerMode::IambicB, 50, kUltimaticScript,
     marks({0, 100, 200, 500, 600, 700, 800, 1100, 1200, 1300})},
    {"StraightPassesTiming",
     KeyerMode::Straight,
     50,
     {{13, kDit, true}, {177, kDit, false}, {190, kDah, true}, {411, kDah, false}},
     marks({13, 177, 190, 411})},
    {"StraightContactInIambic",
     KeyerMode::IambicB,
     50,
     {{5, kStraight, true}, {42, kStraight, false}},
     marks({5, 42})},
    // The straight key held across a dit: one mark, no edge where they overlap.
    {"StraightOverDit",
     KeyerMode::IambicB,
     50,
     {{0, kDit, true}, {10, kDit, false}, {50, kStraight, true}, {180, kStraight, false}},
     marks({0, 180})},
    {"HeavyWeighting",
     KeyerMode::IambicB,
     75,
     {{0, kDit, true}, {250, kDit, false}},
     marks({0, 150, 200, 350})},
    {"LightWeightingDah",
     KeyerMode::IambicB,
     25,
     {{0, kDah, true}, {10, kDah, false}},
     marks({0, 250})},
};

// Without this GoogleTest would print a failing case as raw bytes.
void PrintTo(const ScriptCase &c, std::ostream *out)
{
    *out << c.name;
}

class KeyerScript : public testing::TestWithParam<ScriptCase>
{
};

} // namespace

TEST_P(KeyerScript, KeysEachElementAtItsFrame)
{
    const ScriptCase &c = GetParam();
    Keyer keyer(settingsFor(c.mode, c.weighting));
    // The table's last edge is at 1300, so by frame 5000 a surplus element would have shown up and
    // the keyer has had time to come to rest.
    EXPECT_EQ(play(keyer, c.script, 5000), c.expected);
    EXPECT_TRUE(keyer.isIdle());
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, KeyerScript, testing::ValuesIn(kScripts),
                         [](const auto &info) { return info.param.name; });

TEST(KeyerTimingTest, DitRoundedOnceAndPeriodsKept)
{
    struct Row
    {
        int wpm, weighting;
        // At 13 wpm 52920 / 13 is 4070.77, so the dit is 4071 and the dah 3 * 4071 = 12213;
        // rounded by itself it would be 12212. At 20 wpm and 30 % the dit's mark is 30 % of two
        // dits, 1587.6, rounded to 1588. The space is the rest, 5292 - 1588 = 3704, and the dah's
        // mark is 10584 - 3704 = 6880.
        std::int64_t dit, ditMark, dahMark, space;
    };
    // 44100 frames/s: 52920 / wpm frames a dit.
    const Row rows[] = {
        {20, 50, 2646, 2646, 7938, 2646},   {13, 50, 4071, 4071, 12213, 4071},
        {60, 50, 882, 882, 2646, 882},      {5, 50, 10584, 10584, 31752, 10584},
        {20, 30, 2646, 1588, 6880, 3704},   {200, 50, 882, 882, 2646, 882}, // clamped to 60
        {1, 99, 10584, 15876, 37044, 5292}, // clamped to 5 wpm, 75 %
    };
    for (const Row &row : rows) {
        const KeyerTiming t = KeyerTiming::of({KeyerMode::IambicB, row.wpm, row.weighting, 44100});
        SCOPED_TRACE(testing::Message() << row.wpm << " wpm " << row.weighting << " %");
        EXPECT_EQ(t.dit, row.dit);
        EXPECT_EQ(t.ditMark, row.ditMark);
        EXPECT_EQ(t.dahMark, row.dahMark);
        EXPECT_EQ(t.space, row.space);
        // Weighting only moves frames between mark and space: a dit with its space stays two dits
        // long and a dah with its space four, so the speed holds.
        EXPECT_EQ(t.ditMark + t.space, 2 * t.dit);
        EXPECT_EQ(t.dahMark + t.space, 4 * t.dit);
    }
}

TEST(KeyerTest, NewSpeedFromTheNextElement)
{
    Keyer keyer(settingsFor(KeyerMode::IambicA));
    std::vector<Edge> edges;
    const auto collect = [&](std::int64_t at, bool down) {
        edges.push_back({at, down});
    };
    keyer.contactChanged(kDit, true, 0, collect);
    // Stops halfway through the first dit, so that the new settings arrive in mid-element. That
    // dit and its space keep their 100 frames each.
    keyer.advance(50, collect);
    // 24 wpm: 50-frame dits, from the dit that starts at 200.
    keyer.setSettings(KeyerSettings{KeyerMode::IambicA, 24, 50, 1000}, collect);
    // Falls within the dit from 300 to 350, which is finished in full, and none follows it.
    keyer.contactChanged(kDit, false, 330, collect);
    keyer.advance(2000, collect);
    EXPECT_EQ(edges, marks({0, 100, 200, 250, 300, 350}));
}

TEST(KeyerTest, BlocksOfAnySizeGiveTheSameEdges)
{
    // The sound thread moves the keyer on block by block; where the blocks end must not matter.
    const std::vector<Contact> script{
        {3, kDah, true}, {47, kDit, true}, {800, kDah, false}, {1300, kDit, false}};
    Keyer whole(settingsFor(KeyerMode::IambicB));
    const std::vector<Edge> expected = play(whole, script, 4000);
    for (const std::int64_t block : {1, 7, 100, 128}) {
        Keyer keyer(settingsFor(KeyerMode::IambicB));
        std::vector<Edge> edges;
        const auto collect = [&](std::int64_t at, bool down) {
            edges.push_back({at, down});
        };
        std::size_t next = 0;
        // Blocks of 7 and 128 run past 4000, to 4004 and 4096; that adds no edges, as the last
        // paddle opens at 1300.
        for (std::int64_t start = 0; start < 4000; start += block) {
            // A change is handed over before the advance that would pass its frame. One exactly at
            // the block's end waits for the next block.
            while (next < script.size() && script[next].at < start + block) {
                keyer.contactChanged(script[next].contact, script[next].closed, script[next].at,
                                     collect);
                ++next;
            }
            keyer.advance(start + block, collect);
        }
        EXPECT_EQ(edges, expected) << "blocks of " << block;
    }
}
