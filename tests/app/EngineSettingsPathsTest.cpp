/*
 * Writes a set of values into the settings file, starts an engine from it once through the render
 * command and once through the trainer window, and compares the two. engineState turns an engine
 * into one line of text, taken from the renderer by a hook just before it starts and from the
 * window once it is shown. The two lines must be equal, and must also hold the words listed for
 * the case, since both sides could be wrong in the same way. The file has to be written and closed
 * before either side reads it.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include "app/TPaldMainForm.h"
#include "audio/VirtualBackend.h"
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"
#include "session/CopyDisplay.h"
#include "session/SessionEngine.h"

namespace {

// Everything of the engine that comes from the stored settings, one "name=value" a word.
QString engineState(SessionEngine &engine)
{
    const SignalControls &c = engine.controls();
    // Both sides are read through this one list, so a setting missing from it is not compared at
    // all. A new engine setting needs a line here.
    const std::pair<const char *, int> values[] = {
        {"pitch", c.pitch},
        {"charSpeedIndex", c.speed.charSpeedIndex},
        {"charSpeed", c.speed.charSpeed},
        {"effectiveIndex", c.speed.effectiveIndex},
        {"spacing", c.speed.spacing},
        {"speedStepEnabled", c.speed.speedStepEnabled},
        {"signalIndex", c.signalIndex},
        {"noiseIndex", c.noiseIndex},
        {"qsb", c.qsb},
        {"qsbMode", c.qsbMode},
        {"qsbType", c.qsbType},
        {"chirp", c.chirp},
        {"straightKey", c.straightKey},
        {"variableWeight", c.variableWeight},
        {"speedStep", c.speedStep},
        {"pitchDither", c.pitchDither},
        {"qrm", c.qrm},
        {"fistQuality", c.fistQuality},
        {"speedDitherSize", c.speedDitherSize},
        {"standard", c.style.standard()},
        {"edgeMs", c.style.edgeMs},
        {"sessionMinutes", engine.sessionLengthMinutes()},
        {"useMfj", engine.useMfj()},
        {"lessonSize", engine.lesson().lessonSize()},
        {"favourRecent", engine.lesson().favourRecent()},
        {"favourWeak", engine.lesson().favourWeak()},
        {"displayDelay", engine.copyDisplay().displayDelay()},
        {"singleWordsOnly", engine.copyDisplay().singleWordsOnly()},
    };
    QStringList words;
    for (const auto &[name, value] : values)
        words << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
    // The line is split again at the spaces, so neither a name nor a value may contain one.
    return words.join(QLatin1Char(' '));
}

// One content of the settings file; keys that are not listed stay unset and so take their
// defaults.
struct StoredCase
{
    const char *name;
    std::vector<std::pair<const char *, int>> stored;
    // Words engineState must hold, as the learner sees the controls.
    QStringList expected;
};

// The same settings file read by the trainer window and by render gives the same engine.
TEST(EngineSettingsPathsTest, WindowAndRenderTakeTheSameEngineFromTheStore)
{
    // The odd rows show how stored values are brought into range: a pitch of 90 becomes 350 and
    // 5000 becomes 1500, a session of 0 becomes 1 minute and 99 becomes 60, a display delay of 40
    // becomes 20. Flags differ among themselves: a stored 2 turns Use MFJ on but leaves Chirp off.
    // Speed -1 stays as the index and gives 10 WPM.
    const StoredCase cases[] = {
        {"defaults", {}, {"charSpeed=25", "displayDelay=0", "singleWordsOnly=0", "lessonSize=2"}},
        {"odd values",
         {{"Single Word Only", 2},
          {"Speed", -1},
          {"Delay", 3},
          {"Noise Level", -2},
          {"Signal Level", 12},
          {"QSB", 1},
          {"QSB Mode", -1},
          {"QSB Type", 5},
          {"Pitch", 90},
          {"Letters", 500},
          {"Session", 0},
          {"Display Delay", 40},
          {"Chirp", 2},
          {"Use MFJ", 2},
          {"Favour Recent", 3},
          {"Favour Weak Characters", 1},
          {"Timing", 1},
          {"Keying Edge", 30},
          {"Straight Key Fist", 1},
          {"Speed Dither Size", 1}},
         {"singleWordsOnly=1", "charSpeedIndex=-1", "charSpeed=10", "effectiveIndex=3",
          "spacing=625", "noiseIndex=0", "signalIndex=7", "qsbMode=0", "qsbType=1", "pitch=350",
          "sessionMinutes=1", "displayDelay=20", "chirp=0", "useMfj=1", "favourRecent=1",
          "favourWeak=1"}},
        {"the other ends",
         {{"Single Word Only", 1},
          {"Speed", 40},
          {"Delay", -1},
          {"Pitch", 5000},
          {"Letters", -3},
          {"Session", 99},
          {"Display Delay", -1},
          {"Speed Step", 1},
          {"Pitch Dither", 1},
          {"Noise Level", 9},
          {"Signal Level", -1},
          {"Variable Weighting", 1},
          {"QRM", 1}},
         // No effective item: full spacing, and no speed dither, offered only at item 0.
         {"singleWordsOnly=1", "charSpeed=80", "effectiveIndex=-1", "spacing=1000",
          "speedStepEnabled=0", "pitch=1500", "sessionMinutes=60", "lessonSize=2", "displayDelay=0",
          "noiseIndex=4", "signalIndex=0", "qrm=1"}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const StoredCase &k : cases) {
        SCOPED_TRACE(k.name);
        {
            // The block matters: QSettings writes its changes out at the latest when it is
            // destroyed, which must happen before the readers below open the same settings.
            QSettings file(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("Orvan Software"), QStringLiteral("Pald Morse Trainer"));
            // Removes the keys of the case before, which would otherwise leak into this one.
            file.clear();
            for (const auto &[key, value] : k.stored)
                file.setValue(QStringLiteral("Setup/%1").arg(QLatin1String(key)), value);
        }

        // Only -o is given, so no option on the command line hides a stored setting.
        RenderOptions options;
        QString error;
        ASSERT_TRUE(
            parseRenderOptions({QStringLiteral("-o"), dir.filePath("state.wav")}, &options, &error))
            << qPrintable(error);
        SessionRenderer renderer(options);
        QString rendered;
        renderer.setBeforeStart(
            [&rendered](SessionEngine &engine) { rendered = engineState(engine); });
        // Once the state is taken, the render is stopped as TERM stops it.
        renderer.setStopSignal([&rendered] { return rendered.isEmpty() ? 0 : 15; });
        // The stop signal reads 0 until the hook has filled rendered and 15 from then on, so the
        // run ends early instead of sending a whole session.
        renderer.run();
        // Without this check, a hook that was never called would show up only as a puzzling
        // difference below.
        ASSERT_FALSE(rendered.isEmpty());

        // Declared before the window, which keeps a pointer to it, so that it is destroyed after
        // the window.
        VirtualBackend audio;
        TPaldMainForm::Options windowOptions;
        windowOptions.audio = &audio;
        windowOptions.messageHandler = [](const QString &, const QString &) {
        };
        TPaldMainForm window(std::move(windowOptions));
        window.show();
        // Lets the steps that showing the window has queued run before the engine is read.
        QApplication::processEvents();
        const QString shown = engineState(window.engine());

        // Compared as std::string so that a failure prints both lines in readable form.
        EXPECT_EQ(shown.toStdString(), rendered.toStdString());
        const QStringList words = shown.split(QLatin1Char(' '));
        // Whole words are compared, so "charSpeed=80" cannot be met by part of a longer entry.
        for (const QString &word : k.expected)
            EXPECT_TRUE(words.contains(word)) << qPrintable(word) << " in " << qPrintable(shown);
    }
}

} // namespace
