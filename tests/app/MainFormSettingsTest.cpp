#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "TrainerWindowFixture.h"
#include "WrittenBytes.h"
#include "app/TPaldMainForm.h"
#include "app/widgets/TConfigureForm.h"
#include "session/ActiveLessonSet.h"
#include "session/LessonSelection.h"
#include "session/SessionEngine.h"
#include "settings/DeferredSettingWrites.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/RadioGroup.h"
#include "signal/SignalControls.h"

namespace {

// The window's values as they reach the settings file while it runs and when it closes.
class MainFormSettingsTest : public TrainerWindowFixture
{
protected:
    void TearDown() override
    {
        // The reporter is static and outlives a test, and one test installs a lambda that refers
        // to a local list. An empty function takes its place even when an assertion ends that test
        // early.
        SettingsStore::setWriteFailureReporter([](const QString &) {});
    }

    // Without a store of its own the window keeps the one that windowOptions provides. A store
    // passed in must outlive the window.
    std::unique_ptr<TPaldMainForm> shownWindow(SettingsStore *store = nullptr)
    {
        TPaldMainForm::Options options = windowOptions(7);
        if (store)
            options.store = store;
        auto window = std::make_unique<TPaldMainForm>(std::move(options));
        window->show();
        QApplication::processEvents();
        return window;
    }

    QString iniFile() const { return m_store->fileName(); }

    QByteArray fileBytes() const
    {
        QFile file(iniFile());
        // A file that cannot be opened reads as empty, so a caller comparing two results should
        // know that at least one of them has content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// Replaces the settings file with one padded to about the given size by a section of
    /// its own, the given values first.
    void writePaddedFile(const QByteArray &values, qint64 bytes)
    {
        // The values must bring their own section header and end with a line break, because the
        // padding section is appended directly behind them.
        QByteArray content = values + "[Padding]\n";
        // A whole line is added as long as the size is not reached, so the file can exceed it by
        // less than one line. The line for Entry0 takes 7 + 50 + 1 = 58 bytes.
        for (int i = 0; content.size() < bytes; ++i)
            content += "Entry" + QByteArray::number(i) + "=" + QByteArray(50, 'p') + "\n";
        QFile file(iniFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    /// Waits until a store of its own on the file (as `render` opens it) reads the value.
    bool storedSoon(const IntSetting &setting, int value) const
    {
        // Building a new store for each look makes it read the file and not values held in memory.
        // Waiting with qWaitFor keeps the event loop running, without which the delayed write
        // would not take place.
        return QTest::qWaitFor([&] { return SettingsStore(iniFile()).read(setting) == value; },
                               5000);
    }
};

TEST_F(MainFormSettingsTest, WriteOrdersNameTheRightValues)
{
    auto window = shownWindow();
    const std::vector<const IntSetting *> closeWrites = window->closeWriteOrder();
    const std::vector<const IntSetting *> okWrites = window->configureForm().okWriteOrder();
    const char *closeOrder[] = {"Letters",
                                "Speed",
                                "Delay",
                                "Pitch",
                                "Display",
                                "FontSize",
                                "Display Delay",
                                "Noise Level",
                                "Chirp",
                                "Straight Key",
                                "QRM",
                                "Signal Level",
                                "QSB",
                                "QSB Mode",
                                "QSB Type",
                                "Speed Step",
                                "Pitch Dither",
                                "Variable Weighting",
                                "Single Word Only"};
    ASSERT_EQ(closeWrites.size(), std::size(closeOrder));
    for (std::size_t i = 0; i < std::size(closeOrder); ++i)
        EXPECT_STREQ(closeWrites[i]->name, closeOrder[i]) << i;

    const char *okOrder[] = {"Callback",
                             "Session",
                             "Pause",
                             "Port",
                             "Use MFJ",
                             "Speed Dither Size",
                             "Straight Key Fist",
                             "Favour Recent",
                             "MP3 Bit Rate",
                             "Effective Mode",
                             "Session1",
                             "Session2",
                             "Word Filter",
                             "Common Words Size",
                             "Max Word Length",
                             "Timing",
                             "Keying Edge",
                             "Introduce New Characters",
                             "Favour Weak Characters",
                             "Type While Listening",
                             "Theme",
                             "Key Source",
                             "Key MIDI Dit Note",
                             "Key MIDI Dah Note",
                             "Key MIDI Straight Note",
                             "Keyboard Dit Key",
                             "Keyboard Dah Key",
                             "Keyboard Straight Key",
                             "Keyer Mode",
                             "Keyer Speed",
                             "Keyer Weighting",
                             "Swap Paddles",
                             "Sidetone"};
    ASSERT_EQ(okWrites.size(), std::size(okOrder));
    for (std::size_t i = 0; i < std::size(okOrder); ++i)
        EXPECT_STREQ(okWrites[i]->name, okOrder[i]) << i;
}

TEST_F(MainFormSettingsTest, EveryChoiceOffersExactlyTheItemsOfItsSetting)
{
    // The engine's copy of the controls and the render options clamp a stored choice to the
    // items its setting names; the window's controls must offer exactly those.
    auto window = shownWindow();
    const std::pair<const char *, const IntSetting *> groups[] = {
        {"RadioGroup1", &Setting::Speed},          {"CodeSpeedRadioGroup", &Setting::Delay},
        {"NoiseRadioGroup", &Setting::NoiseLevel}, {"SignalRadioGroup", &Setting::SignalLevel},
        {"QSBModeRadioGroup", &Setting::QsbMode},  {"QSBTypeRadioGroup", &Setting::QsbType},
    };
    for (const auto &[name, setting] : groups)
        EXPECT_EQ(child<RadioGroup>(*window, name)->count(), setting->itemCount()) << name;
    EXPECT_EQ(child<QComboBox>(*window, "DisplayDelayComboBox")->count(),
              Setting::DisplayDelay.itemCount());
}

TEST_F(MainFormSettingsTest, EachChangedValueIsStoredSoonAfterTheChangeAsTheCloseStoresIt)
{
    m_store->write(Setting::Delay, 3);
    m_store->write(Setting::Qrm, 2);
    auto window = shownWindow();
    ASSERT_EQ(child<RadioGroup>(*window, "CodeSpeedRadioGroup")->itemIndex(), 3);

    child<QSpinBox>(*window, "PitchSpinner")->setValue(900);
    child<QSpinBox>(*window, "CharacterCountSpinEdit")->setValue(6);
    child<RadioGroup>(*window, "NoiseRadioGroup")->button(2)->click();
    child<RadioGroup>(*window, "SignalRadioGroup")->button(4)->click();
    child<QCheckBox>(*window, "HandSentCheckBox")->click();
    child<QCheckBox>(*window, "QSBCheckBox")->click();
    child<RadioGroup>(*window, "QSBModeRadioGroup")->button(1)->click();
    child<RadioGroup>(*window, "QSBTypeRadioGroup")->button(1)->click();
    for (const char *box : {"ChirpCheckBox", "PitchDitherCheckBox", "WeightingCheckBox"})
        child<QCheckBox>(*window, box)->click();
    child<QComboBox>(*window, "DisplayDelayComboBox")->setCurrentIndex(5);
    child<QAction>(*window, "SingleWordsOnly1")->trigger();
    // A new character speed puts the effective speed back to full, and both are stored.
    child<RadioGroup>(*window, "RadioGroup1")->button(3)->click();
    // Offered again at the full effective speed.
    child<QCheckBox>(*window, "SpeedStepCheckBox")->click();

    struct Expected
    {
        const IntSetting *setting;
        int value;
    };
    const Expected expected[] = {
        {&Setting::Pitch, 900},           {&Setting::Letters, 6},     {&Setting::NoiseLevel, 2},
        {&Setting::SignalLevel, 4},       {&Setting::StraightKey, 1}, {&Setting::Qsb, 1},
        {&Setting::QsbType, 1},           {&Setting::Display, 5},     {&Setting::DisplayDelay, 5},
        {&Setting::SingleWordOnly, 1},    {&Setting::Speed, 3},       {&Setting::Delay, 0},
        {&Setting::QsbMode, 1},           {&Setting::Chirp, 1},       {&Setting::PitchDither, 1},
        {&Setting::VariableWeighting, 1}, {&Setting::SpeedStep, 1},
    };
    for (const Expected &e : expected)
        EXPECT_TRUE(storedSoon(*e.setting, e.value)) << e.setting->name;
    // Values nobody changed keep their stored form; the close sequence has not run.
    const SettingsStore reader(iniFile());
    EXPECT_EQ(reader.read(Setting::Qrm), 2);
    EXPECT_FALSE(reader.ReadBool(QStringLiteral("FormState"), QStringLiteral("Saved"), false));

    // A grayed box clicked is stored as ticked, exactly as the close would store it.
    child<QCheckBox>(*window, "QRMCheckBox")->click();
    EXPECT_TRUE(storedSoon(Setting::Qrm, 1));
    const QByteArray beforeClose = fileBytes();
    EXPECT_TRUE(window->close());
    const SettingsStore closed(iniFile());
    for (const Expected &e : expected)
        EXPECT_EQ(closed.read(*e.setting), e.value) << e.setting->name;
    EXPECT_NE(fileBytes(), beforeClose) << "the close still writes the placement";
}

TEST_F(MainFormSettingsTest, LoadingTheStoredValuesWritesNothingBack)
{
    // Both are corrected in the controls; the file keeps them until the next write.
    m_store->write(Setting::Pitch, 2000);
    m_store->write(Setting::Letters, 60);
    m_store->write(Setting::SignalLevel, 12);
    auto window = shownWindow();
    EXPECT_EQ(child<QSpinBox>(*window, "CharacterCountSpinEdit")->value(), 40);
    EXPECT_EQ(child<QSpinBox>(*window, "PitchSpinner")->value(), 1500);
    // Three delays are long enough for a write wrongly scheduled during loading to reach the file.
    QTest::qWait(3 * DeferredSettingWrites::kDelayMs);
    const SettingsStore reader(iniFile());
    // read() returns the raw stored number, so 2000 is seen here although the control shows 1500.
    EXPECT_EQ(reader.read(Setting::Pitch), 2000);
    EXPECT_EQ(reader.read(Setting::Letters), 60);
    EXPECT_EQ(reader.read(Setting::SignalLevel), 12);
}

// The lesson size is lowered to the largest lesson or raised to the smallest in the spinner,
// but the characters the learner switched off stay off, in the file and in the lesson.
TEST_F(MainFormSettingsTest, LoadingAnyStoredLessonSizeKeepsTheLessonMasks)
{
    const struct
    {
        int letters;
        int shown;
    } rows[] = {{99, 40}, {60, 40}, {40, 40}, {5, 5}, {1, 2}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.letters);
        m_store->write(Setting::Letters, row.letters);
        // Positions 1 and 3 only.
        m_store->write(Setting::Session1, 5);
        m_store->write(Setting::Session2, 0);
        auto window = shownWindow();
        EXPECT_EQ(child<QSpinBox>(*window, "CharacterCountSpinEdit")->value(), row.shown);
        QTest::qWait(2 * DeferredSettingWrites::kDelayMs);
        const SettingsStore reader(iniFile());
        EXPECT_EQ(reader.read(Setting::Session1), 5);
        EXPECT_EQ(reader.read(Setting::Session2), 0);
        EXPECT_EQ(reader.read(Setting::Letters), row.letters);
        // The word gap, then the enabled positions of the lesson.
        std::vector<int> positions;
        const ActiveLessonSet &set = window->engine().lesson().activeLessonSet();
        for (int i = 1; i < set.size(); ++i)
            positions.push_back(set.masterPosition(i));
        const std::vector<int> expected
            = row.shown >= 3 ? std::vector<int>{1, 3} : std::vector<int>{1};
        EXPECT_EQ(positions, expected);
        EXPECT_TRUE(window->close());
    }
}

// Setup's OK, from a settings file of the classic keys only, adds none of the trainer's own
// keys the learner left alone; one changed adds itself alone.
TEST_F(MainFormSettingsTest, SetupOkAddsOnlyTheNewKeysTheLearnerChanged)
{
    {
        QFile file(iniFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Setup]\nPitch=800\nLetters=5\nSession=5\n");
    }
    const auto keysInFile = [this] {
        m_store->sync();
        return QSettings(iniFile(), QSettings::IniFormat).allKeys();
    };
    const char *const ours[] = {
        "Favour Weak Characters",   "Type While Listening", "Port Device", "Timing", "Keying Edge",
        "Introduce New Characters", "Sound Device",         "Theme"};
    auto window = shownWindow();
    const auto setup = [&window](const std::function<void(TConfigureForm &)> &change) {
        QTimer::singleShot(0, window.get(), [&window, change] {
            change(window->configureForm());
            window->configureForm().storeAndClose();
        });
        window->showSetup();
    };
    setup([](TConfigureForm &) {});
    QStringList keys = keysInFile();
    EXPECT_TRUE(keys.contains(QStringLiteral("Setup/Callback"))) << "the classic keys are written";
    for (const char *name : ours)
        EXPECT_FALSE(keys.contains(QStringLiteral("Setup/%1").arg(QLatin1String(name)))) << name;

    setup([](TConfigureForm &form) {
        form.findChild<QRadioButton *>(QStringLiteral("TimingRadioGroupItem1"))->click();
    });
    keys = keysInFile();
    EXPECT_EQ(m_store->read(Setting::Timing), 1);
    for (const char *name : ours) {
        EXPECT_EQ(keys.contains(QStringLiteral("Setup/%1").arg(QLatin1String(name))),
                  QLatin1String(name) == QLatin1String("Timing"))
            << name;
    }
}

TEST_F(MainFormSettingsTest, ClosingWithoutChangesWritesTheSameFileAgain)
{
    m_store->write(Setting::Chirp, 2);
    m_store->write(Setting::Session1, 5);
    // Stored as text on purpose, to have an entry that did not come from the integer write.
    m_store->WriteString(QStringLiteral("Setup"), QStringLiteral("Speed"), QStringLiteral("4"));
    auto window = shownWindow();
    EXPECT_TRUE(window->close());
    window.reset();
    // The reference is taken after the first close, as that one may add values and the placement.
    // From then on another opening and closing has to reproduce the bytes exactly.
    const QByteArray first = fileBytes();
    ASSERT_FALSE(first.isEmpty());

    window = shownWindow();
    EXPECT_TRUE(window->close());
    window.reset();
    EXPECT_EQ(fileBytes(), first);
}

TEST_F(MainFormSettingsTest, ALargeSettingsFileIsRewrittenOnceAtCloseAndOncePerBurstOfChanges)
{
    // The count covers the whole process and is not available on every system, so the test is
    // skipped where it is missing.
    if (!WrittenBytes::available())
        GTEST_SKIP() << "this system does not count the bytes a process writes";
    writePaddedFile("[Setup]\nPitch=800\n", 700 * 1024);
    SettingsStore store(iniFile());
    ASSERT_FALSE(store.fileRefused());
    auto window = shownWindow(&store);
    // Lets writes caused by opening the window finish, so that they are not counted as part of the
    // burst.
    QTest::qWait(2 * DeferredSettingWrites::kDelayMs);
    const qint64 size = QFileInfo(iniFile()).size();

    // A spinner held down: forty changes, each on its own turn of the event loop.
    auto *pitch = child<QSpinBox>(*window, "PitchSpinner");
    const WrittenBytes burst;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 40; ++i) {
        pitch->setValue(800 + 10 * i);
        // Each change gets its own turn of the event loop, which gives a delayed write the chance
        // to fire in the middle of the burst. The last value is 800 + 10 x 40 = 1200.
        QApplication::processEvents();
    }
    const qint64 burstMs = clock.elapsed();
    ASSERT_TRUE(storedSoon(Setting::Pitch, 1200));
    // At most one rewrite per delay that passed while the changes came, and one to end.
    const qint64 rewritesAllowed = burstMs / DeferredSettingWrites::kDelayMs + 2;
    EXPECT_LE(burst.sinceStart(), rewritesAllowed * size)
        << "burst of " << burstMs << " ms, file of " << size << " bytes";

    const WrittenBytes closing;
    EXPECT_TRUE(window->close());
    EXPECT_GE(closing.sinceStart(), size);
    // Less than two file sizes means that closing rewrites the file once for all its values and
    // not once per value.
    EXPECT_LT(closing.sinceStart(), 2 * size);
    EXPECT_EQ(SettingsStore(iniFile()).read(Setting::Pitch), 1200);
}

TEST_F(MainFormSettingsTest, AnAbsurdlyLargeSettingsFileIsLeftUntouchedAndTheWindowSaysSo)
{
    writePaddedFile("[Setup]\nPitch=900\nLetters=12\n", 3 * SettingsStore::kMaxFileBytes);
    const QByteArray original = fileBytes();
    const QDateTime modified = QFileInfo(iniFile()).lastModified();
    QStringList reports;
    // Installed before the store is built, because the refusal is reported during construction.
    SettingsStore::setWriteFailureReporter([&](const QString &m) { reports << m; });
    SettingsStore store(iniFile());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().contains(iniFile()));

    auto window = shownWindow(&store);
    // Neither value comes from the file, which says 900 and 12; the window shows the defaults.
    EXPECT_EQ(child<QSpinBox>(*window, "PitchSpinner")->value(), 750);
    EXPECT_EQ(child<QSpinBox>(*window, "CharacterCountSpinEdit")->value(), 2);
    // Changes last for the run.
    child<QSpinBox>(*window, "PitchSpinner")->setValue(1000);
    // The store still takes changes in memory, so it is asked directly here and not through a new
    // store on the file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.read(Setting::Pitch) == 1000; }, 5000));
    EXPECT_TRUE(window->close());
    window.reset();

    EXPECT_EQ(reports.size(), 1);
    EXPECT_TRUE(fileBytes() == original);
    // An unchanged time also rules out a rewrite with identical bytes, which the comparison above
    // would miss.
    EXPECT_EQ(QFileInfo(iniFile()).lastModified(), modified);
}

// Grown past the limit while the window runs, the file is left as it is: the window says so
// once, keeps its values, and neither a change nor the close rewrites the file.
TEST_F(MainFormSettingsTest, ASettingsFileThatGrowsTooLargeWhileTheWindowRunsIsLeftAsItIs)
{
    m_store->write(Setting::Pitch, 900);
    QStringList reports;
    SettingsStore::setWriteFailureReporter([&](const QString &m) { reports << m; });
    auto window = shownWindow();
    writePaddedFile("; notes of the learner\n[Setup]\nPitch=600\n",
                    2 * SettingsStore::kMaxFileBytes);
    const QByteArray grown = fileBytes();
    const QDateTime modified = QFileInfo(iniFile()).lastModified();

    auto *pitch = child<QSpinBox>(*window, "PitchSpinner");
    pitch->setValue(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_store->read(Setting::Pitch) == 1000; }, 5000));
    QTest::qWait(2 * DeferredSettingWrites::kDelayMs);
    EXPECT_EQ(pitch->value(), 1000);
    EXPECT_EQ(reports.size(), 1);
    EXPECT_TRUE(window->close());
    window.reset();
    EXPECT_EQ(reports.size(), 1);
    EXPECT_TRUE(fileBytes() == grown);
    EXPECT_EQ(QFileInfo(iniFile()).lastModified(), modified);
}

TEST_F(MainFormSettingsTest, TheEngineReadsTheControlsAsItLoadsTheStoredValues)
{
    // The engine's copy of each control comes from the store when the engine is made and from
    // the window's controls after every change: both must read grayed boxes, cleared choices
    // and values out of range alike. Each case: the state stored for every check box (7 shows
    // grayed too), then values of its own.
    struct Case
    {
        int checks;
        std::vector<std::pair<const IntSetting *, int>> values;
    };
    const Case cases[] = {
        {0, {}},
        {2, {}},
        {1, {{&Setting::QsbMode, 1}, {&Setting::QsbType, 1}, {&Setting::Pitch, 351}}},
        {7,
         {{&Setting::Pitch, 99999},
          {&Setting::NoiseLevel, 9},
          {&Setting::SignalLevel, -1},
          {&Setting::QsbMode, 5},
          {&Setting::QsbType, -1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.checks);
        // Every value is written: the window of the case before wrote its own when it closed.
        for (const SignalControlField &field : kSignalControlFields)
            m_store->write(*field.setting, field.check ? c.checks : field.setting->defaultValue);
        for (const auto &[setting, value] : c.values)
            m_store->write(*setting, value);
        const SignalControls loaded = SignalControls::fromSettings(*m_store);
        auto window = shownWindow();
        const auto expectSame = [&](const char *when) {
            const SignalControls &read = window->engine().controls();
            for (const SignalControlField &field : kSignalControlFields) {
                if (field.check)
                    EXPECT_EQ(read.*field.check, loaded.*field.check)
                        << when << field.setting->name;
                else
                    EXPECT_EQ(read.*field.value, loaded.*field.value)
                        << when << field.setting->name;
            }
        };
        expectSame("at creation: ");
        // A change and its undoing make the window read every control into the engine.
        auto *pitch = child<QSpinBox>(*window, "PitchSpinner");
        pitch->stepBy(-1);
        pitch->stepBy(1);
        expectSame("read from the controls: ");
    }
}

TEST_F(MainFormSettingsTest, AStoredNoneStaysNoneAndIsWrittenBackAsMinusOne)
{
    // For these settings -1 means that no item is chosen, a state the controls have to keep and
    // not replace with their first item.
    const IntSetting *const none[]
        = {&Setting::Speed,       &Setting::Delay,   &Setting::DisplayDelay, &Setting::NoiseLevel,
           &Setting::SignalLevel, &Setting::QsbMode, &Setting::QsbType};
    for (const IntSetting *setting : none)
        m_store->write(*setting, -1);
    m_store->write(Setting::Pause, 0);
    auto window = shownWindow();
    for (const char *name : {"RadioGroup1", "CodeSpeedRadioGroup", "NoiseRadioGroup",
                             "SignalRadioGroup", "QSBModeRadioGroup", "QSBTypeRadioGroup"})
        EXPECT_EQ(child<RadioGroup>(*window, name)->itemIndex(), -1) << name;
    EXPECT_EQ(child<QComboBox>(*window, "DisplayDelayComboBox")->currentIndex(), -1);
    // Without a chosen item the character speed is 15 + 5 x -1, and a session still plays.
    EXPECT_EQ(window->engine().controls().speed.charSpeed, 10);
    child<QAction>(*window, "ToolButton3")->trigger();
    // Five virtual seconds of sound show that the missing choices do not stop a session from
    // running.
    m_audio.runFor(5 * kFramesPerSecond);
    EXPECT_FALSE(window->engine().idle());
    window->engine().stop();
    ASSERT_TRUE(
        m_audio.runUntil([&] { return window->engine().idle() && window->engine().startEnabled(); },
                         30 * kFramesPerSecond));

    EXPECT_TRUE(window->close());
    for (const IntSetting *setting : none)
        EXPECT_EQ(m_store->read(*setting), -1) << setting->name;
    // Display was not stored beforehand. It receives the -1 from the same combo box as
    // DisplayDelay.
    EXPECT_EQ(m_store->read(Setting::Display), -1);
}

} // namespace
