/*
 * Drives the configuration dialog through its own widgets and checks what it takes from a settings
 * file and what OK puts back. The store lives in a temporary folder per test; open() builds the
 * dialog on first use, loads it for a lesson size and shows it, then the test clicks or sets
 * children found by object name, and clickOk() writes the values and hides it. The dialog object
 * outlives OK, so a later open() shows the same widgets with newly read values, and pointers to
 * them stay good until m_form is reset. Settings must be in the store before open(), and the
 * session length even before the dialog is built.
 */
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/widgets/TConfigureForm.h"
#include "morse/CharacterList.h"
#include "morse/widgets/TDefineMorseForm.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/RadioGroup.h"

namespace {

// The dialog is not built in SetUp(), so that a test can first write the settings it should start
// from. The tests count boxes from 1, as the object names do, while tags, captions and mask bits
// count from 0: CheckBox1 is tag 0 and bit 0.
class ConfigureFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown() still runs, which is why that
        // one checks for a missing dialog.
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("setup.ini")));
    }

    /// Drops the dialog and starts again from an empty store.
    void freshStore()
    {
        // The dialog works on this store, so it has to go first. The store in turn goes before its
        // file is removed, so that nothing it still holds can be written out after the removal.
        m_form.reset();
        m_store.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("setup.ini")));
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("setup.ini")));
    }

    // Also runs after a failed ASSERT has left a test halfway. storeAndClose() is called directly,
    // as a click would depend on the state in which the test left the widgets.
    void TearDown() override
    {
        // Close through OK so a failed check never leaves a dialog behind.
        if (m_form && m_form->isVisible())
            m_form->storeAndClose();
        m_form.reset();
    }

    // Builds the dialog on demand. After m_form.reset() the next call makes a new one, which reads
    // the store from scratch.
    TConfigureForm &form()
    {
        if (!m_form)
            m_form = std::make_unique<TConfigureForm>(*m_store);
        return *m_form;
    }

    /// Opens the dialog the way the main window does, without blocking.
    TConfigureForm &open(int lessonSize, int maxLessonSize = 40)
    {
        // Loading comes before showing, so that the boxes, tabs and values are already right for
        // this lesson when the dialog appears.
        form().prepareForOpening(lessonSize, maxLessonSize);
        form().show();
        return form();
    }

    void clickOk() { QTest::mouseClick(child<QPushButton>("OkayButton"), Qt::LeftButton); }

    /// Clicks a check box or radio button on its indicator: such a button only takes clicks
    /// on its indicator and text, not on the rest of a wide cell.
    static void clickBox(QAbstractButton *button)
    {
        // A fatal check in a helper leaves only the helper: the click is dropped and the test goes
        // on with the failure recorded.
        ASSERT_NE(button, nullptr);
        // A box on a tab that is not in front is not visible, so showPage() has to come before a
        // click on the second or third page.
        ASSERT_TRUE(button->isVisible()) << qPrintable(button->objectName());
        // Eight pixels from the left at mid height, or the middle of a button narrower than 16
        // pixels: a width of 10 gives x = 5.
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(qMin(8, button->width() / 2), button->height() / 2));
    }

    void showPage(int index)
    {
        child<QTabWidget>("PageControl")->setCurrentIndex(index);
        // Lets the new page be shown and laid out, so that the click positions computed next use
        // its final sizes.
        QCoreApplication::processEvents();
    }

    // Finds a descendant by type and object name. The check is not fatal because ASSERT macros
    // need a void function, so a wrong name is reported and null is still returned.
    template <typename T> T *child(const char *name)
    {
        T *w = form().findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QCheckBox *characterBox(int number)
    {
        // The temporary byte array lives until the end of the full expression, so the pointer into
        // it holds for the whole call to child().
        return child<QCheckBox>(QStringLiteral("CheckBox%1").arg(number).toLatin1().constData());
    }

    // Box 1 is A and box 26 is Z; box n stands for bit n - 1 of the word filter.
    QCheckBox *letterBox(int number)
    {
        return child<QCheckBox>(QStringLiteral("RzCheckBox%1").arg(number).toLatin1().constData());
    }

    // Reads through the setting, so a key absent from the file gives the default. Tests that must
    // tell the two apart look for the key itself.
    int stored(const IntSetting &s) const { return m_store->read(s); }

    QTemporaryDir m_dir;
    // Members are destroyed in reverse order: dialog, then store, then the folder with the file in
    // it.
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<TConfigureForm> m_form;
};

/// What a control shows, in the form it is stored: item index, spinner value or check-box
/// state (0 unchecked, 1 checked, 2 grayed).
int shownValue(QWidget *w)
{
    if (auto *group = qobject_cast<RadioGroup *>(w))
        return group->itemIndex();
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        return spin->value();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentIndex();
    if (auto *box = qobject_cast<QCheckBox *>(w)) {
        // The stored numbers are not Qt's own: Qt counts partially checked as 1 and checked as 2,
        // so a plain cast would swap them.
        switch (box->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        case Qt::Unchecked:
            return 0;
        }
    }
    // Reached by a widget of no known kind. The value returned is one that no table here expects,
    // so the comparison fails as well.
    ADD_FAILURE() << "no value for " << qPrintable(w->objectName());
    return -99;
}

// The store is empty, so every value seen here is a default. The lesson of two characters leaves
// boxes 1 and 2 as the only ones on show.
TEST_F(ConfigureFormTest, FirstOpeningShowsTheDefaults)
{
    open(2);
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Configure Codes"));
    EXPECT_EQ(child<QTabWidget>("PageControl")->currentIndex(), 0);
    EXPECT_EQ(child<QTabWidget>("PageControl")->tabText(0), QStringLiteral("General Setup"));

    const struct
    {
        const char *control;
        int value;
    } defaults[] = {
        {"CallbackCheckBox", 0},         {"ComPortRadioGroup", 0},
        {"StartingPauseSpinEdit", 1},    {"MFJOrderCheckBox", 0},
        {"SpeedDitherSize", 0},          {"StraightKeyFistRadioGroup", 0},
        {"RecentAdditionsCheckBox", 0},  {"MP3ComboBox", 1},
        {"EffectiveSpeedRadioGroup", 0}, {"SessionLengthSpinEdit", 5},
        {"CommonWordsGroupBox", 0},      {"WordLengthSpinEdit", 20},
    };
    for (const auto &d : defaults)
        EXPECT_EQ(shownValue(child<QWidget>(d.control)), d.value) << d.control;

    EXPECT_EQ(child<QComboBox>("MP3ComboBox")->currentText(), QStringLiteral("32 Kbps"));
    EXPECT_TRUE(child<QComboBox>("PortDeviceComboBox")->currentText().isEmpty());
    // Twenty-six set bits, one for each letter box, so by default no letter is left out.
    EXPECT_EQ(form().wordFilter(), 0x3FFFFFFu);
    for (int n = 1; n <= 26; ++n) {
        EXPECT_EQ(letterBox(n)->text(), QString(QLatin1Char(static_cast<char>('A' + n - 1))));
        EXPECT_TRUE(letterBox(n)->isChecked()) << n;
    }
    EXPECT_TRUE(characterBox(1)->isChecked());
    EXPECT_TRUE(characterBox(2)->isChecked());
    // isHidden() asks about the box itself. isVisible() would be false for all boxes here, since
    // their tab is not in front.
    for (int n = 3; n <= 70; ++n)
        EXPECT_TRUE(characterBox(n)->isHidden()) << n;
}

TEST_F(ConfigureFormTest, ControlsShowTheStoredValuesClampedToTheirRange)
{
    // Numbers outside a spinner's range go to the nearest end: a pause of 0 shows as 1 and one of
    // 75 as 60. Other controls differ: a callback of 2 shows unchecked instead of grayed, while
    // the MFJ box does show 2 as grayed, and a bit rate of 8 is past the last item, 7, and selects
    // nothing (-1).
    const struct
    {
        const IntSetting *setting;
        int storedValue;
        const char *control;
        int shown;
    } rows[] = {
        {&Setting::Port, 3, "ComPortRadioGroup", 3},
        {&Setting::Port, 9, "ComPortRadioGroup", 4},
        {&Setting::Pause, 12, "StartingPauseSpinEdit", 12},
        {&Setting::Pause, 0, "StartingPauseSpinEdit", 1},
        {&Setting::Pause, 75, "StartingPauseSpinEdit", 60},
        {&Setting::Callback, 1, "CallbackCheckBox", 1},
        {&Setting::Callback, 2, "CallbackCheckBox", 0},
        {&Setting::UseMfj, 1, "MFJOrderCheckBox", 1},
        {&Setting::UseMfj, 2, "MFJOrderCheckBox", 2},
        {&Setting::FavourRecent, 1, "RecentAdditionsCheckBox", 1},
        {&Setting::SpeedDitherSize, 1, "SpeedDitherSize", 1},
        {&Setting::SpeedDitherSize, 5, "SpeedDitherSize", 1},
        {&Setting::StraightKeyFist, 1, "StraightKeyFistRadioGroup", 1},
        {&Setting::Mp3BitRate, 7, "MP3ComboBox", 7},
        {&Setting::Mp3BitRate, 8, "MP3ComboBox", -1},
        {&Setting::EffectiveMode, 1, "EffectiveSpeedRadioGroup", 1},
        {&Setting::CommonWordsSize, 3, "CommonWordsGroupBox", 3},
        {&Setting::CommonWordsSize, 9, "CommonWordsGroupBox", 3},
        {&Setting::MaxWordLength, 1, "WordLengthSpinEdit", 2},
        {&Setting::MaxWordLength, 500, "WordLengthSpinEdit", 100},
        {&Setting::Session, 100, "SessionLengthSpinEdit", 60},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.setting->name);
        // Each row needs a new dialog too, because the session length is read only when one is
        // built; a dialog kept from the row before would not show the 100 stored in the last row.
        freshStore();
        m_store->write(*row.setting, row.storedValue);
        open(40);
        EXPECT_EQ(shownValue(child<QWidget>(row.control)), row.shown);
        clickOk();
    }
}

TEST_F(ConfigureFormTest, SessionLengthIsReadOnlyWhenTheDialogIsCreated)
{
    m_store->write(Setting::Session, 30);
    // Called for its side effect: the dialog is built now, while the store says 30. The 45 written
    // next is not picked up by open().
    form();
    m_store->write(Setting::Session, 45);
    open(2);
    EXPECT_EQ(form().sessionLength(), 30);
    child<QSpinBox>("SessionLengthSpinEdit")->setValue(12);
    EXPECT_EQ(form().sessionLength(), 12) << "the session reads the live spinner";
    clickOk();
    EXPECT_EQ(stored(Setting::Session), 12);
}

// The default masks have all bits set, so a lesson of five starts with boxes 1 to 5 checked,
// 0b11111. Clearing box 3 takes out bit 2 and leaves 0b11011.
TEST_F(ConfigureFormTest, FiveCharacterLessonShowsFiveBoxesAndStoresTheirMask)
{
    open(5);
    for (int n = 1; n <= 70; ++n) {
        // Boxes beyond the lesson have to be unchecked as well as hidden, or their bits would
        // reach the stored mask.
        EXPECT_EQ(characterBox(n)->isHidden(), n > 5) << n;
        EXPECT_EQ(characterBox(n)->isChecked(), n <= 5) << n;
    }
    showPage(1);
    clickBox(characterBox(3));
    ASSERT_FALSE(characterBox(3)->isChecked());
    clickOk();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(stored(Setting::Session1), 0b11011);
    EXPECT_EQ(stored(Setting::Session2), 0);
}

// Session1 holds tags 0 to 31 and Session2 tags 32 to 63. With 40 characters the second mask keeps
// 40 - 32 = 8 bits, hence 255; with 33 it keeps one bit, hence 1; and Check All in a lesson of 10
// gives 2^10 - 1 = 1023.
TEST_F(ConfigureFormTest, BoxesFollowBothMasks)
{
    const struct
    {
        int lessonSize;
        int session1;
        int session2;
        bool checkAll;
        int storedSession1;
        int storedSession2;
    } rows[] = {
        // Nothing changed: OK keeps the bits of the lesson and clears the rest.
        {40, -1, -1, false, -1, 255},
        {64, -1, -1, false, -1, -1},
        {33, 0, 1, false, 0, 1},
        {40, 7, 0, false, 7, 0},
        // Check All turns on every box of the lesson, none beyond it.
        {40, 7, 0, true, -1, 255},
        {10, 0, 0, true, 1023, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.lessonSize);
        SCOPED_TRACE(row.session1);
        // Only the dialog is renewed. The store may stay, since both masks are overwritten for
        // each row.
        m_form.reset();
        m_store->write(Setting::Session1, row.session1);
        m_store->write(Setting::Session2, row.session2);
        // The limit is 64 here because one row has a lesson longer than the usual 40.
        open(row.lessonSize, 64);
        for (int tag = 0; tag < 70; ++tag) {
            const bool inLesson = tag < row.lessonSize;
            // Unsigned, so that a stored -1 is read as 32 set bits and shifts without a sign. Tag
            // 39, for example, tests bit 39 - 32 = 7 of the second mask.
            const std::uint32_t mask
                = static_cast<std::uint32_t>(tag < 32 ? row.session1 : row.session2);
            EXPECT_EQ(characterBox(tag + 1)->isHidden(), !inLesson) << tag;
            // Tags 64 to 69 have no mask bit of their own and would wrap to bits 0 to 5 of
            // Session2. The lesson test comes first and settles them as unchecked.
            EXPECT_EQ(characterBox(tag + 1)->isChecked(), inLesson && ((mask >> (tag % 32)) & 1u))
                << tag;
        }
        showPage(1);
        if (row.checkAll)
            QTest::mouseClick(child<QPushButton>("CheckButton"), Qt::LeftButton);
        clickOk();
        EXPECT_EQ(stored(Setting::Session1), row.storedSession1);
        EXPECT_EQ(stored(Setting::Session2), row.storedSession2);
    }
}

TEST_F(ConfigureFormTest, MaskStoredAsTextIsRead)
{
    // Written as a string instead of a number. The 7 is 0b111, so boxes 1 to 3 are checked, and
    // the zero in Session2 keeps 33 to 40 clear in place of their default.
    m_store->WriteString(QStringLiteral("Setup"), QStringLiteral("Session1"), QStringLiteral("7"));
    m_store->write(Setting::Session2, 0);
    open(40);
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(characterBox(n)->isChecked(), n <= 3) << n;
}

// The loop runs over all 70 boxes, hidden ones included, as a check left on a hidden box could
// find its way into a mask.
TEST_F(ConfigureFormTest, UncheckAllThenOkStoresEmptyMasks)
{
    open(40);
    showPage(1);
    QTest::mouseClick(child<QPushButton>("UncheckButton"), Qt::LeftButton);
    for (int n = 1; n <= 70; ++n)
        EXPECT_FALSE(characterBox(n)->isChecked()) << n;
    clickOk();
    EXPECT_EQ(stored(Setting::Session1), 0);
    EXPECT_EQ(stored(Setting::Session2), 0);
}

TEST_F(ConfigureFormTest, LessonChangeWhileHiddenRefreshesTheBoxes)
{
    open(40);
    clickOk();
    m_store->write(Setting::Session1, 1023);
    m_store->write(Setting::Session2, 0);
    // Reads the masks again without an opening. The 1023 covers ten characters, so boxes 11 and 12
    // of the new lesson appear unchecked.
    form().UpdateCharacterBoxes(12);
    EXPECT_EQ(form().lessonSize(), 12);
    for (int n = 1; n <= 70; ++n) {
        EXPECT_EQ(characterBox(n)->isHidden(), n > 12) << n;
        EXPECT_EQ(characterBox(n)->isChecked(), n <= 10) << n;
    }
}

// The box knows only on and off for this setting: 2 counts as off, and OK then replaces the 2 in
// the store with 0.
TEST_F(ConfigureFormTest, CallbackOfTwoShowsUncheckedAndIsStoredAsZero)
{
    m_store->write(Setting::Callback, 2);
    open(2);
    EXPECT_FALSE(child<QCheckBox>("CallbackCheckBox")->isChecked());
    EXPECT_FALSE(form().callbackChecked());
    clickOk();
    EXPECT_EQ(stored(Setting::Callback), 0);
}

TEST_F(ConfigureFormTest, OkWritesEveryValueInItsOrder)
{
    // Starting from empty masks, each of the two character boxes clicked below leaves exactly one
    // bit to check.
    m_store->write(Setting::Session1, 0);
    m_store->write(Setting::Session2, 0);
    open(40);
    QStringList written;
    // Set after the dialog has loaded and before any change, so the list holds the writes in the
    // order in which OK makes them.
    form().setWriteObserver([&](const QString &section, const QString &name) {
        EXPECT_EQ(section, QStringLiteral("Setup"));
        written << name;
    });

    clickBox(child<QCheckBox>("CallbackCheckBox"));
    child<QSpinBox>("SessionLengthSpinEdit")->setValue(17);
    child<QSpinBox>("StartingPauseSpinEdit")->setValue(9);
    clickBox(child<QRadioButton>("ComPortRadioGroupItem3"));
    clickBox(child<QCheckBox>("MFJOrderCheckBox"));
    clickBox(child<QRadioButton>("SpeedDitherSizeItem1"));
    clickBox(child<QRadioButton>("StraightKeyFistRadioGroupItem1"));
    clickBox(child<QCheckBox>("RecentAdditionsCheckBox"));
    child<QComboBox>("MP3ComboBox")->setCurrentIndex(6);
    clickBox(child<QRadioButton>("EffectiveSpeedRadioGroupItem1"));
    showPage(1);
    clickBox(characterBox(2));
    // Box 34 is tag 33, which is bit 1 of Session2, just as box 2 is bit 1 of Session1: both masks
    // come out as 0b10.
    clickBox(characterBox(34));
    showPage(2);
    // Letter C is bit 2, so the full filter 0x3FFFFFF loses 4 and becomes 0x3FFFFFB.
    clickBox(letterBox(3));
    clickBox(child<QRadioButton>("CommonWordsGroupBoxItem2"));
    child<QSpinBox>("WordLengthSpinEdit")->setValue(8);
    // The blanks around the name are there to be trimmed, both in the store and in portDevice().
    child<QComboBox>("PortDeviceComboBox")->setEditText(QStringLiteral(" /dev/ttyUSB3 "));

    clickOk();

    // The order matters, not just the set. Options that are written only when changed, such as the
    // theme, were not touched and so must not show up.
    EXPECT_EQ(written,
              QStringList({"Callback", "Session", "Pause", "Port", "Use MFJ", "Speed Dither Size",
                           "Straight Key Fist", "Favour Recent", "MP3 Bit Rate", "Effective Mode",
                           "Session1", "Session2", "Word Filter", "Common Words Size",
                           "Max Word Length", "Port Device"}));
    const struct
    {
        const IntSetting *setting;
        int value;
    } expected[] = {
        {&Setting::Callback, 1},
        {&Setting::Session, 17},
        {&Setting::Pause, 9},
        {&Setting::Port, 3},
        {&Setting::UseMfj, 1},
        {&Setting::SpeedDitherSize, 1},
        {&Setting::StraightKeyFist, 1},
        {&Setting::FavourRecent, 1},
        {&Setting::Mp3BitRate, 6},
        {&Setting::EffectiveMode, 1},
        {&Setting::Session1, 0b10},
        {&Setting::Session2, 0b10},
        {&Setting::WordFilter, 0x3FFFFFB},
        {&Setting::CommonWordsSize, 2},
        {&Setting::MaxWordLength, 8},
    };
    for (const auto &e : expected)
        EXPECT_EQ(stored(*e.setting), e.value) << e.setting->name;
    EXPECT_EQ(m_store->read(Setting::PortDevice), QStringLiteral("/dev/ttyUSB3"));

    // The values the main window copies back after the dialog has closed.
    EXPECT_TRUE(form().useMfj());
    EXPECT_TRUE(form().favourRecent());
    EXPECT_EQ(form().wordFilter(), 0x3FFFFFBu);
    EXPECT_EQ(form().maxWordLength(), 8);
    EXPECT_EQ(form().portDevice(), QStringLiteral("/dev/ttyUSB3"));
}

TEST_F(ConfigureFormTest, OkWritesTheLoadedValuesWhenNothingChanged)
{
    open(2);
    clickOk();
    // The trainer's own additions are written only when changed: they stay out of the file.
    const std::set<const IntSetting *> onlyWhenChanged{
        &Setting::Timing, &Setting::KeyingEdge, &Setting::IntroduceNewCharacters,
        &Setting::FavourWeak, &Setting::TypeWhileListening, &Setting::Theme,
        // The key page.
        &Setting::KeySource, &Setting::KeyMidiDitNote, &Setting::KeyMidiDahNote,
        &Setting::KeyMidiStraightNote, &Setting::KeyerMode, &Setting::KeyerWpm,
        &Setting::KeyerWeighting, &Setting::SwapPaddles, &Setting::SidetoneOn,
        &Setting::KeyboardDitScanCode, &Setting::KeyboardDahScanCode,
        &Setting::KeyboardStraightScanCode};
    // Asks the dialog for its own list, so a setting added there is checked here too. It must then
    // be written with its default or be named in the set above.
    for (const IntSetting *s : form().okWriteOrder()) {
        // The lesson of two turns the default masks into 0b11 = 3 and 0. The fallback -12345 is no
        // setting's expected value, so getting it back proves that the key is absent, which a read
        // with the default could not show.
        const int expected = s == &Setting::Session1 ? 3
            : s == &Setting::Session2                ? 0
            : onlyWhenChanged.count(s)               ? -12345
                                                     : s->defaultValue;
        EXPECT_EQ(m_store->ReadInteger(QString::fromLatin1(s->section),
                                       QString::fromLatin1(s->name), -12345),
                  expected)
            << s->name;
    }
    // An empty device field with nothing stored adds no key either, so the fallback text comes
    // back.
    EXPECT_EQ(m_store->ReadString(QStringLiteral("Setup"), QStringLiteral("Port Device"),
                                  QStringLiteral("missing")),
              QStringLiteral("missing"));
}

// The state 2 survives an opening and OK for as long as the box is not clicked. A click on a
// grayed box checks it, and the next one unchecks it: the box does not return to gray.
TEST_F(ConfigureFormTest, GrayedOptionBoxKeepsItsStateUntilClicked)
{
    m_store->write(Setting::UseMfj, 2);
    m_store->write(Setting::FavourRecent, 2);
    open(2);
    EXPECT_FALSE(form().useMfj()) << "a grayed box is not checked";
    clickBox(child<QCheckBox>("RecentAdditionsCheckBox"));
    clickOk();
    EXPECT_EQ(stored(Setting::UseMfj), 2);
    EXPECT_EQ(stored(Setting::FavourRecent), 1);

    open(2);
    clickBox(child<QCheckBox>("RecentAdditionsCheckBox"));
    EXPECT_FALSE(child<QCheckBox>("RecentAdditionsCheckBox")->isChecked());
    clickOk();
    EXPECT_EQ(stored(Setting::FavourRecent), 0);
}

TEST_F(ConfigureFormTest, LetterBoxesEditTheWordFilter)
{
    m_store->write(Setting::WordFilter, 0);
    open(40);
    showPage(2);
    for (int n = 1; n <= 26; ++n)
        EXPECT_FALSE(letterBox(n)->isChecked()) << n;

    // Button2 turns all letters on, and wordFilter() follows the boxes at once, without waiting
    // for OK.
    QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_EQ(form().wordFilter(), 0x3FFFFFFu);
    clickBox(letterBox(2));
    clickBox(letterBox(26));
    // B is bit 1 and Z is bit 25: 0x3FFFFFF less 0x2 and 0x2000000 is the 0x1FFFFFD stored below.
    EXPECT_EQ(form().wordFilter(), 0x3FFFFFFu & ~(1u << 1) & ~(1u << 25));
    clickOk();
    EXPECT_EQ(stored(Setting::WordFilter), 0x1FFFFFD);

    open(40);
    EXPECT_FALSE(letterBox(2)->isChecked());
    EXPECT_TRUE(letterBox(3)->isChecked());
    QTest::mouseClick(child<QPushButton>("CommonWordsUncheckAllButton"), Qt::LeftButton);
    EXPECT_EQ(form().wordFilter(), 0u);
    clickOk();
    EXPECT_EQ(stored(Setting::WordFilter), 0);
}

// The tab depends on the lesson size being equal to the maximum and not on a fixed 40: 40 of 40
// and 64 of 64 show it, 39 of 40 does not.
TEST_F(ConfigureFormTest, CommonWordsTabOnlyForTheFullLesson)
{
    open(40, 40);
    EXPECT_TRUE(form().commonWordsTabVisible());
    // Leaves the third tab in front on purpose, so that the next opening, which hides it, has to
    // move to another page.
    showPage(2);
    clickOk();

    // Hidden, its values are still written back as loaded.
    m_store->write(Setting::CommonWordsSize, 2);
    m_store->write(Setting::MaxWordLength, 31);
    m_store->write(Setting::WordFilter, 5);
    open(39, 40);
    EXPECT_FALSE(form().commonWordsTabVisible());
    EXPECT_NE(child<QTabWidget>("PageControl")->currentIndex(), 2);
    clickOk();
    EXPECT_EQ(stored(Setting::CommonWordsSize), 2);
    EXPECT_EQ(stored(Setting::MaxWordLength), 31);
    EXPECT_EQ(stored(Setting::WordFilter), 5);

    open(64, 64);
    EXPECT_TRUE(form().commonWordsTabVisible());
}

// Window close, Escape and reject() are tried one by one, since each reaches the dialog by a
// different way; all three must leave it open.
TEST_F(ConfigureFormTest, OnlyOkClosesTheDialog)
{
    open(2);
    EXPECT_FALSE(form().windowFlags() & Qt::WindowCloseButtonHint);
    form().close();
    EXPECT_TRUE(form().isVisible());
    QTest::keyClick(&form(), Qt::Key_Escape);
    EXPECT_TRUE(form().isVisible());
    form().reject();
    EXPECT_TRUE(form().isVisible());
    clickOk();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(form().result(), QDialog::Accepted);

    // Modal, as the main window opens it: Escape is ignored, OK ends the loop.
    form().prepareForOpening(2, 40);
    bool escapedIgnored = false;
    // Queued before exec(), so it fires inside the modal loop. The OK click in it is what ends the
    // loop; without it exec() would not return. The result of Escape is kept in a flag because the
    // dialog is hidden again by the time it can be checked.
    QTimer::singleShot(0, &form(), [&] {
        QTest::keyClick(&form(), Qt::Key_Escape);
        escapedIgnored = form().isVisible();
        clickOk();
    });
    EXPECT_EQ(form().exec(), QDialog::Accepted);
    EXPECT_TRUE(escapedIgnored);
}

TEST_F(ConfigureFormTest, DefineButtonOpensTheDefineDialogModally)
{
    open(2);
    showPage(1);
    QWidget *seen = nullptr;
    // The click below does not return until the define dialog is closed, so the closing has to be
    // queued beforehand and runs in that dialog's own loop.
    QTimer::singleShot(0, &form(), [&] {
        seen = QApplication::activeModalWidget();
        if (seen && seen != &form())
            seen->close();
    });
    QTest::mouseClick(child<QPushButton>("BitBtn2"), Qt::LeftButton);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen, form().defineForm());
    EXPECT_NE(dynamic_cast<TDefineMorseForm *>(seen), nullptr);
    // Closing only hides the define dialog: the object is still owned and can be asked, and the
    // configuration dialog stays open behind it.
    EXPECT_FALSE(form().defineForm()->isVisible());
    EXPECT_TRUE(form().isVisible());
}

// Caption indexes count from 0, so index 40 is box 41. Captions are shown in upper case.
TEST_F(ConfigureFormTest, CharacterBoxesTakeTheMasterListTexts)
{
    form().SetCharacterCaption(0, QStringLiteral("k"));
    form().SetCharacterCaption(40, QStringLiteral("ar"));
    // Qt takes a single ampersand in a button text as the mark of a shortcut key, so it has to be
    // doubled to be seen.
    form().SetCharacterCaption(41, QStringLiteral("&"));
    // The last valid index is 69. This call and the next lie just outside the range on either side
    // and must do no harm.
    form().SetCharacterCaption(70, QStringLiteral("x"));
    form().SetCharacterCaption(-1, QStringLiteral("x"));
    EXPECT_EQ(characterBox(1)->text(), QStringLiteral("K"));
    EXPECT_EQ(characterBox(41)->text(), QStringLiteral("AR"));
    EXPECT_EQ(characterBox(42)->text(), QStringLiteral("&&")) << "an ampersand shows as itself";

    // The same boxes are captioned twice, so the second pass also shows that a change of character
    // order replaces the earlier texts.
    for (const bool mfj : {false, true}) {
        CharacterList list;
        list.buildCharacterList(mfj, *m_store);
        form().SetCharacterCaptions(list);
        EXPECT_EQ(characterBox(1)->text(), mfj ? QStringLiteral("W") : QStringLiteral("K"));
        EXPECT_EQ(characterBox(2)->text(), mfj ? QStringLiteral("B") : QStringLiteral("M"));
        EXPECT_EQ(characterBox(40)->text(), mfj ? QStringLiteral("3") : QStringLiteral("X"));
    }
}

// Typed bit rates match an item whatever the case, but otherwise in full: "64 kbps" finds item 3,
// while "40 Kbps" and an empty text find none and give -1. The last row leaves the field empty,
// which is why OK stores -1 at the end.
TEST_F(ConfigureFormTest, TypedTextsReadAsTheControlsDo)
{
    open(2);
    auto *mp3 = child<QComboBox>("MP3ComboBox");
    const struct
    {
        const char *typed;
        int index;
    } rates[] = {{"64 kbps", 3}, {"80Kbps", 4}, {"40 Kbps", -1}, {"", -1}};
    for (const auto &r : rates) {
        mp3->setEditText(QString::fromLatin1(r.typed));
        EXPECT_EQ(form().mp3BitRateIndex(), r.index) << r.typed;
    }

    // A spin edit whose text is no number reads as its minimum.
    auto *pause = child<QSpinBox>("StartingPauseSpinEdit");
    pause->setValue(30);
    // Emptying the inner line edit leaves the spinner's last value, 30, in place, so the dialog
    // has to look at the text to arrive at the minimum of 1.
    pause->findChild<QLineEdit *>()->setText(QString());
    EXPECT_EQ(form().startingPause(), 1);
    clickOk();
    EXPECT_EQ(stored(Setting::Mp3BitRate), -1);
    EXPECT_EQ(stored(Setting::Pause), 1);
}

// A device already stored can be cleared: the empty text is a change from what was loaded, so OK
// has to save it.
TEST_F(ConfigureFormTest, PortDeviceShowsTheStoredDevice)
{
    m_store->write(Setting::PortDevice, QStringLiteral("/dev/ttyACM0"));
    open(2);
    EXPECT_EQ(child<QComboBox>("PortDeviceComboBox")->currentText(),
              QStringLiteral("/dev/ttyACM0"));
    child<QComboBox>("PortDeviceComboBox")->setEditText(QString());
    clickOk();
    EXPECT_EQ(m_store->read(Setting::PortDevice), QString());
}

TEST_F(ConfigureFormTest, ControlsCarryTheirHintsAndTags)
{
    const struct
    {
        const char *control;
        const char *hint;
    } hints[] = {
        {"OkayButton", "Finished!"},
        {"ComPortRadioGroup", "Select a COM port to provide the rig control sginal."},
        {"SessionLengthSpinEdit", "Set the length of the training sessions"},
        {"StartingPauseSpinEdit", "Set the time you need to get ready before the Morse starts."},
        {"CallbackCheckBox",
         "Change this setting if you cannot hear Morse or there are clicks in the audio."},
        {"UncheckButton", "Turn off all characters from the session"},
        {"CheckButton", "Turn on all characters in the session"},
        {"BitBtn2", "Define new Morse Characters"},
        {"CommonWordsUncheckAllButton", "Turn off all characters from the session"},
        {"Button2", "Turn on all characters in the session"},
    };
    for (const auto &h : hints)
        EXPECT_EQ(child<QWidget>(h.control)->toolTip(), QString::fromLatin1(h.hint)) << h.control;

    const struct
    {
        const char *control;
        int tag;
    } tags[]
        = {{"CallbackCheckBox", 100}, {"MFJOrderCheckBox", 101}, {"RecentAdditionsCheckBox", 102},
           {"CheckBox1", 0},          {"CheckBox70", 69},        {"RzCheckBox1", 0},
           {"RzCheckBox26", 25}};
    // The tag is the box number less one for characters and letters, which is the bit position
    // used by the masks. The three option boxes have tags from 100 up, clear of the character tags
    // 0 to 69.
    for (const auto &t : tags)
        EXPECT_EQ(child<QWidget>(t.control)->property("tag").toInt(), t.tag) << t.control;

    auto *mp3 = child<QComboBox>("MP3ComboBox");
    // Eight items, indexes 0 to 7, so a stored index of 8 has nothing to select.
    ASSERT_EQ(mp3->count(), 8);
    EXPECT_EQ(mp3->itemText(4), QStringLiteral("80Kbps"));
    EXPECT_EQ(child<RadioGroup>("ComPortRadioGroup")->count(), 5);
    EXPECT_EQ(child<QSpinBox>("WordLengthSpinEdit")->minimum(), 2);
    EXPECT_EQ(child<QSpinBox>("WordLengthSpinEdit")->maximum(), 100);
    EXPECT_EQ(child<QSpinBox>("SessionLengthSpinEdit")->maximum(), 60);
    const auto *pages = child<QTabWidget>("PageControl");
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Morse Character Setup"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Common Words"));
}

} // namespace

TEST_F(ConfigureFormTest, TimingAndKeyingEdgeShowAsStoredAndAreWrittenByOk)
{
    // Untouched: Classic, and the edge waits disabled at its default.
    open(2);
    EXPECT_TRUE(child<QRadioButton>("TimingRadioGroupItem0")->isChecked());
    // Kept through both openings below, which works because the dialog is not rebuilt between
    // them.
    auto *edge = child<QSpinBox>("KeyingEdgeSpinEdit");
    EXPECT_EQ(edge->value(), 5);
    EXPECT_FALSE(edge->isEnabled());
    EXPECT_EQ(edge->minimum(), 2);
    EXPECT_EQ(edge->maximum(), 10);
    clickOk();
    // These two reads give the defaults whether or not OK wrote the keys; they show that the
    // values in effect have not changed.
    EXPECT_EQ(stored(Setting::Timing), 0);
    EXPECT_EQ(stored(Setting::KeyingEdge), 5);

    m_store->write(Setting::Timing, 1);
    m_store->write(Setting::KeyingEdge, 7);
    open(2);
    EXPECT_TRUE(child<QRadioButton>("TimingRadioGroupItem1")->isChecked());
    // The edge can be edited only with the second timing choice, so loading Timing = 1 has to
    // enable the spinner too.
    EXPECT_TRUE(edge->isEnabled());
    EXPECT_EQ(edge->value(), 7);
    edge->setValue(3);
    clickOk();
    EXPECT_EQ(stored(Setting::Timing), 1);
    EXPECT_EQ(stored(Setting::KeyingEdge), 3);
    EXPECT_EQ(form().timing(), 1);
    EXPECT_EQ(form().keyingEdgeMs(), 3);
}

// The default is on, so the change that counts is to 0. The second opening shows that a stored 0
// is not mistaken for an unset key.
TEST_F(ConfigureFormTest, IntroduceNewCharactersIsOnUntilTheLearnerSwitchesItOff)
{
    open(2);
    auto *box = child<QCheckBox>("IntroduceCharactersCheckBox");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(form().introduceNewCharacters());
    clickBox(box);
    clickOk();
    EXPECT_EQ(m_store->read(Setting::IntroduceNewCharacters), 0);
    open(2);
    EXPECT_FALSE(child<QCheckBox>("IntroduceCharactersCheckBox")->isChecked());
}

namespace {

TEST_F(ConfigureFormTest, NewOptionsAreStoredOnlyOnceTheyDifferFromWhatIsStored)
{
    const QString ini = m_dir.filePath(QStringLiteral("setup.ini"));
    // The keys in the settings file itself.
    const auto fileText = [this, &ini] {
        // The store is flushed first, then a separate QSettings reads the key names from the file,
        // since a read through the store would hide an absent key behind its default.
        m_store->sync();
        return QSettings(ini, QSettings::IniFormat).allKeys().join(QLatin1Char('\n'));
    };
    open(10);
    auto *weak = child<QCheckBox>("FavourWeakCheckBox");
    auto *typing = child<QCheckBox>("TypeWhileListeningCheckBox");
    EXPECT_FALSE(weak->isChecked());
    EXPECT_FALSE(typing->isChecked());
    clickOk();
    // Left alone, they leave the settings file as it always was.
    EXPECT_FALSE(fileText().contains(QLatin1String(Setting::FavourWeak.name)));
    EXPECT_FALSE(fileText().contains(QLatin1String(Setting::TypeWhileListening.name)));
    // This older option is written by every OK, so finding it proves that the file was saved and
    // that the two absences above mean something.
    EXPECT_TRUE(fileText().contains(QLatin1String(Setting::FavourRecent.name)));

    open(10);
    clickBox(weak);
    clickBox(typing);
    clickOk();
    EXPECT_EQ(stored(Setting::FavourWeak), 1);
    EXPECT_EQ(stored(Setting::TypeWhileListening), 1);

    open(10);
    EXPECT_TRUE(weak->isChecked());
    EXPECT_TRUE(typing->isChecked());
    // Going back to the default is still a change, as the store now holds 1. The 0 is therefore
    // written and the key stays in the file, while the typing option keeps its 1.
    clickBox(weak);
    clickOk();
    EXPECT_EQ(stored(Setting::FavourWeak), 0);
    EXPECT_EQ(stored(Setting::TypeWhileListening), 1);
    EXPECT_TRUE(fileText().contains(QLatin1String(Setting::FavourWeak.name)));
}

} // namespace
