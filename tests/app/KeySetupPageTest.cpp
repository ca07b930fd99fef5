/*
 * Drives the key page of the setup dialog through simulated clicks and key presses and compares
 * what it shows with what reaches an INI file in a temporary directory. A test may first write
 * values to the store; open() then loads and shows the page, the helpers work its controls, and
 * clickOk() stores the result. The form is created at the first open() and used again by later
 * ones, so a second opening in a test shows whether stored values come back. Checks read the store
 * for values and the file itself for which keys were written.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/widgets/KeyCaptureButton.h"
#include "app/widgets/TConfigureForm.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace {

// The key page of the setup dialog, used as the learner does: through its controls, then OK.
class KeySetupPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_unique<SettingsStore>(ini());
    }

    // A page still visible at the end is closed here while the store it was given exists. The form
    // is destroyed before the fixture's members, so it never outlives that store.
    void TearDown() override
    {
        if (m_form && m_form->isVisible())
            m_form->storeAndClose();
        m_form.reset();
    }

    QString ini() const { return m_dir.filePath(QStringLiteral("setup.ini")); }

    // Must come before child(), choose() and clickOk(), which search the form made here. Values
    // written to the store before this call are the ones the page shows. The device lists are set
    // once, with fixed names, so the tests do not depend on the machine's hardware.
    TConfigureForm &open()
    {
        if (!m_form) {
            m_form = std::make_unique<TConfigureForm>(*m_store);
            m_form->setMidiPorts({QStringLiteral("Jack: adapter:paddles"),
                                  QStringLiteral("ALSA: CW Key:CW Key MIDI 1 24:0")});
            m_form->setSoundInputDevices({QStringLiteral("Line In"), QStringLiteral("Mic")});
        }
        m_form->prepareForOpening(2, 40);
        m_form->show();
        auto *pages = child<QTabWidget>("PageControl");
        // Controls on a tab that is not current are hidden and cannot take the focus, so the key
        // page has to be in front before keys are sent to it.
        pages->setCurrentWidget(child<QWidget>("KeySetupTab"));
        QCoreApplication::processEvents();
        return *m_form;
    }

    // The sync brings the store and its file into step before a test looks at either.
    void clickOk()
    {
        QTest::mouseClick(child<QPushButton>("OkayButton"), Qt::LeftButton);
        m_store->sync();
    }

    // The expectation does not stop the test, so the widget's name goes into the message and a
    // null pointer still goes back to the caller.
    template <typename T> T *child(const char *name)
    {
        T *w = m_form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    /// Chooses item index of a list with the keyboard, as the learner would.
    void choose(const char *name, int index)
    {
        auto *list = child<QComboBox>(name);
        list->setFocus();
        // One key press moves one entry: from index 0 to 2 takes two Downs, from 3 to 2 one Up.
        // The number of presses is limited to the length of the list, so an index that cannot be
        // reached ends in the failure below and not in an endless loop.
        for (int step = 0; step < list->count() && list->currentIndex() != index; ++step)
            QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(list->currentIndex(), index) << name;
    }

    // Ctrl+A selects the old content, so the first typed character replaces it: 28 typed over 20
    // gives 28, not a mixture of both.
    void typeInto(QWidget *w, const QString &text)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }

    /// The keys of the "Sending" section in the settings file itself.
    QStringList sendingKeys()
    {
        m_store->sync();
        // Read through QSettings and not the store, because the store's read() also gives a value
        // for a setting that has no key in the file.
        QSettings file(ini(), QSettings::IniFormat);
        file.beginGroup(QString::fromLatin1(Setting::kSending));
        return file.childKeys();
    }

    // Members are destroyed in reverse order: the form, then the store, then the directory with
    // the file they use. Keep the directory first.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<TConfigureForm> m_form;
};

TEST_F(KeySetupPageTest, UntouchedPageShowsTheDefaultsAndWritesNothing)
{
    open();
    EXPECT_EQ(child<QComboBox>("KeySourceComboBox")->currentText(), QStringLiteral("Keyboard"));
    EXPECT_TRUE(child<QRadioButton>("KeyerModeRadioGroupItem3")->isChecked()); // iambic B
    EXPECT_EQ(child<QSpinBox>("KeyerSpeedSpinEdit")->value(), 20);
    EXPECT_EQ(child<QSpinBox>("KeyerWeightingSpinEdit")->value(), 50);
    EXPECT_TRUE(child<QCheckBox>("SidetoneCheckBox")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("SwapPaddlesCheckBox")->isChecked());
    EXPECT_EQ(child<QSpinBox>("KeyMidiDitNoteSpinEdit")->value(), 1);
    EXPECT_EQ(child<QSpinBox>("KeyMidiDahNoteSpinEdit")->value(), 2);
    EXPECT_EQ(child<QSpinBox>("KeyMidiStraightNoteSpinEdit")->value(), 0);
    EXPECT_EQ(child<QComboBox>("KeyMidiPortComboBox")->currentText(),
              QStringLiteral("First MIDI device"));
    // The entry for the first device plus the two ports given in open().
    EXPECT_EQ(child<QComboBox>("KeyMidiPortComboBox")->count(), 3);
    EXPECT_EQ(child<QComboBox>("KeySoundInputComboBox")->currentText(),
              QStringLiteral("System default"));
    // The keyboard needs no device.
    for (const char *device : {"KeySerialDeviceComboBox", "KeyMidiPortComboBox",
                               "KeyMidiDitNoteSpinEdit", "KeySoundInputComboBox"})
        EXPECT_FALSE(child<QWidget>(device)->isEnabled()) << device;
    clickOk();
    // The defaults shown above must not turn into stored values merely because OK was clicked.
    EXPECT_EQ(sendingKeys(), QStringList());
}

TEST_F(KeySetupPageTest, ChangedValuesAreStoredAndTheOthersAreNotWritten)
{
    open();
    choose("KeySourceComboBox", 2);
    auto *serial = child<QComboBox>("KeySerialDeviceComboBox");
    EXPECT_TRUE(serial->isEnabled());
    EXPECT_FALSE(child<QWidget>("KeyMidiPortComboBox")->isEnabled());
    // The trailing space is deliberate: the name is expected back without it.
    typeInto(serial->lineEdit(), QStringLiteral("/dev/ttyUSB1 "));
    // The click goes near the left edge at half height, where the button's indicator is. The
    // default position is the middle of the widget, which can lie beyond the label and then has no
    // effect.
    QTest::mouseClick(child<QRadioButton>("KeyerModeRadioGroupItem1"), Qt::LeftButton, {},
                      QPoint(6, child<QRadioButton>("KeyerModeRadioGroupItem1")->height() / 2));
    typeInto(child<QSpinBox>("KeyerSpeedSpinEdit"), QStringLiteral("28"));
    child<QCheckBox>("SidetoneCheckBox")->setFocus();
    // Space toggles the focused box; it starts ticked, so 0 is stored.
    QTest::keyClick(child<QCheckBox>("SidetoneCheckBox"), Qt::Key_Space);
    clickOk();

    EXPECT_EQ(m_store->read(Setting::KeySource), 2);
    EXPECT_EQ(m_store->read(Setting::KeySerialDevice), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(m_store->read(Setting::KeyerMode), 1);
    EXPECT_EQ(m_store->read(Setting::KeyerWpm), 28);
    EXPECT_EQ(m_store->read(Setting::SidetoneOn), 0);
    QStringList written = sendingKeys();
    // Sorted so that the comparison does not depend on the file's order. The expected names have
    // to be listed in sorted order too: "Key Source" comes before "Keyer Mode", as a space sorts
    // before a letter.
    written.sort();
    EXPECT_EQ(written,
              (QStringList{QString::fromLatin1(Setting::KeySerialDevice.name),
                           QString::fromLatin1(Setting::KeySource.name),
                           QString::fromLatin1(Setting::KeyerMode.name),
                           QString::fromLatin1(Setting::KeyerWpm.name),
                           QString::fromLatin1(Setting::SidetoneOn.name)}));

    // The next opening shows what is stored; switching back is stored as well.
    open();
    EXPECT_EQ(child<QComboBox>("KeySerialDeviceComboBox")->currentText(),
              QStringLiteral("/dev/ttyUSB1"));
    EXPECT_TRUE(child<QRadioButton>("KeyerModeRadioGroupItem1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("SidetoneCheckBox")->isChecked());
    // The stored source is 2 by now, so returning to 0 is a change that has to replace it.
    choose("KeySourceComboBox", 0);
    clickOk();
    EXPECT_EQ(m_store->read(Setting::KeySource), 0);
}

TEST_F(KeySetupPageTest, MidiAndSoundInputChoicesAreStoredByName)
{
    m_store->write(Setting::KeySource, 3);
    m_store->write(Setting::KeyMidiPort, QStringLiteral("Jack: unplugged:adapter"));
    m_store->write(Setting::KeyMidiDahNote, 21);
    open();
    auto *midi = child<QComboBox>("KeyMidiPortComboBox");
    EXPECT_TRUE(midi->isEnabled());
    EXPECT_TRUE(child<QSpinBox>("KeyMidiDitNoteSpinEdit")->isEnabled());
    EXPECT_FALSE(child<QWidget>("KeySoundInputComboBox")->isEnabled());
    // A device that is not plugged in stays chosen, so OK does not forget it.
    EXPECT_EQ(midi->currentText(), QStringLiteral("Jack: unplugged:adapter (not available)"));
    EXPECT_EQ(child<QSpinBox>("KeyMidiDahNoteSpinEdit")->value(), 21);
    typeInto(child<QSpinBox>("KeyMidiDitNoteSpinEdit"), QStringLiteral("20"));
    clickOk();
    // The "(not available)" ending belongs to the display alone; the stored name stays as it was.
    EXPECT_EQ(m_store->read(Setting::KeyMidiPort), QStringLiteral("Jack: unplugged:adapter"));
    EXPECT_EQ(m_store->read(Setting::KeyMidiDitNote), 20);

    open();
    choose("KeyMidiPortComboBox", 2);
    // The port is chosen before this switch, because source 4 disables the MIDI list and a
    // disabled list takes no keys. The sound input list needs the opposite order. The port chosen
    // earlier is still stored although its list is disabled at OK.
    choose("KeySourceComboBox", 4);
    choose("KeySoundInputComboBox", 2);
    clickOk();
    EXPECT_EQ(m_store->read(Setting::KeyMidiPort),
              QStringLiteral("ALSA: CW Key:CW Key MIDI 1 24:0"));
    EXPECT_EQ(m_store->read(Setting::KeySoundInputDevice), QStringLiteral("Mic"));
    EXPECT_EQ(m_store->read(Setting::KeySource), 4);
}

// The keyboard's keys are taken by pressing them: the scan code tells Left from Right Ctrl or
// Shift, Escape keeps the key a contact had, and only the keys changed are written.
TEST_F(KeySetupPageTest, KeyboardKeysAreTakenByPressingThem)
{
    open();
    auto *dit = child<KeyCaptureButton>("KeyboardDitKeyButton");
    auto *dah = child<KeyCaptureButton>("KeyboardDahKeyButton");
    auto *straight = child<KeyCaptureButton>("KeyboardStraightKeyButton");
    EXPECT_EQ(dit->text(), QStringLiteral("Left Ctrl"));
    EXPECT_EQ(dah->text(), QStringLiteral("Right Ctrl"));
    EXPECT_EQ(straight->text(), QStringLiteral("None"));
    EXPECT_TRUE(dit->isEnabled());

    // QTest's key functions offer no way to give a scan code, so the event is built by hand with
    // the code as its native scan code.
    const auto press = [](QWidget *w, int key, Qt::KeyboardModifiers modifiers, quint32 code) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, code, 0, 0);
        QCoreApplication::sendEvent(w, &event);
    };
    // Space on the focused button starts the capture. While it waits, its text must differ from
    // the name of the key it holds, which shows that the next press will be taken as the new key.
    const auto takeKey = [&](KeyCaptureButton *button, int key, quint32 code) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_NE(button->text(), button->keyName(button->scanCode()));
        press(button, key, Qt::NoModifier, code);
    };
    // Qt::Key_Shift is the same for both Shift keys, so "Right Shift" can come from code 62 alone.
    takeKey(dit, Qt::Key_Shift, 62);
    EXPECT_EQ(dit->text(), QStringLiteral("Right Shift"));
    takeKey(straight, Qt::Key_K, 45);
    EXPECT_EQ(straight->text(), QStringLiteral("K"));
    // Code 9 must not be taken as the new key: the contact keeps Right Ctrl and is missing from
    // the written keys below.
    takeKey(dah, Qt::Key_Escape, 9);
    EXPECT_EQ(dah->text(), QStringLiteral("Right Ctrl"));
    clickOk();

    EXPECT_EQ(m_store->read(Setting::KeyboardDitScanCode), 62);
    EXPECT_EQ(m_store->read(Setting::KeyboardStraightScanCode), 45);
    QStringList written = sendingKeys();
    written.sort();
    EXPECT_EQ(written,
              (QStringList{QString::fromLatin1(Setting::KeyboardDitScanCode.name),
                           QString::fromLatin1(Setting::KeyboardStraightScanCode.name)}));

    // Another source needs no keyboard keys; no key at all is Delete on the straight key.
    open();
    EXPECT_EQ(child<KeyCaptureButton>("KeyboardDitKeyButton")->text(),
              QStringLiteral("Right Shift"));
    takeKey(child<KeyCaptureButton>("KeyboardStraightKeyButton"), Qt::Key_Delete, 119);
    EXPECT_EQ(child<KeyCaptureButton>("KeyboardStraightKeyButton")->text(), QStringLiteral("None"));
    choose("KeySourceComboBox", 3);
    EXPECT_FALSE(child<QWidget>("KeyboardDitKeyButton")->isEnabled());
    clickOk();
    // The straight key was stored as 45, so clearing it has to write 0 over that, even with
    // another source chosen at OK.
    EXPECT_EQ(m_store->read(Setting::KeyboardStraightScanCode), 0);
}

} // namespace
