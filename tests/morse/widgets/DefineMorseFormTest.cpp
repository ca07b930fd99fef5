/*
 * Drives a Morse definition dialog through simulated clicks and key presses and checks what it
 * leaves in a settings file. A test usually fills numbered slots in the store, opens the form,
 * works its widgets, closes it, and compares all 24 slots with an expected list. The order
 * matters: the form reads the slots when it opens and writes them back when it closes, so stored
 * data has to be in place before opening and is checked only after closing. Selector positions
 * count from 0, slots from 1.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "morse/widgets/TDefineMorseForm.h"
#include "settings/SettingsStore.h"

namespace {

// Passed as the default when reading, so a value that was erased can be told from one stored as an
// empty text. Both occur here: unused slots are erased, while a cleared code is stored empty.
const QString kMissing = QStringLiteral("<missing>");

// The tests fill this by position, display text first and code second, as in {"ar", ".-.-."}.
// Swapping the fields would silently swap them in every list below.
struct Definition
{
    QString display;
    QString content;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own folder, an empty
// store and a form that has not been opened.
class DefineMorseFormTest : public ::testing::Test
{
protected:
    template <typename T> T *child(const char *name) const
    {
        T *widget = m_form.findChild<T *>(QString::fromLatin1(name));
        // This records a failure but does not stop, so a null pointer still reaches the caller.
        // Tests that go on to use a looked-up widget directly add their own ASSERT_NE.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QComboBox *selector() const { return child<QComboBox>("DefinedComboBox"); }
    QLineEdit *displayEdit() const { return child<QLineEdit>("DisplayEdit"); }
    QLineEdit *contentEdit() const { return child<QLineEdit>("ContentEdit"); }
    QPushButton *newButton() const { return child<QPushButton>("NewButton"); }
    QPushButton *deleteButton() const { return child<QPushButton>("DeleteButton"); }
    QPushButton *doneButton() const { return child<QPushButton>("DoneButton"); }

    // Slots are numbered from 1, so the definition at selector index 2 belongs to section
    // MorseLetter3.
    static QString section(int slot) { return QStringLiteral("MorseLetter%1").arg(slot); }

    void storeSlot(int slot, const QString &display, const QString &content)
    {
        m_store.WriteString(section(slot), QStringLiteral("Content"), content);
        m_store.WriteString(section(slot), QStringLiteral("Display"), display);
    }

    // Fills consecutive slots from 1 and leaves higher ones as they are. A test that reuses the
    // store for several cases has to erase the old slots first.
    void storeSlots(const std::vector<Definition> &definitions)
    {
        int slot = 1;
        for (const Definition &d : definitions)
            storeSlot(slot++, d.display, d.content);
    }

    // What a slot holds on disk; kMissing for a value that is not there.
    Definition slot(int n) const
    {
        return {m_store.ReadString(section(n), QStringLiteral("Display"), kMissing),
                m_store.ReadString(section(n), QStringLiteral("Content"), kMissing)};
    }

    // Expects the list in slots 1 onwards, in order and without gaps, and nothing in the rest.
    // With two definitions, slots 1 and 2 must match and 3 to 24 must be missing; an empty list
    // demands that all 24 are erased.
    void expectSlots(const std::vector<Definition> &expected) const
    {
        for (int n = 1; n <= 24; ++n) {
            const Definition d = slot(n);
            if (n <= static_cast<int>(expected.size())) {
                EXPECT_EQ(d.display, expected[n - 1].display) << "slot " << n;
                EXPECT_EQ(d.content, expected[n - 1].content) << "slot " << n;
            } else {
                EXPECT_EQ(d.display, kMissing) << "slot " << n << " is erased";
                EXPECT_EQ(d.content, kMissing) << "slot " << n << " is erased";
            }
        }
        // Reads the same file through a separate QSettings object. The loop above looks only at
        // Display and Content; a section still listed here would hold some other key, so this
        // shows that the whole section went.
        QSettings raw(m_store.fileName(), QSettings::IniFormat);
        for (int n = static_cast<int>(expected.size()) + 1; n <= 24; ++n)
            EXPECT_FALSE(raw.childGroups().contains(section(n))) << "section of slot " << n;
    }

    // Collects the entries in index order, so comparing the result checks their order as well as
    // their texts.
    QStringList selectorTexts() const
    {
        QStringList texts;
        for (int i = 0; i < selector()->count(); ++i)
            texts << selector()->itemText(i);
        return texts;
    }

    void open()
    {
        m_form.show();
        ASSERT_TRUE(m_form.isVisible());
    }

    // Leaves through the Done button, after which the store can be compared. The form object stays
    // alive and can be opened again in the same test.
    void finish()
    {
        QTest::mouseClick(doneButton(), Qt::LeftButton);
        ASSERT_FALSE(m_form.isVisible());
    }

    void select(int index)
    {
        // As the user does it: the keyboard on the closed selector.
        selector()->setFocus();
        // At most one of the two loops runs: going from 0 to 2 presses Down twice and never Up.
        // The index must be that of an existing entry, since the arrow keys cannot move past
        // either end and the loop would then not finish.
        while (selector()->currentIndex() < index)
            QTest::keyClick(selector(), Qt::Key_Down);
        while (selector()->currentIndex() > index)
            QTest::keyClick(selector(), Qt::Key_Up);
        ASSERT_EQ(selector()->currentIndex(), index);
    }

    // Uses key events instead of setText, so the edit reports user editing and applies its length
    // limit to each typed character. An empty text types nothing after the Delete, which leaves
    // the field cleared.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Declaration order matters: the store needs the folder's path and the form needs the store.
    // Destruction runs in reverse, so the folder is removed last.
    QTemporaryDir m_dir;
    SettingsStore m_store{m_dir.filePath(QStringLiteral("define.ini"))};
    TDefineMorseForm m_form{m_store};
};

TEST_F(DefineMorseFormTest, ControlsCarryTheirCaptionsHintsAndLimits)
{
    EXPECT_EQ(m_form.windowTitle(), QStringLiteral("Define New Morse Characters"));
    EXPECT_EQ(m_form.minimumSize(), m_form.maximumSize()) << "fixed size";
    // Rules out a minimum and maximum that agree only because both are empty.
    EXPECT_FALSE(m_form.minimumSize().isEmpty());

    struct ButtonCase
    {
        const char *name;
        const char *caption;
        const char *hint;
    };
    const ButtonCase buttons[] = {
        {"NewButton", "New", "Define a new Morse character"},
        {"DeleteButton", "Delete", "Delete currently displayed Morse definition"},
        {"DoneButton", "Finish", "Finished defining Morse characters"},
    };
    for (const ButtonCase &b : buttons) {
        const auto *button = child<QPushButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption)) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.hint)) << b.name;
    }

    EXPECT_FALSE(selector()->isEditable());
    EXPECT_EQ(selector()->toolTip(), QStringLiteral("Select the Morse definition to work on"));
    EXPECT_EQ(displayEdit()->maxLength(), 6);
    EXPECT_EQ(displayEdit()->toolTip(),
              QStringLiteral("Enter the visual representation of the Morse Character here"));
    // Compares with a newly made line edit, so the check follows Qt's default instead of repeating
    // its number.
    EXPECT_EQ(contentEdit()->maxLength(), QLineEdit().maxLength()) << "no limit of its own";
    EXPECT_EQ(contentEdit()->toolTip(),
              QStringLiteral("Enter the dots and dashes here to sound out the character here"));
    for (const QLineEdit *edit : {displayEdit(), contentEdit()}) {
        EXPECT_TRUE(edit->font().bold());
        EXPECT_GT(edit->font().pointSizeF(), m_form.font().pointSizeF());
    }

    struct GroupCase
    {
        const char *name;
        const char *title;
        const char *text;
        const char *label;
        QWidget *control;
    };
    const GroupCase groups[] = {
        {"GroupBox1", "Step One",
         "Select the character you wish to modfy or delete from the dropdown list. To create a "
         "new character click on the 'New' button",
         "Select", selector()},
        {"GroupBox2", "Step Two",
         "In the box below type in the characters(s) that you want to see when the Morse is "
         "generated",
         "Displayed Character", displayEdit()},
        {"GroupBox3", "Step Three",
         "In the box below enter the Morse code for the new character, use minus for a dash and "
         "full stop (period) for a dot",
         "Code To Generate (use . and - only)", contentEdit()},
    };
    for (const GroupCase &g : groups) {
        const auto *group = child<QGroupBox>(g.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), QString::fromLatin1(g.title));
        QStringList labels;
        // The labels are looked up by text and not by object name, so neither their names nor
        // their order within the group matter.
        for (const QLabel *label : group->findChildren<QLabel *>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(QString::fromLatin1(g.text))) << g.name;
        EXPECT_TRUE(labels.contains(QString::fromLatin1(g.label))) << g.name;
        EXPECT_TRUE(group->isAncestorOf(g.control)) << g.name;
    }
}

TEST_F(DefineMorseFormTest, OpensWithTheStoredDefinitionsAndTheFirstSelected)
{
    struct Case
    {
        std::vector<Definition> stored;
        QStringList listed;
        bool newEnabled;
    };
    std::vector<Definition> full;
    QStringList fullTexts;
    for (int i = 1; i <= 24; ++i) {
        full.push_back({QStringLiteral("c%1").arg(i), QStringLiteral(".-")});
        fullTexts << QStringLiteral("c%1").arg(i);
    }
    const Case cases[] = {
        {{}, {}, true},
        {{{"ar", ".-.-."}, {"sk", "...-.-"}}, {"ar", "sk"}, true},
        {full, fullTexts, false},
    };
    for (const Case &c : cases) {
        // The cases share one store and one form, and the previous Finish has written its slots,
        // so each case clears them before storing its own.
        for (int n = 1; n <= 24; ++n)
            m_store.EraseSection(section(n));
        storeSlots(c.stored);
        open();
        EXPECT_EQ(selectorTexts(), c.listed);
        EXPECT_EQ(newButton()->isEnabled(), c.newEnabled);
        if (c.stored.empty()) {
            EXPECT_EQ(selector()->currentIndex(), -1);
            EXPECT_FALSE(m_form.currentDefinition().has_value());
        } else {
            EXPECT_EQ(selector()->currentIndex(), 0);
            // The current definition is optional. Comparing it with a plain number fails when it
            // is empty, so this also proves that one is selected.
            EXPECT_EQ(m_form.currentDefinition(), 0);
            EXPECT_EQ(displayEdit()->text(), c.stored[0].display);
            EXPECT_EQ(contentEdit()->text(), c.stored[0].content);
        }
        finish();
        // Opening and finishing without an edit must give back exactly what was stored.
        expectSlots(c.stored);
    }
}

TEST_F(DefineMorseFormTest, NewThenFinishStoresSlotOne)
{
    open();
    QTest::mouseClick(newButton(), Qt::LeftButton);
    EXPECT_EQ(selectorTexts(), QStringList{QStringLiteral("New")});
    EXPECT_EQ(selector()->currentIndex(), 0);
    EXPECT_EQ(displayEdit()->text(), QStringLiteral("New"));
    EXPECT_EQ(contentEdit()->text(), QStringLiteral("-.-.-"));
    finish();
    expectSlots({{"New", "-.-.-"}});
}

TEST_F(DefineMorseFormTest, NewSelectsTheAddedEntryAndStopsAtTwentyFour)
{
    // Starts two short of the limit, so the first click reaches 23 with New still enabled and the
    // second reaches 24 and disables it.
    std::vector<Definition> stored;
    for (int i = 1; i <= 22; ++i)
        stored.push_back({QStringLiteral("d%1").arg(i), QStringLiteral("-")});
    storeSlots(stored);
    open();
    struct Step
    {
        int definitionsAfter;
        bool newEnabledAfter;
    };
    const Step steps[] = {{23, true}, {24, false}};
    for (const Step &s : steps) {
        QTest::mouseClick(newButton(), Qt::LeftButton);
        EXPECT_EQ(selector()->count(), s.definitionsAfter);
        EXPECT_EQ(selector()->currentIndex(), s.definitionsAfter - 1);
        EXPECT_EQ(m_form.currentDefinition(), s.definitionsAfter - 1);
        EXPECT_EQ(newButton()->isEnabled(), s.newEnabledAfter);
    }
    // A click on the disabled button makes no 25th definition, nor does a direct call.
    QTest::mouseClick(newButton(), Qt::LeftButton);
    // Qt drops clicks on a disabled button, so only the direct call reaches the method itself and
    // tests its own limit.
    m_form.addDefinition();
    EXPECT_EQ(m_form.definitions().size(), 24u);

    QTest::mouseClick(deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(newButton()->isEnabled()) << "room again below 24";
    EXPECT_EQ(selector()->currentIndex(), 0) << "after a delete the first entry is selected";
    finish();
    // Of the two added entries the current one, the 24th, was deleted. The 22 stored ones and a
    // single New remain, and slot 24 must be erased.
    stored.push_back({"New", "-.-.-"});
    expectSlots(stored);
}

TEST_F(DefineMorseFormTest, DeletingRenumbersTheDefinitionsAfterIt)
{
    storeSlots({{"ar", ".-.-."}, {"sk", "...-.-"}, {"bt", "-...-"}});
    open();
    select(1);
    EXPECT_EQ(displayEdit()->text(), QStringLiteral("sk"));
    QTest::mouseClick(deleteButton(), Qt::LeftButton);
    EXPECT_EQ(selectorTexts(), (QStringList{"ar", "bt"}));
    EXPECT_EQ(selector()->currentIndex(), 0);
    EXPECT_EQ(displayEdit()->text(), QStringLiteral("ar"));
    finish();
    expectSlots({{"ar", ".-.-."}, {"bt", "-...-"}});
    EXPECT_EQ(slot(3).content, kMissing) << "MorseLetter3 is erased";
}

TEST_F(DefineMorseFormTest, AGapInTheSlotsIsClosedAtTheNextFinish)
{
    storeSlot(5, QStringLiteral("sk"), QStringLiteral("...-.-"));
    // A slot with a display text but no code counts as unused. Only slot 5 is listed, and
    // finishing moves it to slot 1.
    storeSlot(2, QStringLiteral("unused"), QString());
    open();
    EXPECT_EQ(selectorTexts(), QStringList{QStringLiteral("sk")});
    finish();
    expectSlots({{"sk", "...-.-"}});
}

TEST_F(DefineMorseFormTest, SelectingAndEditingChangeTheCurrentDefinition)
{
    storeSlots({{"ar", ".-.-."}, {"sk", "...-.-"}, {"bt", "-...-"}});
    open();
    select(2);
    EXPECT_EQ(m_form.currentDefinition(), 2);
    EXPECT_EQ(displayEdit()->text(), QStringLiteral("bt"));
    EXPECT_EQ(contentEdit()->text(), QStringLiteral("-...-"));

    retype(displayEdit(), QStringLiteral("=x"));
    retype(contentEdit(), QStringLiteral("-..x -")); // not checked: stored as typed
    EXPECT_EQ(m_form.currentDefinition(), 2) << "stays current while the user types";
    EXPECT_EQ(selector()->currentIndex(), 2);
    EXPECT_EQ(selector()->currentText(), QStringLiteral("=x"));

    select(0);
    EXPECT_EQ(displayEdit()->text(), QStringLiteral("ar"));
    retype(displayEdit(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(displayEdit()->text(), QStringLiteral("abcdef")) << "at most six characters";
    finish();
    expectSlots({{"abcdef", ".-.-."}, {"sk", "...-.-"}, {"=x", "-..x -"}});
}

TEST_F(DefineMorseFormTest, EditingToAnotherEntrysTextKeepsTheEditedOneSelected)
{
    storeSlots({{"ar", ".-.-."}, {"sk", "...-.-"}});
    open();
    // Both entries will read "ar", so a form that found its entry by text would jump to index 0.
    // The codes still differ, and the final check uses them to tell which one was deleted.
    select(1);
    retype(displayEdit(), QStringLiteral("ar"));
    EXPECT_EQ(selector()->currentIndex(), 1);
    QTest::mouseClick(deleteButton(), Qt::LeftButton);
    EXPECT_EQ(selectorTexts(), QStringList{QStringLiteral("ar")});
    finish();
    // The edited definition went, not its namesake.
    expectSlots({{"ar", ".-.-."}});
}

TEST_F(DefineMorseFormTest, WithoutACurrentDefinitionEditsChangeNothing)
{
    struct Case
    {
        const char *what;
        std::vector<Definition> stored;
        bool deleteFirst;
    };
    const Case cases[] = {
        {"nothing stored", {}, false},
        {"only definition deleted", {{"ar", ".-.-."}}, true},
    };
    for (const Case &c : cases) {
        for (int n = 1; n <= 24; ++n)
            m_store.EraseSection(section(n));
        storeSlots(c.stored);
        open();
        // Stale slots written behind the open dialog's back: Finish must erase every one.
        for (int n = 1; n <= 24; ++n)
            storeSlot(n, QStringLiteral("x"), QStringLiteral("-"));
        if (c.deleteFirst)
            QTest::mouseClick(deleteButton(), Qt::LeftButton);
        EXPECT_FALSE(m_form.currentDefinition().has_value()) << c.what;
        QTest::mouseClick(deleteButton(), Qt::LeftButton); // nothing to delete: harmless
        retype(displayEdit(), QStringLiteral("zz"));
        retype(contentEdit(), QStringLiteral("--.."));
        EXPECT_TRUE(m_form.definitions().empty()) << c.what;
        EXPECT_EQ(selector()->count(), 0) << c.what;
        EXPECT_TRUE(newButton()->isEnabled());
        finish();
        expectSlots({});
    }
}

TEST_F(DefineMorseFormTest, AClearedCodeLeavesAnUnusedSlot)
{
    storeSlots({{"ar", ".-.-."}, {"sk", "...-.-"}});
    open();
    retype(contentEdit(), QString());
    finish();
    // The emptied slot is still written, with an empty code and not a missing one. Reading it at
    // the next opening is what drops it, and "sk" then moves from slot 2 to slot 1.
    EXPECT_EQ(slot(1).content, QString());
    EXPECT_EQ(slot(1).display, QStringLiteral("ar"));
    open();
    EXPECT_EQ(selectorTexts(), QStringList{QStringLiteral("sk")}) << "gone at the next opening";
    finish();
    expectSlots({{"sk", "...-.-"}});
}

TEST_F(DefineMorseFormTest, LongStoredTextsAreShownAndWrittenBackWhole)
{
    storeSlots({{"LONGDISPLAY12", ".-.-.-.-.-.-.-"}, {"ok", "-.-"}});
    open();
    // The stored text has 13 characters, more than the limit of six for typing, and must be
    // neither cut on display nor shortened when written back.
    EXPECT_EQ(displayEdit()->text(), QStringLiteral("LONGDISPLAY12"));
    EXPECT_EQ(contentEdit()->text(), QStringLiteral(".-.-.-.-.-.-.-"));
    select(1);
    EXPECT_EQ(displayEdit()->maxLength(), 6) << "the limit holds for ordinary texts";
    finish();
    expectSlots({{"LONGDISPLAY12", ".-.-.-.-.-.-.-"}, {"ok", "-.-"}});
}

TEST_F(DefineMorseFormTest, EveryWayOfClosingWritesAndEachOpeningReadsAfresh)
{
    // Closed with Escape while modal, as the setup dialog opens it.
    QTimer::singleShot(0, &m_form, [this] {
        // exec() blocks until the dialog closes, so these inputs are queued beforehand and run
        // once its event loop starts.
        QTest::mouseClick(newButton(), Qt::LeftButton);
        QTest::keyClick(&m_form, Qt::Key_Escape);
    });
    m_form.exec();
    EXPECT_FALSE(m_form.isVisible());
    expectSlots({{"New", "-.-.-"}});

    // Closed through the window's close button.
    open();
    retype(displayEdit(), QStringLiteral("ka"));
    m_form.close();
    EXPECT_FALSE(m_form.isVisible());
    expectSlots({{"ka", "-.-.-"}});

    // Changes made elsewhere in between are what the next opening shows.
    storeSlot(2, QStringLiteral("sn"), QStringLiteral("...-."));
    open();
    EXPECT_EQ(selectorTexts(), (QStringList{"ka", "sn"}));
    finish();
    expectSlots({{"ka", "-.-.-"}, {"sn", "...-."}});
}

} // namespace
