/*
 * Exercises a table that ties settings to controls through getter and setter functions. The
 * fixture joins a temporary store, a set of plain fields standing for controls, and the binding
 * built from their table. Loading pushes stored values or defaults into the fields in table order,
 * and writing goes the other way, each entry by its own write rule. Two further checks cover the
 * integer entries' order and current values, and how a control's change reaches a watcher with the
 * right setting.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "settings/SettingKeys.h"
#include "settings/SettingsBinding.h"
#include "settings/SettingsStore.h"

namespace {

// The tests compare addresses of these constants, so an expected list must name the same object
// that the table was built from.
constexpr IntSetting kAlways{"Setup", "Always", 4};
constexpr IntSetting kIntWhenChanged{"Setup", "Int When Changed", 0};
constexpr IntSetting kAlways2{"Setup", "Always Too", 0};
constexpr StringSetting kText{"Setup", "Text", ""};
constexpr StringSetting kTextWhenChanged{"Setup", "Text When Changed", ""};

// Four controls, one per kind of binding, and the order things happen to them.
struct Controls
{
    int always = 0;
    int intWhenChanged = 0;
    QString text;
    QString textWhenChanged;
    QStringList loads;

    // The functions capture this, so the Controls object must stay where it is for as long as a
    // binding uses the table. Integer and text entries alternate, which lets the load order show
    // that the two kinds are not handled as separate groups.
    std::vector<SettingsBinding::Entry> table()
    {
        return {
            SettingBinding{&kAlways, [this] { return always; },
                           [this](int v) {
                               always = v;
                               loads << QStringLiteral("Always");
                           }},
            TextSettingBinding{&kText, [this] { return text; },
                               [this](const QString &v) {
                                   text = v;
                                   loads << QStringLiteral("Text");
                               }},
            SettingBinding{&kIntWhenChanged, [this] { return intWhenChanged; },
                           [this](int v) {
                               intWhenChanged = v;
                               loads << QStringLiteral("Int When Changed");
                           },
                           SettingWrite::WhenChanged},
            TextSettingBinding{&kTextWhenChanged, [this] { return textWhenChanged; },
                               [this](const QString &v) {
                                   textWhenChanged = v;
                                   loads << QStringLiteral("Text When Changed");
                               },
                               SettingWrite::WhenChanged},
        };
    }
};

class SettingsBindingTest : public testing::Test
{
protected:
    QTemporaryDir m_dir;
    SettingsStore m_store{m_dir.filePath(QStringLiteral("binding.conf"))};
    Controls m_controls;
    // Members are built in declaration order: the folder must exist before the store takes a path
    // in it, and the controls before their table is made.
    SettingsBinding m_binding{m_controls.table()};

    // Returns the names the binding reports through its callback, in the order it reports them.
    QStringList writeAll()
    {
        QStringList written;
        m_binding.writeAll(
            m_store, [&](const char *, const char *name) { written << QString::fromLatin1(name); });
        return written;
    }
};

TEST_F(SettingsBindingTest, LoadsInTableOrderAndWritesEachByItsRule)
{
    // Only two of the four settings are stored. The other two still appear in the load order
    // below, because their setters run with the defaults.
    m_store.write(kAlways, 7);
    m_store.write(kText, QStringLiteral("stored"));
    m_binding.load(m_store);
    EXPECT_EQ(m_controls.loads,
              QStringList({"Always", "Text", "Int When Changed", "Text When Changed"}));
    EXPECT_EQ(m_controls.always, 7);
    EXPECT_EQ(m_controls.text, QStringLiteral("stored"));

    // Unchanged: the always-written values are written again, the others stay out of the file.
    EXPECT_EQ(writeAll(), QStringList({"Always", "Text"}));
    // The fallback -1 differs from the setting's default 0, so getting -1 back proves that the
    // value is absent rather than stored as 0.
    EXPECT_EQ(m_store.ReadInteger(QStringLiteral("Setup"), QStringLiteral("Int When Changed"), -1),
              -1);
    EXPECT_EQ(m_store.ReadString(QStringLiteral("Setup"), QStringLiteral("Text When Changed"),
                                 QStringLiteral("missing")),
              QStringLiteral("missing"));

    m_controls.intWhenChanged = 2;
    m_controls.textWhenChanged = QStringLiteral("chosen");
    EXPECT_EQ(writeAll(), QStringList({"Always", "Text", "Int When Changed", "Text When Changed"}));
    EXPECT_EQ(m_store.read(kIntWhenChanged), 2);
    EXPECT_EQ(m_store.read(kTextWhenChanged), QStringLiteral("chosen"));

    // Changed back to what the file holds by default: written, since it differs from the file.
    m_controls.intWhenChanged = 0;
    // The changed text is not written again: the previous write stored "chosen", and the control
    // still holds it.
    EXPECT_EQ(writeAll(), QStringList({"Always", "Text", "Int When Changed"}));
    EXPECT_EQ(m_store.read(kIntWhenChanged), 0);
}

TEST_F(SettingsBindingTest, OrderAndValueSpeakOfTheWholeNumbers)
{
    m_controls.always = 9;
    // The text entries at the second and fourth places of the table are left out of this order.
    const std::vector<const IntSetting *> expected{&kAlways, &kIntWhenChanged};
    EXPECT_EQ(m_binding.order(), expected);
    EXPECT_EQ(m_binding.value(kAlways), 9);
    // A setting that no entry binds has no value here, not even its default.
    EXPECT_EQ(m_binding.value(Setting::Pitch), std::nullopt);
}

TEST(SettingsBindingWatch, EachWatchedControlTellsItsOwnSettingAndNoOther)
{
    // Two controls that tell their changes and one that does not.
    std::function<void()> firstChanged;
    std::function<void()> secondChanged;
    // Makes a watch function that stores the callback it is given in the slot. The slot is
    // captured by reference, so the test can later call it as if the control had changed.
    const auto watching = [](std::function<void()> &slot) {
        return [&slot](const std::function<void()> &changed) {
            slot = changed;
        };
    };
    const SettingsBinding binding(std::vector<SettingBinding>{
        SettingBinding{
            &kAlways, [] { return 1; }, {}, SettingWrite::Always, watching(firstChanged)},
        SettingBinding{&kIntWhenChanged, [] { return 2; }, {}},
        SettingBinding{
            &kAlways2, [] { return 3; }, {}, SettingWrite::Always, watching(secondChanged)},
    });
    std::vector<const IntSetting *> told;
    binding.watchChanges([&told](const IntSetting &setting) { told.push_back(&setting); });
    ASSERT_TRUE(firstChanged && secondChanged);
    EXPECT_TRUE(told.empty()) << "watching alone tells nothing";
    // Fired out of table order and with a repeat, so the result must follow the calls and not the
    // table.
    secondChanged();
    firstChanged();
    secondChanged();
    EXPECT_EQ(told, (std::vector<const IntSetting *>{&kAlways2, &kAlways, &kAlways2}));
}

} // namespace
