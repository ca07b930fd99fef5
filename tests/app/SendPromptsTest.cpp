#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/SendPrompts.h"
#include "app/SendingOutcome.h"
#include "util/RandomGenerator.h"

namespace {

// Every kind of prompt has its form, and a source with nothing in it gives no prompt.
TEST(SendPromptsTest, EachMaterialGivesPromptsOfItsForm)
{
    PromptSources sources;
    sources.lessonCharacters = {QStringLiteral("k"), QStringLiteral("m"), QStringLiteral("/")};
    sources.words = {"the", "", "Radio"};
    sources.qsoEntries = {"cq cq de dl2abc dl2abc pse k   ur rst 599 599 name hans hans"};
    const struct
    {
        PromptMaterial material;
        const char *form;
    } cases[] = {
        {PromptMaterial::LessonGroups, "^[KM/]{5} [KM/]{5}$"},
        {PromptMaterial::Words, "^(THE|RADIO) (THE|RADIO) (THE|RADIO)$"},
        {PromptMaterial::Callsigns, "^([A-Z0-9]{1,2}/)?[A-Z0-9]{1,3}[0-9][A-Z]{1,3}(/P|/M|/QRP)?$"},
        {PromptMaterial::QsoLine, "^CQ CQ DE DL2ABC DL2ABC PSE K UR$"},
    };
    RandomGenerator random;
    random.seed(3);
    for (const auto &c : cases) {
        for (int i = 0; i < 20; ++i) {
            const QString prompt = SendPrompts::next(c.material, sources, random);
            EXPECT_TRUE(QRegularExpression(QLatin1String(c.form)).match(prompt).hasMatch())
                << c.form << " " << prompt.toStdString();
        }
        if (c.material != PromptMaterial::Callsigns) {
            EXPECT_TRUE(SendPrompts::next(c.material, PromptSources{}, random).isEmpty()) << c.form;
        }
    }
}

DecodedCharacter decoded(const char *text, const std::vector<bool> &dahs, bool wordGap = false)
{
    DecodedCharacter c;
    c.text = QLatin1String(text);
    c.wordGapBefore = wordGap;
    c.ditNs = 60e6;
    std::int64_t t = 0;
    for (const bool dah : dahs) {
        const std::int64_t length = dah ? 180'000'000 : 60'000'000;
        c.marks.push_back({t, t + length, dah});
        t += length + 60'000'000;
    }
    return c;
}

// Against a prompt each asked character is an item, right or not, with the timing error of
// the character keyed in its place; a missed one has no answer.
TEST(SendPromptsTest, AnAttemptIsGradedCharacterByCharacter)
{
    DecodedCharacter k = decoded("k", {true, false, true});
    // The last dah a dit and a half too short: off by half of 3 dits over three marks and
    // two gaps, 10 %.
    k.marks[2].endNs -= 90'000'000;
    const std::vector<DecodedCharacter> sent{
        k, decoded("", {false, false, false, false, false, false}),
        decoded("m", {true, true}, true)};
    const SendingOutcome outcome = gradeSending(SendMode::Prompt, QStringLiteral("KS MR"), sent);
    EXPECT_EQ(outcome.sent, QStringLiteral("K* M"));
    ASSERT_EQ(outcome.items.size(), 4u);
    const struct
    {
        const char *expected;
        const char *answered;
        bool right;
        double error;
    } items[] = {{"K", "K", true, 10.0},
                 {"S", "*", false, 0.0},
                 {"M", "M", true, 0.0},
                 {"R", "", false, 0.0}};
    for (std::size_t i = 0; i < outcome.items.size(); ++i) {
        EXPECT_EQ(outcome.items[i].expected, QLatin1String(items[i].expected)) << i;
        EXPECT_EQ(outcome.items[i].answered, QLatin1String(items[i].answered)) << i;
        EXPECT_EQ(outcome.items[i].right, items[i].right) << i;
        EXPECT_NEAR(outcome.items[i].value, items[i].error, 0.05) << i;
    }
    EXPECT_EQ(outcome.grade->counts.scorePermille(), 500);
    const PracticeResult row = outcome.record(QDateTime::currentDateTimeUtc());
    EXPECT_EQ(row.kind, QStringLiteral("send prompt"));
    EXPECT_EQ(row.details.value("copyPermille").toInt(), 500);

    // Free sending: the characters as sent, only a code that is none wrong.
    const SendingOutcome free = gradeSending(SendMode::Free, QStringLiteral("ignored"), sent);
    EXPECT_FALSE(free.grade);
    ASSERT_EQ(free.items.size(), 3u);
    EXPECT_FALSE(free.items[1].right);
    EXPECT_EQ(free.record(QDateTime()).kind, QStringLiteral("send free"));
}

} // namespace
