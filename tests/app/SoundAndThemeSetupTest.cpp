#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTranslator>

#include "app/Translations.h"
#include "app/widgets/TConfigureForm.h"
#include "settings/SettingsStore.h"

namespace {

class SoundAndThemeSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("setup.ini")));
        // The form works on the store it is given, so the store is created first; being declared
        // first as well, it is also destroyed after the form.
        m_form = std::make_unique<TConfigureForm>(*m_store);
        // A fixed list keeps the expected entries independent of the sound hardware of the machine
        // running the tests.
        m_form->setSoundDevices({QStringLiteral("pulse"), QStringLiteral("USB Headset: Audio")});
    }

    void TearDown() override
    {
        if (m_form && m_form->isVisible())
            m_form->storeAndClose();
    }

    QComboBox *combo(const char *name) const
    {
        // Gives null if no combo box has this object name, and the callers use the result
        // unchecked, so the names have to match those in the form.
        return m_form->findChild<QComboBox *>(QLatin1String(name));
    }

    QStringList items(const char *name) const
    {
        QStringList list;
        for (int i = 0; i < combo(name)->count(); ++i)
            list << combo(name)->itemText(i);
        return list;
    }

    // Looks for the key itself, for example "Setup/Theme", because a value read back does not tell
    // a missing key from a stored default. sync() first writes out changes that are still pending.
    bool fileHas(const char *key) const
    {
        m_store->sync();
        return QSettings(m_store->fileName(), QSettings::IniFormat)
            .contains(QStringLiteral("Setup/%1").arg(QLatin1String(key)));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<TConfigureForm> m_form;
};

} // namespace

// "System default" first, then the devices by name; the choice is stored by name, and a
// dialog left alone adds neither key to the settings file.
TEST_F(SoundAndThemeSetupTest, DevicesAreOfferedAfterTheSystemDefaultAndStoredByName)
{
    m_form->show();
    EXPECT_EQ(items("SoundDeviceComboBox"),
              (QStringList{QStringLiteral("System default"), QStringLiteral("pulse"),
                           QStringLiteral("USB Headset: Audio")}));
    EXPECT_EQ(combo("SoundDeviceComboBox")->currentIndex(), 0);
    EXPECT_EQ(
        items("ThemeComboBox"),
        (QStringList{QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")}));
    EXPECT_EQ(combo("ThemeComboBox")->currentIndex(), 0);
    m_form->storeAndClose();
    EXPECT_FALSE(fileHas("Sound Device"));
    EXPECT_FALSE(fileHas("Theme"));

    m_form->show();
    combo("SoundDeviceComboBox")->setCurrentIndex(2);
    combo("ThemeComboBox")->setCurrentIndex(2);
    m_form->storeAndClose();
    EXPECT_EQ(m_store->read(Setting::SoundDevice), QStringLiteral("USB Headset: Audio"));
    EXPECT_EQ(m_store->read(Setting::Theme), 2);

    m_form->show();
    EXPECT_EQ(combo("SoundDeviceComboBox")->currentText(), QStringLiteral("USB Headset: Audio"));
    EXPECT_EQ(combo("ThemeComboBox")->currentIndex(), 2);
    combo("SoundDeviceComboBox")->setCurrentIndex(0);
    m_form->storeAndClose();
    EXPECT_EQ(m_store->read(Setting::SoundDevice), QString());
}

// A stored device that is not there now stays chosen, marked, so that OK keeps it for the
// day it is plugged in again; an out-of-range theme reads as System.
TEST_F(SoundAndThemeSetupTest, AStoredDeviceThatIsGoneStaysChosen)
{
    m_store->write(Setting::SoundDevice, QStringLiteral("Old Card"));
    m_store->write(Setting::Theme, 7);
    m_form->show();
    EXPECT_EQ(combo("SoundDeviceComboBox")->count(), 4);
    EXPECT_TRUE(combo("SoundDeviceComboBox")->currentText().contains(QLatin1String("Old Card")));
    EXPECT_TRUE(
        combo("SoundDeviceComboBox")->currentText().contains(QLatin1String("not available")));
    EXPECT_EQ(combo("ThemeComboBox")->currentIndex(), 0);
    m_form->storeAndClose();
    EXPECT_EQ(m_store->read(Setting::SoundDevice), QStringLiteral("Old Card"));
    EXPECT_EQ(m_store->read(Setting::Theme), 0);
}

// The output device list is wide enough for its own items in every language the program
// ships, as the dialog is made there: the system default and a gone device's note.
TEST_F(SoundAndThemeSetupTest, TheOutputDeviceListShowsItsItemsWholeInEveryLanguage)
{
    for (const char *locale : {"en_US", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(locale);
        m_form.reset();
        const QList<QTranslator *> translators
            = Translations::install(*qApp, QLocale(QString::fromLatin1(locale)));
        m_store->write(Setting::SoundDevice, QStringLiteral("pulse"));
        for (const bool deviceThere : {true, false}) {
            m_form = std::make_unique<TConfigureForm>(*m_store);
            if (deviceThere)
                m_form->setSoundDevices({QStringLiteral("pulse")});
            m_form->show();
            QComboBox *devices = combo("SoundDeviceComboBox");
            // Where the style draws the chosen item's text, as the combo box draws it.
            QStyleOptionComboBox option;
            option.initFrom(devices);
            option.subControls = QStyle::SC_All;
            const QRect field = devices->style()
                                    ->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, devices)
                                    .adjusted(1, 0, -1, 0);
            for (int i = 0; i < devices->count(); ++i) {
                const QString text = devices->itemText(i);
                EXPECT_GE(field.width(), devices->fontMetrics().horizontalAdvance(text))
                    << text.toStdString();
            }
            m_form->storeAndClose();
            m_form.reset();
        }
        for (QTranslator *t : translators) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
}
