/*
 * Drives the real main window the way a user would and checks what reaches the widgets, the
 * settings store and the session engine. A typical test writes settings first, because the window
 * reads them as it starts. It then builds and shows the window, triggers actions or clicks child
 * widgets found by object name, and compares the results. Sessions play against virtual audio
 * whose time moves only when the test runs it, so a one-minute session needs no real minute.
 * Commands that open a modal dialog block, so those tests queue a zero-delay timer beforehand to
 * inspect and close the dialog from inside its own event loop.
 */
#include <array>
#include <memory>
#include <set>
#include <string_view>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "TrainerWindowFixture.h"
#include "app/TPaldMainForm.h"
#include "app/widgets/TConfigureForm.h"
#include "audio/VirtualBackend.h"
#include "recording/Recorder.h"
#include "session/CopyDisplay.h"
#include "session/EngineSettings.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/RadioGroup.h"

namespace {

// Adds window building, file writing and waiting helpers to the shared fixture. A test may build
// several windows in a row on the same store, which is how what one window saved is checked in the
// next.
class MainFormTest : public TrainerWindowFixture
{
protected:
    std::unique_ptr<TPaldMainForm> makeWindow()
    {
        return std::make_unique<TPaldMainForm>(windowOptions(7));
    }

    // Stored settings must be written before this call. The event round after show() lets work
    // queued by showing, such as layout and placement, finish before the test reads geometry or
    // widget states.
    std::unique_ptr<TPaldMainForm> shownWindow()
    {
        auto window = makeWindow();
        window->show();
        QApplication::processEvents();
        return window;
    }

    // Creates the parent folders as needed, so a relative name such as "Word Files/alpha.txt"
    // works in an empty directory. The file object closes on return, which flushes the content
    // before the window can read it. A failed open is reported but does not stop the test.
    QString writeFile(const QString &relative, const QByteArray &content)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    /// Runs virtual time until the window is idle again, at most the given seconds.
    bool runUntilIdle(TPaldMainForm &window, int seconds)
    {
        // Both conditions are needed: a second Stop can make the engine idle while buffers are
        // still in flight, so idle() alone may hold too early. The result is false when the
        // virtual time runs out first, which is why callers assert it.
        SessionEngine &engine = window.engine();
        return m_audio.runUntil([&engine] { return engine.idle() && engine.startEnabled(); },
                                seconds * kFramesPerSecond);
    }

    // Folds six toolbar actions into one answer. The two flags start true and each action can only
    // clear one of them, so a mixed state clears both, fails the check below and returns false.
    static bool practiceCommandsShown(TPaldMainForm &window)
    {
        bool allShown = true;
        bool noneShown = true;
        for (const char *name : {"ToolButton6", "ToolButton7", "ToolButton8", "ToolButton12",
                                 "ToolButton13", "ToolButton14"}) {
            const bool visible = child<QAction>(window, name)->isVisible();
            allShown = allShown && visible;
            noneShown = noneShown && !visible;
        }
        // isHidden() reports whether the button itself was hidden, whatever its parent's state, so
        // the answer does not depend on the window being on screen.
        const bool legacy = !child<QPushButton>(window, "SendFile")->isHidden();
        EXPECT_TRUE(allShown || noneShown) << "the practice commands switch together";
        EXPECT_EQ(legacy, allShown);
        return allShown;
    }
};

TEST_F(MainFormTest, FirstStartShowsTheDefaults)
{
    auto window = shownWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pald Method CW Trainer - Orvan"));
    EXPECT_EQ(child<QSpinBox>(*window, "PitchSpinner")->value(), 750);
    EXPECT_EQ(child<QSpinBox>(*window, "CharacterCountSpinEdit")->value(), 2);
    EXPECT_EQ(child<QComboBox>(*window, "DisplayDelayComboBox")->currentText(),
              QStringLiteral("0"));
    // The chosen item is compared by its caption rather than its index, so the check covers both
    // the default selection and the text the user reads.
    auto *speed = child<RadioGroup>(*window, "RadioGroup1");
    EXPECT_EQ(speed->button(speed->itemIndex())->text(), QStringLiteral("25"));
    auto *signal = child<RadioGroup>(*window, "SignalRadioGroup");
    EXPECT_EQ(signal->button(signal->itemIndex())->text(), QStringLiteral("S9"));
    auto *noise = child<RadioGroup>(*window, "NoiseRadioGroup");
    EXPECT_EQ(noise->button(noise->itemIndex())->text(), QStringLiteral("Off"));
    EXPECT_TRUE(child<QWidget>(*window, "QSBModeRadioGroup")->isHidden());
    EXPECT_TRUE(child<QWidget>(*window, "QSBTypeRadioGroup")->isHidden());

    // The effective items show speeds from the start, never "Full" .. "1/8".
    auto *effective = child<RadioGroup>(*window, "CodeSpeedRadioGroup");
    // Each label is the character speed times the remaining eighths, with the fraction dropped. At
    // 25 wpm the second item is 25 * 7 / 8 = 21.875, shown as 21, and the last is 25 / 8 = 3.125,
    // shown as 3.
    const std::array<const char *, 8> labels{"25", "21", "18", "15", "12", "9", "6", "3"};
    for (int i = 0; i < effective->count(); ++i)
        EXPECT_EQ(effective->button(i)->text(), QLatin1String(labels.at(i))) << i;
    EXPECT_EQ(effective->itemIndex(), 0);

    const QFont font = child<QTextEdit>(*window, "Sent")->font();
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(child<QTextEdit>(*window, "Sent")->isReadOnly());

    // The engine must hold the same defaults as the widgets before anything is clicked. Spacing is
    // in thousandths, so 1000 is the full character speed, and signal index 7 is the item
    // captioned S9 above.
    const SignalControls &controls = window->engine().controls();
    EXPECT_EQ(controls.pitch, 750);
    EXPECT_EQ(controls.speed.charSpeed, 25);
    EXPECT_EQ(controls.speed.spacing, 1000);
    EXPECT_EQ(controls.signalIndex, 7);
    EXPECT_EQ(controls.noiseIndex, 0);
    EXPECT_TRUE(window->engine().idle());
    EXPECT_FALSE(child<QAction>(*window, "ToolButton4")->isEnabled());
    // A start with nothing stored must not raise a message. Any that did appear are joined into
    // the failure text, so the cause can be read from the test log.
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormTest, ToolbarCarriesTheCaptionsAndHints)
{
    // One expected toolbar entry: the object name used for the lookup, then the two texts the user
    // sees. Captions are compared exactly, so the spelling in the table has to match the window's
    // own.
    struct Command
    {
        const char *name;
        const char *caption;
        const char *hint;
    };
    const Command commands[] = {
        {"ToolButton3", "Start", "Click here to listen to random groups of Morse"},
        {"ToolButton6", "Text FIle", "Click here to listen to a text file in Morse"},
        {"ToolButton7", "Words", "Click here to listen to random words"},
        {"ToolButton8", "QSO's", "Click here to listen to random QSO's"},
        {"ToolButton4", "Stop", "Click here to stop the current operation"},
        {"ToolButtonCheckCopy", "Check Copy", "Click here to grade your copy of the last session"},
        {"Progress1", "Progress", "Click here to see your graded sessions over time"},
        {"ToolButton1", "Setup", "Click here to configure the software"},
        {"ToolButton10", "Finish",
         "Click here to stop the current session or close the application"},
    };
    auto window = makeWindow();
    for (const Command &c : commands) {
        auto *action = child<QAction>(*window, c.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QLatin1String(c.caption)) << c.name;
        // The hint alone, or with the shortcut in brackets.
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        // The expected text follows the shortcut the action really has on this platform, so the
        // table needs no key names. An action without a shortcut must show no empty brackets.
        EXPECT_EQ(action->toolTip(),
                  keys.isEmpty() ? QLatin1String(c.hint)
                                 : QStringLiteral("%1 (%2)").arg(QLatin1String(c.hint), keys))
            << c.name << ": " << action->toolTip().toStdString();
    }
    EXPECT_NE(child<QAction>(*window, "ToolButton7")->menu(), nullptr);
    EXPECT_NE(child<QAction>(*window, "ToolButton8")->menu(), nullptr);
    // These buttons still exist under their old names but stay hidden. The lookup needs them to
    // exist, so removing one from the form breaks this test as well as practiceCommandsShown(),
    // which reads SendFile.
    for (const char *legacy : {"StartButton", "StopButton", "SendFile", "CommonWords", "QSOFiles",
                               "SetupButton", "FinishButton"})
        EXPECT_TRUE(child<QPushButton>(*window, legacy)->isHidden()) << legacy;
    EXPECT_EQ(child<QTextEdit>(*window, "Sent")->toolTip(),
              QStringLiteral("Right-Click here for options."));

    // Separators are skipped so that regrouping the menu does not matter. Only the first four
    // captions are compared, which leaves room for further entries below them. The blank at the
    // end of "Clear " is part of the caption.
    QStringList popup;
    for (QAction *action : child<QMenu>(*window, "PopupMenu1")->actions())
        if (!action->isSeparator())
            popup << action->text();
    EXPECT_EQ(popup.mid(0, 4),
              (QStringList{QStringLiteral("Select Font"), QStringLiteral("Single Words Only"),
                           QStringLiteral("Clear "), QStringLiteral("Save To File")}));
}

TEST_F(MainFormTest, StoredValuesOutsideTheControlsAreClampedAndWrittenBackClamped)
{
    // One value lies above each upper limit and one below the lower limit. They have to be in the
    // store before the window is built, because that is when they are loaded and limited.
    m_store->write(Setting::Pitch, 2000);
    m_store->write(Setting::Speed, 40);
    m_store->write(Setting::SignalLevel, -3);
    m_store->write(Setting::DisplayDelay, 99);
    auto window = shownWindow();
    EXPECT_EQ(child<QSpinBox>(*window, "PitchSpinner")->value(), 1500);
    EXPECT_EQ(window->engine().controls().pitch, 1500);
    // The store holds an item index and the engine a speed. Index 40 lies past the end, so the
    // last item is taken: index 13, which stands for 80 wpm and is what closing writes back below.
    EXPECT_EQ(window->engine().controls().speed.charSpeed, 80);
    // The engine needs a usable level, so it takes index 0 even though the radio group ends up
    // with no item chosen. The two therefore differ here, and the group's -1 is what gets stored.
    EXPECT_EQ(window->engine().controls().signalIndex, 0);
    EXPECT_EQ(child<QComboBox>(*window, "DisplayDelayComboBox")->currentText(),
              QStringLiteral("20"));
    // The stored value itself is corrected only by the next write.
    EXPECT_EQ(m_store->read(Setting::Pitch), 2000);

    // An idle window accepts the close, and closing is what writes the control values. The pitch
    // therefore changes in the store from 2000 to 1500 only at this point.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(m_store->read(Setting::Pitch), 1500);
    EXPECT_EQ(m_store->read(Setting::Speed), 13);
    // Below the first item the group shows none, which is stored as -1.
    EXPECT_EQ(m_store->read(Setting::SignalLevel), -1);
    EXPECT_EQ(m_store->read(Setting::DisplayDelay), 12);
}

TEST_F(MainFormTest, ClosingWritesEveryCloseValueWithoutTheSetupDialog)
{
    m_store->write(Setting::Chirp, 1);
    m_store->write(Setting::Qsb, 1);
    m_store->write(Setting::QsbType, 1);
    m_store->write(Setting::DisplayDelay, 4);
    // Deliberately disagrees with the display delay of 4 written just above, so the test can tell
    // which of the two settings the window follows.
    m_store->write(Setting::Display, 9);
    auto window = shownWindow();
    // Changed through the widgets after loading, so the values read back at the end must come from
    // the controls and not from what was stored before.
    child<QSpinBox>(*window, "PitchSpinner")->setValue(900);
    child<QCheckBox>(*window, "PitchDitherCheckBox")->setChecked(true);
    EXPECT_TRUE(window->close());

    // Opens the ini file directly and asks for keys rather than values. Only the presence of a key
    // tells a setting that was written from one that was never stored.
    QSettings file(m_store->fileName(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Setup"));
    // The list comes from the window itself, so a setting added to the closing order is covered
    // here without a change to the test.
    for (const IntSetting *setting : window->closeWriteOrder())
        EXPECT_TRUE(file.contains(QLatin1String(setting->name))) << setting->name;
    // The dialog's own values stay unwritten until its OK is pressed.
    for (const IntSetting *setting : window->configureForm().okWriteOrder())
        EXPECT_FALSE(file.contains(QLatin1String(setting->name))) << setting->name;
    file.endGroup();

    EXPECT_EQ(m_store->read(Setting::Pitch), 900);
    EXPECT_EQ(m_store->read(Setting::PitchDither), 1);
    EXPECT_EQ(m_store->read(Setting::Chirp), 1);
    EXPECT_EQ(m_store->read(Setting::QsbType), 1);
    // "Display" always ends up equal to "Display Delay", which wins at start.
    EXPECT_EQ(m_store->read(Setting::DisplayDelay), 4);
    EXPECT_EQ(m_store->read(Setting::Display), 4);
    // These two were never touched by the test. They appear with their defaults because closing
    // writes the whole list, not just the values that changed.
    EXPECT_EQ(m_store->read(Setting::FontSize), 10);
    EXPECT_EQ(m_store->read(Setting::SingleWordOnly), 0);
}

TEST_F(MainFormTest, AGrayedStoredStateShowsGrayedCountsAsOffAndIsWrittenBack)
{
    // Pairs a checkbox with the setting that stores it, so that writing, showing and reading back
    // run over the same table.
    struct Box
    {
        const char *name;
        const IntSetting *setting;
    };
    const Box boxes[] = {
        {"ChirpCheckBox", &Setting::Chirp},
        {"HandSentCheckBox", &Setting::StraightKey},
        {"QRMCheckBox", &Setting::Qrm},
        {"QSBCheckBox", &Setting::Qsb},
        {"SpeedStepCheckBox", &Setting::SpeedStep},
        {"PitchDitherCheckBox", &Setting::PitchDither},
        {"WeightingCheckBox", &Setting::VariableWeighting},
    };
    // In the store 1 means ticked and 2 means grayed. Qt numbers them the other way round, with
    // PartiallyChecked as 1 and Checked as 2, so a plain cast between the stored value and the
    // check state would swap the two.
    for (const Box &b : boxes)
        m_store->write(*b.setting, 2);
    auto window = shownWindow();
    for (const Box &b : boxes)
        EXPECT_EQ(child<QCheckBox>(*window, b.name)->checkState(), Qt::PartiallyChecked) << b.name;
    // A reference to the engine's live controls, so the checks after each click below see the new
    // values without fetching them again.
    const SignalControls &controls = window->engine().controls();
    EXPECT_FALSE(controls.chirp);
    EXPECT_FALSE(controls.straightKey);
    EXPECT_FALSE(controls.qrm);
    EXPECT_FALSE(controls.qsb);
    EXPECT_FALSE(controls.speedStep);
    EXPECT_FALSE(controls.pitchDither);
    EXPECT_FALSE(controls.variableWeight);
    // A grayed QSB box is not checked, so the fading choices stay hidden.
    EXPECT_TRUE(child<QWidget>(*window, "QSBModeRadioGroup")->isHidden());

    // A click ticks a grayed box, and from then on it is a two-state box.
    auto *chirp = child<QCheckBox>(*window, "ChirpCheckBox");
    chirp->click();
    EXPECT_EQ(chirp->checkState(), Qt::Checked);
    EXPECT_TRUE(controls.chirp);
    auto *qsb = child<QCheckBox>(*window, "QSBCheckBox");
    qsb->click();
    EXPECT_TRUE(controls.qsb);
    EXPECT_FALSE(child<QWidget>(*window, "QSBModeRadioGroup")->isHidden());
    // Two more clicks go from ticked to unticked and back to ticked. A box still in three-state
    // mode would turn gray on the second of them.
    chirp->click();
    EXPECT_EQ(chirp->checkState(), Qt::Unchecked);
    chirp->click();
    EXPECT_EQ(chirp->checkState(), Qt::Checked);

    EXPECT_TRUE(window->close());
    for (const Box &b : boxes) {
        // Only the two boxes clicked above have left the grayed state, so they are stored as 1.
        // The other five must keep their 2, so that closing does not quietly turn a grayed setting
        // on or off.
        const int expected = b.setting == &Setting::Chirp || b.setting == &Setting::Qsb ? 1 : 2;
        EXPECT_EQ(m_store->read(*b.setting), expected) << b.name;
    }
}

// The chirp box reaches the sound from the very next character built, and unticking it
// brings the plain tone back.
TEST_F(MainFormTest, TheChirpBoxChangesTheNextCharacterBuilt)
{
    auto window = shownWindow();
    SessionEngine &engine = window->engine();
    // Renders one character and returns its sound as bytes. The header index is taken before
    // rendering, because that is the header about to be filled. The bytes are copied out, so a
    // later render into the ring cannot change a result already held.
    const auto built = [&engine] {
        const int header = engine.nextHeader();
        engine.renderAndQueue(1);
        const WaveHeader &h = engine.playbackRing().header(header);
        return QByteArray(h.data, static_cast<qsizetype>(h.bufferLength));
    };
    auto *chirp = child<QCheckBox>(*window, "ChirpCheckBox");
    // The comparison only makes sense if the first render is the plain one, so the test stops here
    // if the box starts ticked.
    ASSERT_FALSE(chirp->isChecked());
    const QByteArray plain = built();
    chirp->click();
    const QByteArray chirped = built();
    chirp->click();
    const QByteArray plainAgain = built();
    // Without a minimum size, three empty buffers would pass the size check and look like equal
    // plain tones. Equal lengths show that the chirp alters the samples but not the timing.
    ASSERT_GT(plain.size(), 1000);
    EXPECT_EQ(chirped.size(), plain.size());
    EXPECT_FALSE(chirped == plain);
    // A byte-for-byte match needs the render to repeat itself exactly. Any state left behind by
    // the chirp would show up here.
    EXPECT_TRUE(plainAgain == plain);
}

TEST_F(MainFormTest, ClosingClosesTheSoundDeviceAndLeavesAnArmedRecordingAsItIs)
{
    m_store->write(Setting::Pause, 0);
    auto window = shownWindow();
    // Arming comes before Start, since a recording belongs to the next session. The returned names
    // are kept to check later that no copy text was written.
    const RecordingNames names
        = window->recordAudioFile(m_dir.filePath(QStringLiteral("late")), RecordingType::Wav);
    child<QAction>(*window, "ToolButton3")->trigger();
    m_audio.runFor(2 * kFramesPerSecond);
    // A second Stop makes the window idle at once while buffers are still in flight.
    window->engine().stop();
    window->engine().stop();
    ASSERT_TRUE(window->engine().idle());
    // A precondition: without buffers still out, the zero expected after closing would prove
    // nothing about the close itself.
    ASSERT_GT(window->engine().buffersInFlight(), 0);

    EXPECT_TRUE(window->close());
    // close() hides the window but does not destroy it here, so the engine can still be queried.
    // Every buffer must already be accounted for when close() returns.
    EXPECT_EQ(window->engine().buffersInFlight(), 0);
    // Gives any buffer that was still pending ample virtual time to come back. One that did would
    // run the session's end, disarm the recorder and write the text file.
    m_audio.runFor(5 * kFramesPerSecond);
    QApplication::processEvents();
    // No buffer came back, so the session's end never ran.
    EXPECT_TRUE(window->engine().recorder().isArmed());
    EXPECT_FALSE(QFileInfo::exists(names.textFile));
}

// Covers the dialog's starting folder from both sides: an accepted choice elsewhere must influence
// neither the next dialog nor the process's current folder.
TEST_F(MainFormTest, TheRecordDialogAlwaysOpensInTheCurrentFolderAndLeavesItAsItWas)
{
    auto window = shownWindow();
    const QString current = QDir::currentPath();
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    // The first recording goes to another folder; the dialog is accepted there.
    QString firstFolder;
    // chooseRecordingFile() does not return until its dialog closes, so the checks are queued
    // first and run inside the dialog's event loop. Capturing locals by reference works because
    // the call below ends before they go out of scope. The ASSERT leaves only the lambda, not the
    // test.
    QTimer::singleShot(0, window.get(), [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("WaveSaveDialog"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Create Audio File"));
        firstFolder = dialog->directory().absolutePath();
        dialog->setDirectory(elsewhere);
        dialog->selectFile(QDir(elsewhere).filePath(QStringLiteral("take1")));
        // QFileDialog declares accept() as protected, while it is a public slot of QDialog. The
        // cast makes the call possible, and virtual dispatch still runs the file dialog's own
        // version.
        static_cast<QDialog *>(dialog)->accept();
    });
    window->chooseRecordingFile();
    EXPECT_EQ(firstFolder, QDir(current).absolutePath());
    // The copy text goes beside the audio under the same base name, so choosing "take1" in the
    // other folder gives "take1.txt" there.
    EXPECT_EQ(window->engine().recorder().companionTextFile(),
              QDir(elsewhere).filePath(QStringLiteral("take1.txt")));
    EXPECT_EQ(QDir::currentPath(), current);

    // The next one opens in the process's current folder again, not where the last went.
    QString secondFolder;
    // A new timer is needed for each dialog, since a single shot fires once. Rejecting is enough
    // this time, because only the starting folder matters.
    QTimer::singleShot(0, window.get(), [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        secondFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    window->chooseRecordingFile();
    EXPECT_EQ(secondFolder, QDir(current).absolutePath());
    EXPECT_EQ(QDir::currentPath(), current);
}

TEST_F(MainFormTest, TheFileDialogsCarryTheirTitlesFiltersAndOptions)
{
    m_store->write(Setting::Letters, 40);
    auto window = shownWindow();
    // Whether MP3 is offered depends on the machine, so the expected filter list is built from the
    // recorder's own answer and the test holds either way.
    const bool mp3 = window->engine().recorder().mp3Offered();
    QStringList audioFilters{QStringLiteral("Audio WAV Files (*.wav)")};
    if (mp3)
        audioFilters << QStringLiteral("MP3 Audio Files (*.mp3)");
    // What one dialog must look like, together with the window command that opens it. The member
    // function pointer lets a single loop drive three different commands.
    struct Dialog
    {
        const char *name;
        void (TPaldMainForm::*open)();
        QString title;
        QStringList filters;
        QString selectedFilter;
        QString suffix;
        bool asksBeforeOverwriting;
    };
    // The copy is saved without the dialog's overwrite question, while the other two keep it. For
    // recordings the last filter is preselected, which is MP3 where it is offered and WAV
    // otherwise. The recording dialog has no default suffix.
    const Dialog dialogs[] = {
        {"SaveDialog",
         &TPaldMainForm::saveCopy,
         QStringLiteral("Save To File"),
         {QStringLiteral("Text Files (*.txt)")},
         QStringLiteral("Text Files (*.txt)"),
         QStringLiteral("txt"),
         false},
        {"OpenDialog",
         &TPaldMainForm::openTextFile,
         QStringLiteral("Open"),
         {QStringLiteral("Text Files (*.txt)")},
         QStringLiteral("Text Files (*.txt)"),
         QStringLiteral("txt"),
         true},
        {"WaveSaveDialog", &TPaldMainForm::chooseRecordingFile, QStringLiteral("Create Audio File"),
         audioFilters, audioFilters.constLast(), QString(), true},
    };
    const QString current = QDir::currentPath();
    for (const Dialog &d : dialogs) {
        // Set inside the lambda and checked after the command returns. It catches a command that
        // opens no dialog at all, in which case none of the checks below would have run.
        bool seen = false;
        QTimer::singleShot(0, window.get(), [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << d.name;
            seen = true;
            EXPECT_EQ(dialog->objectName(), QLatin1String(d.name));
            EXPECT_EQ(dialog->windowTitle(), d.title) << d.name;
            EXPECT_EQ(dialog->nameFilters(), d.filters) << d.name;
            EXPECT_EQ(dialog->selectedNameFilter(), d.selectedFilter) << d.name;
            EXPECT_EQ(dialog->defaultSuffix(), d.suffix) << d.name;
            // Qt's option is worded negatively, so the test is inverted to match the table's
            // field.
            EXPECT_EQ(!dialog->testOption(QFileDialog::DontConfirmOverwrite),
                      d.asksBeforeOverwriting)
                << d.name;
            // The comparison goes through string_view because comparing two char pointers would
            // compare addresses. The save dialog is left out, so its starting folder is not fixed
            // by this test.
            if (std::string_view(d.name) != "SaveDialog") {
                EXPECT_EQ(dialog->directory().absolutePath(), QDir(current).absolutePath())
                    << d.name;
            }
            // value(0) yields an empty string when nothing is selected, where indexing an empty
            // list would be an error. Only the end is compared, since the dialog returns a full
            // path.
            if (std::string_view(d.name) == "WaveSaveDialog") {
                EXPECT_TRUE(
                    dialog->selectedFiles().value(0).endsWith(window->defaultRecordingName()));
            }
            // Has to run for every dialog, because the window command stays blocked until the
            // dialog closes.
            dialog->reject();
        });
        (window.get()->*d.open)();
        EXPECT_TRUE(seen) << d.name;
        // A cancelled dialog starts and arms nothing and keeps the current folder.
        EXPECT_EQ(QDir::currentPath(), current) << d.name;
        EXPECT_TRUE(window->engine().idle()) << d.name;
        EXPECT_FALSE(window->engine().recorder().isArmed()) << d.name;
    }
}

TEST_F(MainFormTest, PracticeCommandsShowExactlyWhenTheLessonHoldsEveryCharacter)
{
    auto window = shownWindow();
    // A first start has a lesson of two characters, far from full, so the commands begin hidden.
    EXPECT_FALSE(practiceCommandsShown(*window));
    auto *count = child<QSpinBox>(*window, "CharacterCountSpinEdit");
    EXPECT_EQ(count->maximum(), 40);
    count->setValue(40);
    EXPECT_TRUE(practiceCommandsShown(*window));
    // One below the maximum is the nearest size that must hide the commands again, which also
    // shows that the switch works in both directions.
    count->setValue(39);
    EXPECT_FALSE(practiceCommandsShown(*window));
    window->close();
    // The first window is closed and destroyed before the store is changed, so nothing it writes
    // on closing can replace the value set next.
    window.reset();

    // A full lesson loaded at start shows them from the first show on.
    m_store->write(Setting::Letters, 40);
    window = shownWindow();
    EXPECT_TRUE(practiceCommandsShown(*window));
    // A stored size above the largest lesson is lowered to it.
    window->close();
    window.reset();
    m_store->write(Setting::Letters, 60);
    window = shownWindow();
    EXPECT_EQ(child<QSpinBox>(*window, "CharacterCountSpinEdit")->value(), 40);
    EXPECT_TRUE(practiceCommandsShown(*window));
}

TEST_F(MainFormTest, ClosingDuringASessionStopsItAndKeepsTheWindowOpen)
{
    // With no pause stored, the session is under way as soon as the Start action returns, and the
    // checks below need no virtual time before them.
    m_store->write(Setting::Pause, 0);
    auto window = shownWindow();
    child<QAction>(*window, "ToolButton3")->trigger();
    ASSERT_FALSE(window->engine().idle());
    EXPECT_FALSE(child<QAction>(*window, "ToolButton3")->isEnabled());
    EXPECT_TRUE(child<QAction>(*window, "ToolButton4")->isEnabled());
    // The lesson size is locked while a session runs and is released again when the session ends.
    EXPECT_FALSE(child<QSpinBox>(*window, "CharacterCountSpinEdit")->isEnabled());

    // close() returns false when the window refuses the close event. Here the first attempt only
    // asks the session to stop, and the window stays open until a later attempt finds it idle.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->engine().state(), SessionState::Finishing);

    // Finishing still has sound to play out, so virtual time must run before Start is available
    // and the next close can succeed.
    ASSERT_TRUE(runUntilIdle(*window, 30));
    EXPECT_TRUE(child<QAction>(*window, "ToolButton3")->isEnabled());
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

// Setup during a session stops it first, as Stop does: the dialog never changes what a
// running session plays.
TEST_F(MainFormTest, SetupDuringASessionStopsIt)
{
    m_store->write(Setting::Pause, 0);
    auto window = shownWindow();
    child<QAction>(*window, "ToolButton3")->trigger();
    ASSERT_EQ(window->engine().state(), SessionState::Running);
    ASSERT_TRUE(child<QAction>(*window, "ToolButton1")->isEnabled());
    // Starts with the value that would fail the check, so the test also fails if the dialog never
    // opened and the lambda never ran.
    SessionState whileOpen = SessionState::Running;
    QTimer::singleShot(0, window.get(), [&] {
        whileOpen = window->engine().state();
        // Ends the dialog's event loop. Until then the trigger below does not return.
        window->configureForm().storeAndClose();
    });
    child<QAction>(*window, "ToolButton1")->trigger();
    // The stop has been requested before the dialog appears, but the session is still playing out.
    // Opening Setup therefore does not wait for the sound to end.
    EXPECT_EQ(whileOpen, SessionState::Finishing);
    ASSERT_TRUE(runUntilIdle(*window, 30));
    EXPECT_TRUE(child<QAction>(*window, "ToolButton3")->isEnabled());
}

TEST_F(MainFormTest, TheWindowCannotBeMadeSmallerThanItsLimit)
{
    auto window = shownWindow();
    window->resize(100, 100);
    QApplication::processEvents();
    // The limits apply to the outer window including its frame, whereas resize() sets the size
    // inside it. That is why the frame geometry is compared here and the plain size after the
    // allowed resize below.
    EXPECT_GE(window->frameGeometry().width(), TPaldMainForm::kMinimumWidth);
    EXPECT_GE(window->frameGeometry().height(), TPaldMainForm::kMinimumHeight);
    window->resize(700, 600);
    EXPECT_EQ(window->size(), QSize(700, 600));
}

TEST_F(MainFormTest, StartRunsASessionThatEndsByItselfAfterTheSessionLength)
{
    // Session length is in minutes, so this session ends by itself after 60 virtual seconds.
    m_store->write(Setting::Session, 1);
    m_store->write(Setting::Pause, 0);
    m_store->write(Setting::DisplayDelay, 0); // "Hide": the copy shows only at the end
    auto window = shownWindow();
    auto *sent = child<QTextEdit>(*window, "Sent");
    child<QAction>(*window, "ToolButton3")->trigger();
    ASSERT_FALSE(window->engine().idle());

    // Stops halfway, when the session must still be running, the copy must still be hidden and the
    // clock must read exactly the time played.
    m_audio.runFor(30 * kFramesPerSecond);
    EXPECT_FALSE(window->engine().idle());
    EXPECT_EQ(sent->toPlainText(), CopyDisplay::hideNotice());
    EXPECT_EQ(child<QLabel>(*window, "Label1")->text(), QStringLiteral("00:30"));

    // Together with the 30 seconds already played this allows up to 75, enough for the last
    // character to finish after the minute is over.
    ASSERT_TRUE(runUntilIdle(*window, 45));
    // The audio clock counts frames, so dividing by the frame rate gives whole seconds. The window
    // of 60 to 63 lets the session overrun its minute a little but never end early.
    const std::int64_t seconds = m_audio.now() / kFramesPerSecond;
    EXPECT_GE(seconds, 60);
    EXPECT_LE(seconds, 63);
    // The clock shows the session length even though the sound may have run up to three seconds
    // longer.
    EXPECT_EQ(child<QLabel>(*window, "Label1")->text(), QStringLiteral("01:00"));
    const QString copy = sent->toPlainText();
    EXPECT_FALSE(copy.isEmpty());
    EXPECT_FALSE(copy.contains(CopyDisplay::kHideNoticeLine1));
    // The text box must match the engine's own copy exactly, so nothing from the hidden phase may
    // remain and nothing may be missing.
    EXPECT_EQ(copy, window->engine().copyDisplay().text());
    const QLabel *status = window->findChild<QLabel *>(QStringLiteral("StatusBar1Panel"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().endsWith(QStringLiteral(" characters sent")));
    // The status line has its own font and must not pick up the bold 10-point font of the copy.
    EXPECT_EQ(status->font().pointSize(), 12);
    EXPECT_FALSE(status->font().bold());
    EXPECT_TRUE(child<QAction>(*window, "ToolButton3")->isEnabled());
    EXPECT_FALSE(child<QAction>(*window, "ToolButton4")->isEnabled());
    EXPECT_TRUE(child<QSpinBox>(*window, "CharacterCountSpinEdit")->isEnabled());
}

TEST_F(MainFormTest, PlacementIsSavedAtCloseAndRestoredAtShow)
{
    auto window = shownWindow();
    window->setGeometry(40, 30, 700, 560);
    QApplication::processEvents();
    // Read back instead of assuming the requested rectangle, because the platform may adjust it.
    // The stored values are then compared with what the window really had.
    const QRect placed = window->geometry();
    EXPECT_TRUE(window->close());
    window.reset();

    const QString section = QStringLiteral("FormState");
    EXPECT_EQ(m_store->ReadString(section, QStringLiteral("Saved"), QString()),
              QStringLiteral("1"));
    EXPECT_EQ(m_store->ReadString(section, QStringLiteral("Maximized"), QString()),
              QStringLiteral("0"));
    // Right and Bottom are stored as left plus width and top plus height. QRect::right() would be
    // one less: for a left of 40 and a width of 700 the store holds 740, while right() gives 739.
    EXPECT_EQ(m_store->ReadInteger(section, QStringLiteral("Left"), -1), placed.left());
    EXPECT_EQ(m_store->ReadInteger(section, QStringLiteral("Top"), -1), placed.top());
    EXPECT_EQ(m_store->ReadInteger(section, QStringLiteral("Right"), -1),
              placed.left() + placed.width());
    EXPECT_EQ(m_store->ReadInteger(section, QStringLiteral("Bottom"), -1),
              placed.top() + placed.height());

    window = shownWindow();
    EXPECT_EQ(window->geometry(), placed);

    // Hidden and shown again (as from the tray), the window goes back to the stored place.
    window->hide();
    // Moved while hidden, so finding the old rectangle again after show() proves that showing
    // restores the stored place and does not merely leave the window where it was.
    window->setGeometry(10, 10, 680, 540);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->geometry(), placed);
}

TEST_F(MainFormTest, APlacementOffEveryScreenMovesToTheOrigin)
{
    const QString section = QStringLiteral("FormState");
    // Edges are stored, not sizes: 20700 - 20000 gives a width of 700 and 15560 - 15000 a height
    // of 560, which are the sizes expected back below.
    m_store->WriteInteger(section, QStringLiteral("Left"), 20000);
    m_store->WriteInteger(section, QStringLiteral("Top"), 15000);
    m_store->WriteInteger(section, QStringLiteral("Right"), 20700);
    m_store->WriteInteger(section, QStringLiteral("Bottom"), 15560);
    m_store->WriteBool(section, QStringLiteral("Maximized"), false);
    m_store->WriteBool(section, QStringLiteral("Saved"), true);
    auto window = shownWindow();
    // The corner of the outer window goes to the origin; the size is kept.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(window->size(), QSize(700, 560));
}

TEST_F(MainFormTest, SelectFontStoresOnlyItsSizeAndName)
{
    auto window = shownWindow();
    QFont chosen(QStringLiteral("Courier New"), 14);
    chosen.setItalic(true);
    // Applies a font directly, without opening the font dialog. The style takes effect for the
    // current window, but only the size and the name go to the store.
    window->applyCopyFont(chosen);
    EXPECT_EQ(child<QTextEdit>(*window, "Sent")->font().italic(), true);
    EXPECT_EQ(m_store->read(Setting::FontSize), 14);
    EXPECT_EQ(m_store->read(Setting::FontName), QStringLiteral("Courier New"));
    EXPECT_TRUE(window->close());
    window.reset();

    window = shownWindow();
    const QFont shown = child<QTextEdit>(*window, "Sent")->font();
    EXPECT_EQ(shown.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(shown.pointSize(), 14);
    // The italic chosen earlier is gone and bold is back, because a new window builds the copy
    // font from the stored name and size plus its own bold style.
    EXPECT_FALSE(shown.italic());
    EXPECT_TRUE(shown.bold());
}

TEST_F(MainFormTest, ADropPlaysTheLastTextFileReported)
{
    // The three files have different contents, so the practice list shows which one was played.
    // The .doc in the middle must not stop the text file after it from being taken.
    const QString a = writeFile(QStringLiteral("drop/a.txt"), "aaa\n");
    const QString b = writeFile(QStringLiteral("drop/b.doc"), "bbb\n");
    const QString c = writeFile(QStringLiteral("drop/c.txt"), "ccc de\nk\n");
    m_store->write(Setting::Letters, 40);
    auto window = shownWindow();

    window->dropUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(c)});

    ASSERT_FALSE(window->engine().idle());
    // Each line of the file becomes one entry without its line break, so "ccc de" stays together
    // and "k" stands alone.
    EXPECT_EQ(window->engine().textFeed().practiceList(), (QList<QByteArray>{"ccc de", "k"}));

    // A second drop while the session runs neither stops nor replaces it.
    window->dropUrls({QUrl::fromLocalFile(a)});
    EXPECT_EQ(window->engine().textFeed().practiceList(), (QList<QByteArray>{"ccc de", "k"}));

    ASSERT_TRUE(runUntilIdle(*window, 60));
    // Case is ignored because the file holds lower case and the copy may be displayed in another
    // case.
    EXPECT_TRUE(child<QTextEdit>(*window, "Sent")
                    ->toPlainText()
                    .contains(QStringLiteral("CCC"), Qt::CaseInsensitive));
}

TEST_F(MainFormTest, ADropIsIgnoredUnlessTheLessonIsFullAndTheLastFileIsText)
{
    const QString a = writeFile(QStringLiteral("drop/a.txt"), "aaa\n");
    const QString b = writeFile(QStringLiteral("drop/b.doc"), "bbb\n");
    m_store->write(Setting::Letters, 40);
    auto window = shownWindow();
    // Dropping works in two steps: dropItem() reports one file at a time and dropFinished() acts
    // on the last one reported. Here that is the .doc, so the valid text file before it is not
    // played as a substitute.
    window->dropItem(a);
    window->dropItem(b);
    window->dropFinished();
    EXPECT_TRUE(window->engine().idle());

    // The same text file that would play in a full lesson is ignored with ten characters, so the
    // lesson size alone decides this case.
    child<QSpinBox>(*window, "CharacterCountSpinEdit")->setValue(10);
    window->dropItem(a);
    window->dropFinished();
    EXPECT_TRUE(window->engine().idle());
}

TEST_F(MainFormTest, TheWordsMenuListsTheWordFilesAndPlaysTheChosenOne)
{
    writeFile(QStringLiteral("Word Files/alpha.txt"), "cat\ndog\n");
    // The ampersand matters because Qt menus treat a single one as a shortcut marker. It has to be
    // doubled in the caption but must stay single in the stored file name.
    writeFile(QStringLiteral("Word Files/b&b.txt"), "tree\n");
    writeFile(QStringLiteral("Word Files/notes.doc"), "x\n");
    m_store->write(Setting::Letters, 40);
    auto window = shownWindow();

    window->fillWordsMenu();
    auto *menu = child<QMenu>(*window, "WordsPopupMenu");
    QStringList captions;
    for (QAction *action : menu->actions())
        captions << action->text();
    // Sorted before comparing, so the test does not depend on the order in which the folder was
    // listed.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("alpha.txt"), QStringLiteral("b&&b.txt")}));
    // Opening again refills rather than appends.
    window->fillWordsMenu();
    // Still two entries after a second fill. The same menu object is reused, so the old entries
    // have to be cleared each time.
    EXPECT_EQ(menu->actions().size(), 2);

    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("b&&b.txt"))
            action->trigger();
    // Stored relative to the program's folder, with backslashes on every platform and with the
    // single ampersand of the real file name rather than the doubled one of the caption.
    EXPECT_EQ(m_store->read(Setting::CommonWordFile), QStringLiteral("\\Word Files\\b&b.txt"));
    ASSERT_FALSE(window->engine().idle());
    EXPECT_EQ(window->engine().textFeed().practiceList(), (QList<QByteArray>{"tree"}));
    EXPECT_TRUE(window->engine().textFeed().flags().words);
    // The session must be idle again before the Words button is tried, since it could not
    // otherwise be seen to start a new one.
    window->engine().stop();
    ASSERT_TRUE(runUntilIdle(*window, 60));

    // The Words button plays the current list again.
    child<QAction>(*window, "ToolButton7")->trigger();
    EXPECT_FALSE(window->engine().idle());
}

TEST_F(MainFormTest, MissingMaterialDoesNothingAndAnUnreadableFileIsReported)
{
    m_store->write(Setting::Letters, 40);
    auto window = shownWindow();
    // A missing folder is an ordinary situation and stays silent. A named file that cannot be
    // read, tried further down, does produce a message.
    child<QAction>(*window, "ToolButton7")->trigger(); // no "Word Files" here
    child<QAction>(*window, "ToolButton8")->trigger(); // no "QSO Files" here
    EXPECT_TRUE(window->engine().idle());
    EXPECT_TRUE(m_messages.isEmpty());

    window->playTextFile(m_dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_TRUE(window->engine().idle());
    EXPECT_EQ(m_messages.size(), 1);
    // After the failed start the commands must be back in their idle state. Otherwise the user
    // would face a disabled Start with nothing running to stop.
    EXPECT_TRUE(child<QAction>(*window, "ToolButton3")->isEnabled());
    EXPECT_TRUE(child<QAction>(*window, "ToolButton6")->isEnabled());
    EXPECT_FALSE(child<QAction>(*window, "ToolButton4")->isEnabled());
}

TEST_F(MainFormTest, AQsoFileFromTheMenuPlaysOneConversation)
{
    // Blanks at both ends are part of the test file. The final comparison trims and lowers the
    // copy, so only the words and their order count.
    writeFile(QStringLiteral("QSO Files/short.txt"), "  cq cq de k1abc k  \n");
    m_store->write(Setting::Letters, 40);
    auto window = shownWindow();
    window->fillQsoMenu();
    auto *menu = child<QMenu>(*window, "QSOPopupMenu");
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions().constFirst()->trigger();
    EXPECT_EQ(m_store->read(Setting::QsoFile), QStringLiteral("\\QSO Files\\short.txt"));
    ASSERT_FALSE(window->engine().idle());
    EXPECT_TRUE(window->engine().textFeed().flags().qso);
    // One conversation ends the session by itself, without a Stop, which is why the copy can be
    // compared with the whole text.
    ASSERT_TRUE(runUntilIdle(*window, 120));
    EXPECT_EQ(child<QTextEdit>(*window, "Sent")->toPlainText().trimmed().toLower(),
              QStringLiteral("cq cq de k1abc k"));
}

TEST_F(MainFormTest, SetupWritesTheDialogValuesAndCopiesThemBack)
{
    m_store->write(Setting::Letters, 40);
    m_store->write(Setting::WordFilter, 5);
    m_store->write(Setting::MaxWordLength, 7);
    m_store->write(Setting::Session, 9);
    auto window = shownWindow();
    // Starts false so that the first check fails if the lambda never ran. The second use expects
    // false and relies on the value being true from the first.
    bool tabVisible = false;
    QTimer::singleShot(0, window.get(), [&] {
        tabVisible = window->configureForm().commonWordsTabVisible();
        window->configureForm().storeAndClose();
    });
    window->showSetup();
    EXPECT_TRUE(tabVisible);
    // Every value but those written only when the learner changes them.
    const std::set<const IntSetting *> onlyWhenChanged{
        &Setting::Timing, &Setting::KeyingEdge, &Setting::IntroduceNewCharacters,
        &Setting::FavourWeak, &Setting::TypeWhileListening, &Setting::Theme,
        // The key page.
        &Setting::KeySource, &Setting::KeyMidiDitNote, &Setting::KeyMidiDahNote,
        &Setting::KeyMidiStraightNote, &Setting::KeyerMode, &Setting::KeyerWpm,
        &Setting::KeyerWeighting, &Setting::SwapPaddles, &Setting::SidetoneOn,
        &Setting::KeyboardDitScanCode, &Setting::KeyboardDahScanCode,
        &Setting::KeyboardStraightScanCode};
    // Checks both directions at once: a setting in the set above must be missing from the file,
    // and any other one must be present. A setting newly added to the OK order therefore fails
    // here until it is placed on the right side.
    for (const IntSetting *setting : window->configureForm().okWriteOrder())
        EXPECT_EQ(QSettings(m_store->fileName(), QSettings::IniFormat)
                      .contains(QStringLiteral("Setup/%1").arg(QLatin1String(setting->name))),
                  !onlyWhenChanged.count(setting))
            << setting->name;
    // The window must take over the dialog's values straight away, not just find them in the store
    // at the next start.
    EXPECT_EQ(window->wordListSettings().wordFilter, 5);
    EXPECT_EQ(window->wordListSettings().maxWordLength, 7);
    EXPECT_EQ(window->engine().sessionLengthMinutes(), 9);

    // With a smaller lesson the "Common Words" page is hidden.
    child<QSpinBox>(*window, "CharacterCountSpinEdit")->setValue(5);
    QTimer::singleShot(0, window.get(), [&] {
        tabVisible = window->configureForm().commonWordsTabVisible();
        window->configureForm().storeAndClose();
    });
    window->showSetup();
    EXPECT_FALSE(tabVisible);
    EXPECT_EQ(m_store->read(Setting::Session1), 31);
}

TEST_F(MainFormTest, ACharacterSpeedRelabelsTheEffectiveSpeedsAndReturnsToFull)
{
    auto window = shownWindow();
    auto *speed = child<RadioGroup>(*window, "RadioGroup1");
    auto *effective = child<RadioGroup>(*window, "CodeSpeedRadioGroup");
    auto *dither = child<QCheckBox>(*window, "SpeedStepCheckBox");
    // The second item is 20 wpm, so the effective labels become eighths of 20 with the fraction
    // dropped: 17.5 shows as 17 and 2.5 as 2.
    speed->button(1)->click();
    const std::array<const char *, 8> labels{"20", "17", "15", "12", "10", "7", "5", "2"};
    for (int i = 0; i < effective->count(); ++i)
        EXPECT_EQ(effective->button(i)->text(), QLatin1String(labels.at(i))) << i;
    EXPECT_TRUE(dither->isEnabled());

    // Item 4 is four eighths below full speed, so 20 wpm becomes 10 and the spacing drops from
    // 1000 to 500. Speed dither needs the full spacing and is switched off.
    effective->button(4)->click();
    EXPECT_FALSE(dither->isEnabled());
    EXPECT_EQ(window->engine().controls().speed.spacing, 500);
    // The name is built from the lesson size, the character speed and the effective speed, so 2
    // characters at 20 and 10 wpm give "02_20_10".
    EXPECT_EQ(window->defaultRecordingName(), QStringLiteral("PaldMorse_02_20_10"));

    // Choosing another character speed discards the slower effective speed and goes back to item
    // 0. That is why the name below ends in 15_15 and not in a reduced speed.
    speed->button(0)->click();
    EXPECT_EQ(effective->itemIndex(), 0);
    EXPECT_EQ(window->engine().controls().speed.spacing, 1000);
    EXPECT_FALSE(dither->isEnabled()); // 15 wpm offers no speed dither
    EXPECT_EQ(window->defaultRecordingName(), QStringLiteral("PaldMorse_02_15_15"));
}

// A stored effective speed of -1 shows no item and keeps the full spacing; speed dither,
// offered only with item 0 chosen, is unavailable in the window and silent in the sound,
// as a render from the same settings has it.
TEST_F(MainFormTest, NoStoredEffectiveSpeedLeavesSpeedDitherUnavailable)
{
    m_store->write(Setting::Speed, 2);
    m_store->write(Setting::Delay, -1);
    m_store->write(Setting::SpeedStep, 1);
    // Reads the same settings without any window, as a render does. Both ways of loading have to
    // agree that dither is off.
    EXPECT_FALSE(EngineSettings::fromStore(*m_store).controls.speedDitherOn());
    auto window = shownWindow();
    auto *effective = child<RadioGroup>(*window, "CodeSpeedRadioGroup");
    auto *dither = child<QCheckBox>(*window, "SpeedStepCheckBox");
    EXPECT_EQ(effective->itemIndex(), -1);
    // The tick survives although the box is disabled, so the user's stored choice is kept and
    // takes effect as soon as item 0 is chosen below.
    EXPECT_TRUE(dither->isChecked());
    EXPECT_FALSE(dither->isEnabled());
    EXPECT_FALSE(window->engine().controls().speedDitherOn());
    EXPECT_EQ(window->engine().controls().speed.spacing, 1000);

    effective->button(0)->click();
    EXPECT_TRUE(dither->isEnabled());
    EXPECT_TRUE(window->engine().controls().speedDitherOn());
}

TEST_F(MainFormTest, SignalControlsReachTheEngineOnEveryChange)
{
    auto window = shownWindow();
    // Held by reference, so each check reads what the engine would use at that moment, with no
    // need to start a session.
    SignalControls &controls = window->engine().controls();
    child<QCheckBox>(*window, "QSBCheckBox")->click();
    EXPECT_TRUE(controls.qsb);
    EXPECT_FALSE(child<QWidget>(*window, "QSBModeRadioGroup")->isHidden());
    EXPECT_FALSE(child<QWidget>(*window, "QSBTypeRadioGroup")->isHidden());
    child<RadioGroup>(*window, "QSBTypeRadioGroup")->button(1)->click();
    EXPECT_EQ(controls.qsbType, 1);
    child<RadioGroup>(*window, "NoiseRadioGroup")->button(4)->click();
    EXPECT_EQ(controls.noiseIndex, 4);
    child<QCheckBox>(*window, "HandSentCheckBox")->click();
    EXPECT_TRUE(controls.straightKey);
    child<QSpinBox>(*window, "PitchSpinner")->setValue(1000);
    EXPECT_EQ(controls.pitch, 1000);
    child<QCheckBox>(*window, "QSBCheckBox")->click();
    EXPECT_TRUE(child<QWidget>(*window, "QSBModeRadioGroup")->isHidden());
}

TEST_F(MainFormTest, RecordAudioFileArmsARecordingOfTheNextSession)
{
    m_store->write(Setting::Pause, 0);
    m_store->write(Setting::Session, 1);
    auto window = shownWindow();
    const QString chosen = m_dir.filePath(QStringLiteral("take1"));
    const RecordingNames names = window->recordAudioFile(chosen, RecordingType::Wav);
    // The chosen name has no extension. The type supplies ".wav" for the audio, and the copy text
    // takes the same base name with ".txt".
    EXPECT_EQ(names.audioFile, chosen + QStringLiteral(".wav"));
    EXPECT_EQ(names.textFile, chosen + QStringLiteral(".txt"));
    EXPECT_TRUE(window->engine().recorder().isArmed());

    child<QAction>(*window, "ToolButton3")->trigger();
    ASSERT_TRUE(runUntilIdle(*window, 90));
    // A recording covers a single session, so the recorder is disarmed once that session has ended
    // and the next Start would not record over the file.
    EXPECT_FALSE(window->engine().recorder().isArmed());
    EXPECT_GT(QFileInfo(names.audioFile).size(), 46);
    QFile text(names.textFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_FALSE(text.readAll().trimmed().isEmpty());

    // A name whose copy text would be saved over its audio (its text name links to the
    // audio) is refused with a message, and the file of that name stays as it was.
    const QString same = m_dir.filePath(QStringLiteral("same.wav"));
    QFile existing(same);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("precious");
    existing.close();
    // Makes "same.txt" point to "same.wav", so the two names differ as text but lead to one file.
    // Comparing the names alone would not notice the clash.
    ASSERT_TRUE(QFile::link(same, m_dir.filePath(QStringLiteral("same.txt"))));
    m_messages.clear();
    // Refusal is reported by empty names, and the recorder must stay disarmed.
    EXPECT_TRUE(window->recordAudioFile(same, RecordingType::Wav).audioFile.isEmpty());
    EXPECT_FALSE(window->engine().recorder().isArmed());
    // The message comes just after the command has returned, from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_messages.isEmpty(); }, 5000));
    // One more event round lets a duplicate message arrive before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().startsWith(QStringLiteral("Record Audio File: ")))
        << qPrintable(m_messages.first());
    // Reading the content back shows that the refusal came before the existing file was opened for
    // writing, which would have emptied it.
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("precious"));
}

TEST_F(MainFormTest, FinishClosesAnIdleWindow)
{
    auto window = shownWindow();
    child<QAction>(*window, "ToolButton10")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    // The placement mark in the store shows that Finish goes through the normal close, with
    // everything that is saved there, and does not just hide the window.
    EXPECT_EQ(m_store->ReadString(QStringLiteral("FormState"), QStringLiteral("Saved"), QString()),
              QStringLiteral("1"));
}

TEST_F(MainFormTest, HooksRunForAboutAndCheckCopy)
{
    m_store->write(Setting::Pause, 0);
    auto window = shownWindow();
    // Counters rather than flags, so a handler called twice for one action is caught as well.
    int about = 0;
    int check = 0;
    window->setAboutHandler([&about] { ++about; });
    window->setCheckCopyHandler([&check] { ++check; });
    child<QAction>(*window, "About1")->trigger();
    EXPECT_EQ(about, 1);

    // Before any session there is nothing to grade.
    EXPECT_FALSE(child<QAction>(*window, "ToolButtonCheckCopy")->isEnabled());
    // Called directly, past the disabled action. The command has its own check and must not rely
    // on the button being off.
    window->checkCopy();
    EXPECT_EQ(check, 0);

    child<QAction>(*window, "ToolButton3")->trigger();
    // A copy can be graded only after the session has ended, so the command stays off while one is
    // running.
    EXPECT_FALSE(child<QAction>(*window, "ToolButtonCheckCopy")->isEnabled());
    window->engine().stop();
    ASSERT_TRUE(runUntilIdle(*window, 30));
    EXPECT_TRUE(child<QAction>(*window, "ToolButtonCheckCopy")->isEnabled());
    child<QAction>(*window, "ToolButtonCheckCopy")->trigger();
    // The toolbar button and the menu entry both lead to the same handler, so the count reaches 2.
    child<QAction>(*window, "CheckCopy1")->trigger();
    EXPECT_EQ(check, 2);
}

} // namespace

// Sits outside the unnamed namespace but can still use the fixture, because names from such a
// namespace stay visible in the rest of the same source file.
TEST_F(MainFormTest, StandardTimingFromTheSetupDialogReachesTheEngineAndTheEffectiveLabels)
{
    auto window = shownWindow();
    auto *speed = child<RadioGroup>(*window, "RadioGroup1");
    auto *effective = child<RadioGroup>(*window, "CodeSpeedRadioGroup");
    speed->button(0)->click(); // 15 wpm: the slowest item gives 1.875 wpm
    EXPECT_EQ(effective->button(7)->text(), QStringLiteral("1"));
    EXPECT_FALSE(window->engine().controls().style.standard());

    // Works on the dialog's real controls from inside its event loop. Choosing the standard timing
    // has to enable the edge field at once, before the value is set and the dialog stored.
    QTimer::singleShot(0, window.get(), [&] {
        child<QRadioButton>(window->configureForm(), "TimingRadioGroupItem1")->click();
        auto *edge = child<QSpinBox>(window->configureForm(), "KeyingEdgeSpinEdit");
        EXPECT_TRUE(edge->isEnabled());
        edge->setValue(8);
        window->configureForm().storeAndClose();
    });
    window->showSetup();
    EXPECT_EQ(m_store->read(Setting::Timing), 1);
    EXPECT_EQ(m_store->read(Setting::KeyingEdge), 8);
    const SynthesisStyle &style = window->engine().controls().style;
    EXPECT_TRUE(style.standard());
    EXPECT_EQ(style.edgeMs, 8);
    // In standard timing each item shows the speed it gives; the slowest is 2 wpm.
    const std::array<const char *, 8> labels{"15", "13", "11", "9", "7", "5", "3", "2"};
    for (int i = 0; i < effective->count(); ++i)
        EXPECT_EQ(effective->button(i)->text(), QLatin1String(labels.at(i))) << i;

    // Back to Classic: the labels are the classic ones again.
    QTimer::singleShot(0, window.get(), [&] {
        child<QRadioButton>(window->configureForm(), "TimingRadioGroupItem0")->click();
        EXPECT_FALSE(child<QSpinBox>(window->configureForm(), "KeyingEdgeSpinEdit")->isEnabled());
        window->configureForm().storeAndClose();
    });
    window->showSetup();
    EXPECT_FALSE(window->engine().controls().style.standard());
    EXPECT_EQ(effective->button(7)->text(), QStringLiteral("1"));
}

TEST_F(MainFormTest, ClosingWithoutTheSetupDialogLeavesTheTimingUnwritten)
{
    auto window = shownWindow();
    EXPECT_TRUE(window->close());
    // Reads the ini file itself, because only a missing key shows that closing left the timing
    // alone rather than storing its default.
    QSettings file(m_store->fileName(), QSettings::IniFormat);
    EXPECT_FALSE(file.contains(QStringLiteral("Setup/Timing")));
    EXPECT_FALSE(file.contains(QStringLiteral("Setup/Keying Edge")));
}

TEST_F(MainFormTest, AStoredStandardTimingLabelsTheEffectiveSpeedsFromTheStart)
{
    m_store->write(Setting::Timing, 1);
    // Index 0 is 15 wpm, a speed at which the two timings label the slowest item differently. A
    // "2" there proves that the stored timing was applied before the labels were made.
    m_store->write(Setting::Speed, 0);
    auto window = shownWindow();
    EXPECT_TRUE(window->engine().controls().style.standard());
    auto *effective = child<RadioGroup>(*window, "CodeSpeedRadioGroup");
    EXPECT_EQ(effective->button(7)->text(), QStringLiteral("2"));
    EXPECT_EQ(effective->button(1)->text(), QStringLiteral("13"));
}
