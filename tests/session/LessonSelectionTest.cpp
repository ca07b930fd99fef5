/*
 * Checks how LessonSelection picks the characters of random groups and keeps the lesson in step
 * with the store and the windows. A lesson size and the stored masks give the active set;
 * startRandomGroups draws a group length, and nextGroupCharacter then returns set positions, with
 * 0 as the gap between groups, and draws the speed and pitch dither for each. All draws come from
 * one seeded generator. Some tests measure shares over many draws, others replay the same seed by
 * hand to fix the exact order of the draws.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>

#include "LessonSetFixture.h"
#include "signal/SignalConditions.h"
#include "signal/SignalControls.h"
#include "util/RandomGenerator.h"

namespace {

class LessonSelectionTest : public LessonSetFixture
{
protected:
    // Created at the first use, so that a test can still change the store or the list beforehand;
    // "Favour Recent", for one, is read from the store in the constructor.
    LessonSelection &selection()
    {
        if (!m_selection)
            m_selection = std::make_unique<LessonSelection>(m_list, m_store, m_random);
        return *m_selection;
    }

    // A lesson of the first `characters` positions, all enabled.
    LessonSelection &lessonOf(int characters, bool favourRecent)
    {
        LessonSelection &s = selection();
        s.setLessonSize(characters);
        s.setFavourRecent(favourRecent);
        // With no masks stored every position is on. This has to come before the build, which
        // reads the masks.
        m_store.EraseSection("Setup");
        s.buildActiveLessonSet();
        return s;
    }

    // Share of every set position among `draws` character draws (word gaps left out).
    std::vector<double> characterShares(LessonSelection &s, int draws)
    {
        std::vector<int> counts(s.activeLessonSet().size(), 0);
        int drawn = 0;
        // Only characters count, so the loop would never end for a set that holds just the word
        // gap.
        while (drawn < draws) {
            const int p = s.nextGroupCharacter(m_controls);
            EXPECT_GE(p, 0);
            EXPECT_LT(p, s.activeLessonSet().size());
            if (p == 0)
                continue;
            // Counted by set position. Entry 0 stays zero and the other shares add up to one.
            ++counts[p];
            ++drawn;
        }
        std::vector<double> shares;
        for (const int c : counts)
            shares.push_back(static_cast<double>(c) / draws);
        return shares;
    }

    SignalControls m_controls;
    RandomGenerator m_random;
    // The selection works on m_random itself, as reseeding it later shows, so it is declared last
    // and destroyed first.
    std::unique_ptr<LessonSelection> m_selection;
};

// 400000 draws put the standard error of any share below 0.0008; 0.005 is over six times that
// and still far below the gap to any other law (uniform would give 0.25 for every position).
constexpr int kDraws = 400000;
constexpr double kTolerance = 0.005;

TEST_F(LessonSelectionTest, CharacterDrawLaws)
{
    struct Case
    {
        int lessonSize;
        bool favourRecent;
        std::vector<double> shares; // by set position 1..S-1
    };
    // With "Favour Recent", r is drawn from 1 to 4 and then one of the top r positions. The newest
    // character is in reach for every r: (1 + 1/2 + 1/3 + 1/4) / 4 = 25/48. The oldest needs r = 4
    // and then one chance in four: 1/16 = 3/48.
    const Case cases[] = {
        {4, true, {3.0 / 48, 7.0 / 48, 13.0 / 48, 25.0 / 48}},
        {4, false, {0.25, 0.25, 0.25, 0.25}},
        {2, false, {0.5, 0.5}},
        {2, true, {1.0 / 4, 3.0 / 4}},
        {1, true, {1.0}},
        {1, false, {1.0}},
    };
    // A fixed seed makes the measured shares the same in every run.
    m_random.seed(20240611u);
    for (const Case &k : cases) {
        LessonSelection &s = lessonOf(k.lessonSize, k.favourRecent);
        s.startRandomGroups();
        const std::vector<double> shares = characterShares(s, kDraws);
        ASSERT_EQ(shares.size(), k.shares.size() + 1);
        for (std::size_t i = 0; i < k.shares.size(); ++i)
            EXPECT_NEAR(shares[i + 1], k.shares[i], kTolerance)
                << "lesson " << k.lessonSize << " favour " << k.favourRecent << " position "
                << i + 1;
    }
}

TEST_F(LessonSelectionTest, GroupsOfOneToEightSeparatedBySingleWordGaps)
{
    m_random.seed(7u);
    LessonSelection &s = lessonOf(5, false);
    std::array<int, 9> lengths{};
    for (int session = 0; session < 50; ++session) {
        s.startRandomGroups();
        // The length of the first group is already drawn by startRandomGroups.
        const int first = s.groupCounter();
        EXPECT_GE(first, 1);
        EXPECT_LE(first, 8);
        // The first group is not preceded by a word gap.
        EXPECT_NE(s.nextGroupCharacter(m_controls), 0);
        // The call above has already taken the first character of this group.
        int run = 1;
        int previous = -1;
        for (int i = 0; i < 4000; ++i) {
            const int p = s.nextGroupCharacter(m_controls);
            if (p == 0) {
                EXPECT_NE(previous, 0) << "two word gaps in a row";
                ASSERT_GE(run, 1);
                ASSERT_LE(run, 8);
                // A gap closes the group, so its length is recorded here. The group still open
                // when the session's loop ends is not counted.
                ++lengths[run];
                run = 0;
            } else {
                ++run;
            }
            previous = p;
        }
    }
    // A group and its gap take 5.5 draws on average, so 200000 draws give about 36000 groups. The
    // standard error of a share is then near 0.002, well inside the 0.01 allowed.
    const int total = std::accumulate(lengths.begin(), lengths.end(), 0);
    for (int len = 1; len <= 8; ++len)
        EXPECT_NEAR(static_cast<double>(lengths[len]) / total, 1.0 / 8, 0.01) << len;
}

TEST_F(LessonSelectionTest, SetWithOnlyTheWordGapIsNeverDrawnFrom)
{
    m_random.seed(3u);
    LessonSelection &s = selection();
    s.setLessonSize(6);
    // Both masks clear switch off every character and leave position 0 alone in the set.
    writeMasks(0, 0);
    s.buildActiveLessonSet();
    ASSERT_EQ(s.activeLessonSet().size(), 1);
    EXPECT_FALSE(s.activeLessonSet().hasCharacters()); // the session start refuses it
    s.startRandomGroups();
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(s.nextGroupCharacter(m_controls), 0);
}

// Each part runs the call under a seed, then sets the same seed again and repeats the expected
// draws by hand. An extra, missing or swapped draw makes the values differ. Every expectation
// takes at most one draw, so the order of the statements is the order of the draws.
TEST_F(LessonSelectionTest, DrawsConsumeTheGeneratorInTheirOrder)
{
    m_controls.speed = loadSpeedState(2, 0); // 25 wpm, full: speed dither offered
    m_controls.speedStep = true;
    m_controls.speedDitherSize = 1;
    m_controls.pitchDither = true;
    LessonSelection &s = lessonOf(5, true);

    // A complete group: new group length, then speed and pitch.
    m_random.seed(99u);
    // A counter of zero means that the group is complete, so the next call returns the gap.
    s.setGroupCounter(0);
    const int position = s.nextGroupCharacter(m_controls);
    const int counter = s.groupCounter();
    const DitherValues drawn = s.dither();
    m_random.seed(99u);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(counter, m_random.below(8) + 1);
    // below(11) gives 0 to 10, so the reduction also lies between 0 and 10 wpm.
    EXPECT_EQ(drawn.speedReduction, 10 - m_random.below(11));
    EXPECT_EQ(drawn.pitchDraw, m_random.below(50));

    // A character with "Favour Recent": r, the draw within the top r, then the dither.
    m_random.seed(1234u);
    s.setGroupCounter(3);
    const int character = s.nextGroupCharacter(m_controls);
    const DitherValues afterCharacter = s.dither();
    m_random.seed(1234u);
    const int r = m_random.below(5) + 1; // S = 6
    // Positions 1 to 5 are characters. With r = 2 the draw gives 5 or 4, and with r = 1 only the
    // newest one, 5.
    EXPECT_EQ(character, 5 - m_random.below(r));
    EXPECT_EQ(afterCharacter.speedReduction, 10 - m_random.below(11));
    EXPECT_EQ(afterCharacter.pitchDraw, m_random.below(50));
    // One character taken from the group lowers the counter from 3 to 2.
    EXPECT_EQ(s.groupCounter(), 2);

    // Boxes that ask for nothing consume nothing.
    m_controls.speedStep = false;
    m_controls.pitchDither = false;
    m_random.seed(5u);
    s.drawDither(m_controls);
    EXPECT_EQ(s.dither().speedReduction, 0);
    // 25 is the neutral pitch draw, the value that stands when no dither is asked for.
    EXPECT_EQ(s.dither().pitchDraw, 25);
    const int next = m_random.below(1000000);
    m_random.seed(5u);
    // The number after drawDither equals the first one of a freshly seeded generator, so nothing
    // was drawn in between.
    EXPECT_EQ(next, m_random.below(1000000));
}

TEST_F(LessonSelectionTest, DitherRanges)
{
    struct Case
    {
        const char *what;
        int speedIndex, delayIndex;
        bool speedStep;
        int ditherSize;
        bool pitchDither;
        int minReduction, maxReduction, minDraw, maxDraw;
    };
    // ditherSize 1 allows a reduction of up to 10 wpm and 0 up to 5, but no character drops below
    // 15 wpm: at 20 wpm only 5 are left. Where the speed dither is not offered or not checked the
    // reduction stays 0, while the pitch draw follows its own box.
    const Case cases[] = {
        {"20 wpm, size 10", 1, 0, true, 1, false, 0, 5, 25, 25},
        {"25 wpm, size 10", 2, 0, true, 1, false, 0, 10, 25, 25},
        {"80 wpm, size 10", 13, 0, true, 1, true, 0, 10, 0, 49},
        {"25 wpm, size 5", 2, 0, true, 0, false, 0, 5, 25, 25},
        {"15 wpm: not offered", 0, 0, true, 1, true, 0, 0, 0, 49},
        {"effective 1/2: not offered", 2, 4, true, 1, false, 0, 0, 25, 25},
        {"offered but unchecked", 2, 0, false, 1, true, 0, 0, 0, 49},
    };
    m_random.seed(42u);
    LessonSelection &s = lessonOf(3, false);
    for (const Case &k : cases) {
        m_controls.speed = loadSpeedState(k.speedIndex, k.delayIndex);
        m_controls.speedStep = k.speedStep;
        m_controls.speedDitherSize = k.ditherSize;
        m_controls.pitchDither = k.pitchDither;
        // The starting values lie outside every possible range, so the first draw replaces them.
        int minR = 100, maxR = -100, minD = 100, maxD = -100;
        // The widest range has 50 values, so 5000 draws are practically certain to reach both of
        // its ends.
        for (int i = 0; i < 5000; ++i) {
            s.drawDither(m_controls);
            minR = std::min(minR, s.dither().speedReduction);
            maxR = std::max(maxR, s.dither().speedReduction);
            minD = std::min(minD, s.dither().pitchDraw);
            maxD = std::max(maxD, s.dither().pitchDraw);
        }
        EXPECT_EQ(minR, k.minReduction) << k.what;
        EXPECT_EQ(maxR, k.maxReduction) << k.what;
        EXPECT_EQ(minD, k.minDraw) << k.what;
        EXPECT_EQ(maxD, k.maxDraw) << k.what;
    }
    // The slowest character sent with the largest reduction is 15 wpm.
    m_controls.speed = loadSpeedState(2, 0);
    m_controls.speedStep = true;
    int slowest = 100;
    for (int i = 0; i < 2000; ++i) {
        s.drawDither(m_controls);
        slowest = std::min(slowest, characterSpeed(m_controls, s.dither()));
    }
    EXPECT_EQ(slowest, 15);
}

TEST_F(LessonSelectionTest, PitchWithAndWithoutDither)
{
    m_random.seed(650u);
    LessonSelection &s = lessonOf(3, false);
    m_controls.pitch = 650;
    std::map<int, int> pitches;
    m_controls.pitchDither = true;
    for (int i = 0; i < 5000; ++i) {
        s.nextGroupCharacter(m_controls);
        ++pitches[characterPitch(m_controls, s.dither())];
    }
    // Fifty values cannot lie evenly around 650: the pitch goes from 24 Hz below it to 25 above.
    EXPECT_EQ(pitches.size(), 50u);
    EXPECT_EQ(pitches.begin()->first, 626);
    EXPECT_EQ(pitches.rbegin()->first, 675);

    m_controls.pitchDither = false;
    for (int i = 0; i < 200; ++i) {
        s.nextGroupCharacter(m_controls);
        EXPECT_EQ(characterPitch(m_controls, s.dither()), 650);
    }
    // Brings back the values that leave speed and pitch as they are set.
    s.resetDither();
    EXPECT_EQ(s.dither().pitchDraw, 25);
    EXPECT_EQ(s.dither().speedReduction, 0);
}

TEST_F(LessonSelectionTest, LessonSizeChangeRewritesTheMasks)
{
    struct Case
    {
        int n;
        std::int32_t session1, session2;
    };
    const Case cases[] = {{40, -1, 255}, {10, 1023, 0}, {33, -1, 1}};
    LessonSelection &s = selection();
    // Before the window is shown a size change writes the masks but does not rebuild the set,
    // which is checked below.
    s.setWindowShown();
    for (const Case &k : cases) {
        writeMasks(0b100, 0b1); // the learner switched characters off
        s.changeLessonSize(k.n);
        // The default 12345 matches no expected mask, so a key that was not written fails the
        // test.
        EXPECT_EQ(m_store.ReadInteger("Setup", "Session1", 12345), k.session1) << k.n;
        EXPECT_EQ(m_store.ReadInteger("Setup", "Session2", 12345), k.session2) << k.n;
        EXPECT_EQ(s.lessonSize(), k.n);
        // The extra element is the word gap.
        EXPECT_EQ(s.activeLessonSet().size(), k.n + 1) << k.n;
    }
}

TEST_F(LessonSelectionTest, RaisingTheLessonSizeSwitchesEveryPositionOnAgain)
{
    LessonSelection &s = selection();
    s.setWindowShown();
    s.setLessonSize(10);
    writeMasks(1023 & ~(1 << 4), 0); // position 5 switched off
    s.buildActiveLessonSet();
    // Nine of the ten characters are left, and the word gap makes ten again.
    EXPECT_EQ(s.activeLessonSet().size(), 10);
    // The new size rewrites both masks in full, so position 5, switched off above, comes back
    // together with position 11.
    s.changeLessonSize(11);
    EXPECT_EQ(positions(s.activeLessonSet()),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(LessonSelectionTest, LessonChangeTellsTheWindowsOnlyOnceShown)
{
    std::vector<std::string> events;
    LessonSelection &s = selection();
    // Both listeners also record the size of the active set at the moment of the call, which shows
    // whether it was rebuilt before or after them.
    s.setListeners({[&](int size) {
                        events.push_back("boxes " + std::to_string(size) + " set "
                                         + std::to_string(s.activeLessonSet().size()));
                    },
                    [&](bool visible) {
                        events.push_back(std::string("commands ") + (visible ? "shown" : "hidden")
                                         + " set " + std::to_string(s.activeLessonSet().size()));
                    }});
    s.setLessonSize(3);
    s.lessonChanged();
    s.changeLessonSize(4);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s.activeLessonSet().exists()); // nothing rebuilt before the first showing
    // The masks are written even so.
    EXPECT_EQ(m_store.ReadInteger("Setup", "Session1", 0), 15);

    s.setWindowShown();
    s.lessonChanged();
    s.changeLessonSize(40);
    s.changeLessonSize(39);
    // Each change tells the boxes first, while the set is still the old one, and the commands
    // after the rebuild. Going to 40 gives "boxes 40 set 5", then "set 41". A lesson of 40 shows
    // the commands and one of 39 hides them.
    const std::vector<std::string> expected
        = {"boxes 4 set 0",         "commands hidden set 5", "boxes 40 set 5",
           "commands shown set 41", "boxes 39 set 41",       "commands hidden set 40"};
    EXPECT_EQ(events, expected);
}

TEST_F(LessonSelectionTest, UserCharactersExtendTheLesson)
{
    m_store.WriteString("MorseLetter1", "Content", ".-.-.");
    m_store.WriteString("MorseLetter1", "Display", "<ar>");
    m_store.WriteString("MorseLetter2", "Content", "...-.-");
    m_store.WriteString("MorseLetter2", "Display", "<sk>");
    // The fixture's list was built without these two entries, so it has to be built again before
    // the lesson can grow to 42.
    m_list.buildCharacterList(false, m_store);
    ASSERT_EQ(m_list.maxLessonSize(), 42);
    LessonSelection &s = selection();
    s.setWindowShown();
    s.changeLessonSize(42);
    EXPECT_TRUE(s.practiceCommandsVisible());
    ASSERT_EQ(s.activeLessonSet().size(), 43);
    // The user's characters come after the 40 built-in ones, in the order of their numbers.
    EXPECT_EQ(s.activeLessonSet().at(42).display, "<sk>");
    // 42 positions leave ten bits for the second mask: 1023.
    EXPECT_EQ(m_store.ReadInteger("Setup", "Session2", 0), 1023);
}

TEST_F(LessonSelectionTest, FavourRecentComesFromTheStoreAtStart)
{
    m_store.write(Setting::FavourRecent, 1);
    // The setting is read once, in the constructor, so each value needs a selection of its own.
    LessonSelection favouring(m_list, m_store, m_random);
    EXPECT_TRUE(favouring.favourRecent());
    m_store.write(Setting::FavourRecent, 0);
    LessonSelection plain(m_list, m_store, m_random);
    EXPECT_FALSE(plain.favourRecent());
}

} // namespace

TEST_F(LessonSelectionTest, WithFavourWeakOffTheDrawsAreExactlyTheUsualOnes)
{
    m_controls.speed = loadSpeedState(2, 0);
    m_controls.speedStep = true;
    m_controls.pitchDither = true;
    // Weights that would change every draw, were they used.
    const auto skewed = [](const ActiveLessonSet &set) {
        std::vector<int> weights(static_cast<std::size_t>(set.size()), 1);
        weights.back() = 100000;
        return weights;
    };
    // Records every position with its dither, then one more number from the generator. Two runs
    // are equal only if they also drew equally often.
    const auto draws = [this](LessonSelection &s) {
        std::vector<int> seen;
        s.startRandomGroups();
        for (int i = 0; i < 5000; ++i) {
            seen.push_back(s.nextGroupCharacter(m_controls));
            seen.push_back(s.dither().speedReduction);
            seen.push_back(s.dither().pitchDraw);
        }
        seen.push_back(m_random.below(1000000)); // the generator is left where it was
        return seen;
    };
    for (const bool favourRecent : {false, true}) {
        SCOPED_TRACE(favourRecent ? "favour recent" : "uniform");
        LessonSelection plain(m_list, m_store, m_random);
        plain.setLessonSize(6);
        plain.setFavourRecent(favourRecent);
        m_store.EraseSection("Setup");
        plain.buildActiveLessonSet();
        m_random.seed(777u);
        // The reference run never has a weight source, and the runs below must repeat it number
        // for number.
        const std::vector<int> usual = draws(plain);

        // The option off with a source of weights, and on with weights that do not fit the
        // set: both draw as usual.
        for (const bool on : {false, true}) {
            LessonSelection weighted(m_list, m_store, m_random);
            weighted.setLessonSize(6);
            weighted.setFavourRecent(favourRecent);
            weighted.setFavourWeak(on);
            // With the option on, the source returns three weights for a set of seven, which are
            // turned down. Both choices are wrapped in std::function because two different lambdas
            // have no common type for the conditional.
            weighted.setWeightSource(on ? std::function([](const ActiveLessonSet &) {
                return std::vector<int>{0, 5, 5};
            })
                                        : std::function(skewed));
            weighted.buildActiveLessonSet();
            // An empty list of weights means that the usual draw is used.
            EXPECT_TRUE(weighted.characterWeights().empty());
            m_random.seed(777u);
            EXPECT_EQ(draws(weighted), usual);
        }
    }
}

TEST_F(LessonSelectionTest, FavourWeakDrawsByTheWeightsWithOneDrawPerCharacter)
{
    LessonSelection &s = lessonOf(3, true); // the weights take precedence over "Favour Recent"
    s.setFavourWeak(true);
    s.setWeightSource([](const ActiveLessonSet &set) {
        EXPECT_EQ(set.size(), 4);
        return std::vector<int>{0, 200, 700, 1200};
    });
    // Built again now that the option and the source are in place, so that the weights are asked
    // for with this set.
    s.buildActiveLessonSet();
    ASSERT_EQ(s.characterWeights(), (std::vector<int>{0, 200, 700, 1200}));
    m_random.seed(31337u);
    s.startRandomGroups();
    const std::vector<double> shares = characterShares(s, kDraws);
    // The weights add up to 2100 and the gap has weight 0, so position 1 should get 200 of 2100
    // draws, about 0.095.
    EXPECT_NEAR(shares[1], 200.0 / 2100, kTolerance);
    EXPECT_NEAR(shares[2], 700.0 / 2100, kTolerance);
    EXPECT_NEAR(shares[3], 1200.0 / 2100, kTolerance);

    // One draw of the generator over the summed weights picks the character.
    m_random.seed(5u);
    // With characters left in the group, the call's first draw is for the character and not for a
    // new group length.
    s.setGroupCounter(3);
    const int position = s.nextGroupCharacter(m_controls);
    m_random.seed(5u);
    const int x = m_random.below(2100);
    // The weights are laid end to end: 0 to 199 is position 1, 200 to 899 position 2, and 900 to
    // 2099 position 3.
    EXPECT_EQ(position, x < 200 ? 1 : x < 900 ? 2 : 3);
}
