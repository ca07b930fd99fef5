// Makes the screenshots of the trainer's windows for the documentation: every window is
// built as the program builds it, filled with a repeatable example and grabbed to a PNG.
// Run it with a private XDG_CONFIG_HOME and XDG_DATA_HOME (docs/make-screenshots.sh does);
// it writes the settings and the progress record it needs there.

#include <cstdio>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimeZone>

#include "app/AppIcon.h"
#include "app/AppIdentity.h"
#include "app/AppTheme.h"
#include "app/CallsignLadderWindow.h"
#include "app/DrillCommands.h"
#include "app/ProficiencyTestWindow.h"
#include "app/RecognitionDrillWindow.h"
#include "app/SendWindow.h"
#include "app/TAboutForm.h"
#include "app/TMP3RecordingForm.h"
#include "app/TPaldMainForm.h"
#include "app/widgets/TConfigureForm.h"
#include "audio/VirtualBackend.h"
#include "grading/CheckCopyContext.h"
#include "grading/CopyGrade.h"
#include "grading/GradeToken.h"
#include "grading/GradedSession.h"
#include "grading/ProgressRecord.h"
#include "grading/RecognitionRecord.h"
#include "grading/widgets/CheckCopyDialog.h"
#include "grading/widgets/ProgressWindow.h"
#include "morse/CharacterList.h"
#include "morse/widgets/TDefineMorseForm.h"
#include "session/CharacterPlayer.h"
#include "session/RecognitionDrill.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"

namespace {

// Audio lengths in this tool are counted in frames, so seconds are multiplied by this: 90 seconds
// of session are 90 * 44100 = 3,969,000 frames. The 64-bit type keeps such products clear of int
// overflow.
constexpr std::int64_t kFramesPerSecond = 44100;
// Shared by the session, the grading context and the made-up drills, so that the pictures show the
// same lesson.
constexpr int kSessionLesson = 12;

// Saves pictures into one folder with one name suffix. A picture that cannot be written does not
// stop the run: the failure is remembered and main turns it into the exit code.
class Shooter
{
public:
    explicit Shooter(QString folder, QString suffix)
        : m_folder(std::move(folder))
        , m_suffix(std::move(suffix))
    { }

    /// Lets the window lay itself out and paint, then saves it as name.png.
    bool shoot(QWidget *window, const QString &name)
    {
        // Pending layout and paint events have to be handled before the grab, or the picture could
        // show the window in its previous state.
        settle();
        const QPixmap picture = window->grab();
        const QString path = QDir(m_folder).filePath(name + m_suffix + QStringLiteral(".png"));
        // QPixmap picks the file format from the .png ending of the path.
        if (!picture.save(path)) {
            std::fprintf(stderr, "pald-screenshots: cannot write %s\n", qPrintable(path));
            m_failed = true;
            return false;
        }
        std::printf("%s (%dx%d)\n", qPrintable(path), picture.width(), picture.height());
        return true;
    }

    static void settle()
    {
        // Handling one batch of events can post further ones, for example a resize that asks for a
        // new layout, so a single pass might not be enough. The fixed count keeps this bounded,
        // and processEvents does not wait for events that have not come yet.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    bool failed() const { return m_failed; }

private:
    QString m_folder;
    QString m_suffix;
    // Once set it stays set, so a later successful picture does not hide an earlier failure.
    bool m_failed = false;
};

void storeExampleDefinitions(SettingsStore &store)
{
    const struct
    {
        const char *display;
        const char *code;
    } definitions[] = {{"<AR>", ".-.-."}, {"<SK>", "...-.-"}, {"<BT>", "-...-"}};
    int slot = 1;
    for (const auto &d : definitions) {
        // Slots count from 1, giving the sections MorseLetter1 to MorseLetter3 in the order of the
        // table.
        const QString section = QStringLiteral("MorseLetter%1").arg(slot++);
        store.WriteString(section, QStringLiteral("Content"), QLatin1String(d.code));
        store.WriteString(section, QStringLiteral("Display"), QLatin1String(d.display));
    }
}

// A copy as a learner might write it: one character missed, one wrong, one extra.
QString exampleCopy(const QString &sent)
{
    // Runs of white space become single spaces and the ends are trimmed, so the positions below
    // count characters and single spaces only.
    QString copy = sent.simplified();
    // The length check keeps positions 12, 25 and 33 inside the text, even after one character is
    // removed. A shorter text comes back without errors.
    if (copy.size() > 40) {
        copy.remove(12, 1);
        // E becomes T and anything else becomes E, so the result differs from what was sent
        // whatever stood there. The position is counted after the removal: index 25 here was index
        // 26 in the simplified text.
        copy[25] = copy[25] == QLatin1Char('E') ? QLatin1Char('T') : QLatin1Char('E');
        // The extra character makes up for the removed one, so from here on the copy has its old
        // length and its old positions again.
        copy.insert(33, QLatin1Char('I'));
    }
    return copy;
}

// Earlier sessions of a learner working up from a small lesson: random groups of the lesson's
// characters (list positions 1 .. lessonSize), copied with a share of errors, graded for real.
void addEarlierSessions(ProgressRecord &record, const CharacterList &list, const QDateTime &now)
{
    // Ordered from the oldest session to the newest. The error share jumps when the lesson grows
    // and mostly falls again on the next session, as with 14 then 8 at lesson size 6 and 12 after
    // the step to 7.
    const struct
    {
        int daysAgo;
        int lessonSize;
        int errorsPerHundred;
    } sessions[] = {{13, 6, 14}, {12, 6, 8},  {11, 7, 12}, {10, 7, 7}, {8, 8, 13}, {7, 8, 8},
                    {6, 9, 9},   {4, 10, 13}, {3, 10, 9},  {2, 11, 8}, {1, 11, 9}};
    // The fixed seed gives the same groups and errors on each run; just the dates move with the
    // current day.
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t n) {
        // A linear congruential generator whose unsigned overflow is intended and well defined.
        // The upper 16 bits are used because the low bits of such a generator repeat after short
        // periods. The result lies in 0 .. n - 1, so n must not be zero.
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (const auto &s : sessions) {
        QString sent;
        QString copy;
        for (int group = 0; group < 60; ++group) {
            // Groups are 1 to 5 characters long, since next(5) gives 0 to 4.
            const int length = 1 + static_cast<int>(next(5));
            for (int i = 0; i < length; ++i) {
                // Later characters of the lesson are the newer, harder ones.
                const int position = 1 + static_cast<int>(next(s.lessonSize));
                const QChar c = QLatin1Char(list.at(position).display.at(0));
                sent += c;
                // The last three positions count as hard: 4, 5 and 6 in a lesson of 6.
                const bool hard = position > s.lessonSize - 3;
                // Hard characters fail about twice as often as the others. With 14 errors per
                // hundred the limit is 14 * 2 / 2 + 1 = 15 for a hard character and 14 * 1 / 2 + 1
                // = 8 for another, so 15% and 8% of them go wrong. The division is in integers,
                // and the + 1 keeps the limit above zero.
                if (static_cast<int>(next(100)) < s.errorsPerHundred * (hard ? 2 : 1) / 2 + 1) {
                    // About half of the errors put an E in the copy, the other half leave the
                    // character out.
                    if (next(2) == 0)
                        copy += QLatin1Char('E');
                } else {
                    copy += c;
                }
            }
            // Both texts get the space, even after a group with missed characters, so the group
            // boundaries stay in step for the grading.
            sent += QLatin1Char(' ');
            copy += QLatin1Char(' ');
        }
        const GradeResult result
            = gradeTokens(GradeTokens::fromText(sent), GradeTokens::fromText(copy));
        record.addSession(makeGradedSession(result, now.addDays(-s.daysAgo),
                                            SessionKind::RandomGroups, s.lessonSize, 25, 25, 5));
    }
}

// Keys text on the Send window's practice area as a learner's hand would, every mark and gap
// a little off (up to a fifth), on the virtual clock *nowNs; returns the time after it, ms.
std::uint64_t keyByHand(QWidget &area, const CharacterList &list, const QString &text, int wpm,
                        std::uint64_t startMs, std::int64_t *nowNs)
{
    // Separate from the generators of the other helpers, so changing the amount of example data
    // there does not alter the timing here.
    std::uint32_t state = 777;
    const auto off = [&state](double length) {
        state = state * 1103515245u + 12345u;
        // The factor runs from 0.85 to just under 1.15. At 18 wpm a dit of 66.7 ms therefore comes
        // out between 56 and 76 ms, with the fraction cut off.
        return static_cast<std::uint64_t>(length * (0.85 + 0.3 * ((state >> 16) % 1000) / 1000.0));
    };
    // Sends one press or release. The clock is moved before the event goes out, to 2 ms after the
    // event's own time stamp, because sendEvent runs the handler at once and a handler that asks
    // for the time must not get one before the key moved.
    const auto key = [&area, nowNs](bool press, std::uint64_t atMs) {
        *nowNs = static_cast<std::int64_t>(atMs + 2) * 1'000'000;
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                        Qt::NoModifier, 37, 0, 0);
        event.setTimestamp(atMs);
        // sendEvent is synchronous and does not take ownership, so the event can live on the
        // stack; postEvent would need one from the heap.
        QApplication::sendEvent(&area, &event);
    };
    // The usual PARIS timing: 1200 / wpm is the dit length in milliseconds, 66.7 at 18 wpm. The
    // floating-point constant avoids an integer division.
    const double dit = 1200.0 / wpm;
    std::uint64_t t = startMs;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            // The character before has already added a gap of 1 + 2 dits, so 4 more make the 7
            // dits between words.
            t += off(4 * dit);
            continue;
        }
        std::string code;
        // The list is searched from position 1, and with several matches the last one wins. A
        // character without a match leaves the code empty: no key is pressed and just the gap
        // below is added.
        for (int p = 1; p < list.size(); ++p) {
            if (QString::fromStdString(list.at(p).display) == c.toLower())
                code = list.at(p).code;
        }
        for (const char element : code) {
            key(true, t);
            // A dash is held for three dits, a dot for one, and one dit of silence follows each
            // element.
            t += off(element == '-' ? 3 * dit : dit);
            key(false, t);
            t += off(dit);
        }
        // Together with the dit after the last element this makes the 3 dits between characters.
        t += off(2 * dit);
    }
    // Three seconds of silence beyond the last gap. The caller sets the clock to this time before
    // it polls the window, so the poll comes well after the last character.
    return t + 3000;
}

// Sending practice over the last two weeks, getting steadier and a little faster.
void addEarlierSending(ProgressRecord &record, const QDateTime &now)
{
    // Ordered from the oldest result to the newest, with the speed rising from 12 to 16 wpm.
    const struct
    {
        int daysAgo;
        const char *kind;
        int wpm;
        double score;
    } results[]
        = {{12, "send free", 12, 48},  {11, "send prompt", 12, 55}, {9, "send echo", 13, 52},
           {8, "send prompt", 13, 61}, {6, "send free", 14, 66},    {5, "send echo", 14, 63},
           {3, "send prompt", 15, 72}, {2, "send echo", 15, 70},    {1, "send prompt", 16, 78}};
    for (const auto &r : results) {
        PracticeResult result;
        result.recordedAt = now.addDays(-r.daysAgo);
        result.kind = QLatin1String(r.kind);
        result.wpm = r.wpm;
        result.score = r.score;
        result.details.insert(QStringLiteral("worst"),
                              QJsonArray{QStringLiteral("q"), QStringLiteral("y")});
        record.addPracticeResult(result);
    }
}

// Two weeks of recognition drills on the session's lesson: every character quicker and surer
// from drill to drill, the newest ones of the lesson the slowest; and the key-press time.
void addEarlierDrills(ProgressRecord &record, const CharacterList &list, const QDateTime &now)
{
    using namespace RecognitionRecord;
    std::uint32_t state = 54321;
    const auto next = [&state](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % n);
    };
    // At 25 wpm a dit is 1200 / 25 = 48 ms, so the limit is ten dits.
    constexpr int kLimitMs = 480; // 25 wpm
    for (int drill = 0; drill < 12; ++drill) {
        std::vector<PracticeItem> items;
        for (int answer = 0; answer < 40; ++answer) {
            const int position = 1 + next(kSessionLesson);
            const QString c = QString::fromStdString(list.at(position).display);
            // The time is a base of 150 ms, up to 249 ms of scatter and a part that grows with the
            // position and shrinks from drill to drill. Position 12 adds 420 ms in the first
            // drill, giving 570 to 819 ms, but 145 ms in the last, giving 295 to 544 ms.
            const int ms = 150 + next(250) + position * (420 - drill * 25) / kSessionLesson;
            // The share of wrong answers falls from 12% in the first drill to 1% in the twelfth.
            const bool right = next(100) >= 12 - drill;
            items.push_back(drillItem(c, right ? c : QStringLiteral("e"), ms, kLimitMs, right));
        }
        // One drill a day, from 14 days ago for drill 0 to 3 days ago for drill 11. The items can
        // be moved because the next round builds a new vector.
        record.addPracticeResult(
            drillResult(now.addDays(drill - 14), 25, 25, kLimitMs, 210, false, std::move(items)));
    }
    // 210 is the median of the five key presses (190, 200, 210, 230, 250), and the same value is
    // handed to the drill results above.
    record.addPracticeResult(calibrationResult(now.addDays(-14), {230, 200, 210, 190, 250}, 210));
}

// Types text into target as the learner would.
void typeKey(QWidget *target, const QString &text)
{
    // The character travels in the event's text, as the key code is unknown, so the target has to
    // read text() rather than key(). No release follows.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

} // namespace

// The callsign ladder after a run with a few calls missed, and the proficiency test after a
// copy with a few errors.
void shootDrills(TPaldMainForm &main, VirtualBackend &audio, Shooter &shooter)
{
    main.drills().openCallsignLadder();
    CallsignLadderWindow *ladder = main.drills().callsignLadder();
    ladder->resize(520, 640);
    ladder->startRun();
    auto *answer = ladder->findChild<QLineEdit *>(QStringLiteral("LadderAnswer"));
    for (int i = 0; ladder->running(); ++i) {
        // The answer waits until the call has been played, for at most 20 seconds of audio
        // (882,000 frames).
        audio.runUntil([ladder] { return !ladder->player().isPlaying(); }, 20 * kFramesPerSecond);
        const QString call = ladder->run()->currentCall();
        // The third, sixth, ninth call and so on lose their last character, which gives the missed
        // calls; the others are answered in full.
        answer->setText(i % 3 == 2 ? call.left(call.size() - 1) : call);
        ladder->submitAnswer();
    }
    shooter.shoot(ladder, QStringLiteral("callsign-ladder"));
    ladder->close();

    // The test sends plain text, so it asks for the whole lesson.
    auto *count = main.findChild<QSpinBox *>(QStringLiteral("CharacterCountSpinEdit"));
    count->setValue(count->maximum());
    main.drills().openProficiencyTest();
    ProficiencyTestWindow *test = main.drills().proficiencyTest();
    test->resize(560, 640);
    SessionEngine &engine = main.engine();
    if (!test->startTest())
        return;
    auto *copy = test->findChild<QPlainTextEdit *>(QStringLiteral("TestCopy"));
    // Counts the sounds already copied, and so is also the index of the next one to read.
    std::size_t seen = 0;
    // The wait ends on a new sound or when the engine goes idle. The second condition tells these
    // apart: with nothing left to read the loop ends, while sounds still unread at the end of the
    // test are copied first.
    while (audio.runUntil([&] { return engine.soundEnds().size() > seen || engine.idle(); },
                          30 * kFramesPerSecond)
           && engine.soundEnds().size() > seen) {
        const QByteArray text = engine.soundEnds()[seen++].text;
        // A character wrong now and then, more often at the start.
        const bool wrong
            = text.trimmed().size() == 1 && (seen < 300 ? seen % 60 == 0 : seen % 700 == 0);
        // seen has already moved on, so it counts from 1: the 60th, 120th, 180th and 240th sounds
        // are candidates, and later the 700th, 1400th and so on. A candidate that is not a single
        // character, such as a gap, is copied as sent.
        copy->insertPlainText(wrong ? QStringLiteral("E") : QString::fromLatin1(text));
    }
    test->finishCopy();
    shooter.shoot(test, QStringLiteral("proficiency-test"));
    test->close();
}

// Returns 2 for a wrong command line, 1 if a picture could not be written and 0 otherwise. The
// steps build on each other: settings are stored before the window is built, and the session is
// run before its copy is graded.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Comes before the paths are asked for, since Qt builds AppDataLocation from the application's
    // organization and name.
    AppIdentity::applyToApplication();
    QApplication::setWindowIcon(appIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Screenshots of the trainer's windows."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("Where the PNG files are written."));
    const QCommandLineOption dark(
        QStringLiteral("dark"),
        QStringLiteral("Use the trainer's Dark theme; the files are named NAME-dark.png."));
    const QCommandLineOption minimum(
        QStringLiteral("minimum"),
        QStringLiteral("Also grab the main window at its smallest size."));
    parser.addOption(dark);
    parser.addOption(minimum);
    // Handles --help and unknown options itself by ending the program, so the code below sees just
    // a valid set of options.
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "pald-screenshots: give one output folder\n");
        return 2;
    }
    const QString folder = parser.positionalArguments().first();
    QDir().mkpath(folder);

    // A fixed style keeps the pictures independent of the style of the desktop they are made on.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    SettingsStore store;
    storeExampleDefinitions(store);
    store.write(Setting::Letters, 43);
    // The theme as a learner chooses it: the window applies it as it is built.
    if (parser.isSet(dark))
        store.write(Setting::Theme, AppTheme::Dark);

    VirtualBackend audio;
    TPaldMainForm::Options options;
    // The window gets plain pointers to the store and the audio backend, which belong to this
    // function and have to outlive it.
    options.store = &store;
    options.audio = &audio;
    // A fixed seed, so that a new run can show the same random material.
    options.randomSeed = 7;
    options.materialRoots = {QStringLiteral(PALD_SOURCE_DIR "/data")};
    // The same path is opened again below to add the example history, so the window and this tool
    // work on one record file.
    options.progressRecordPath
        = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
              .filePath(QStringLiteral("progress.sqlite"));
    // The sending clock in nanoseconds, captured by reference, so that keyByHand can move it on.
    // It starts at 1 second and the keying at 10 seconds, so the time never runs backwards.
    std::int64_t sendingNowNs = 1'000'000'000;
    options.sendingClock = [&sendingNowNs] {
        return sendingNowNs;
    };
    options.messageHandler = [](const QString &title, const QString &text) {
        std::fprintf(stderr, "pald-screenshots: %s: %s\n", qPrintable(title), qPrintable(text));
    };
    Shooter shooter(folder, parser.isSet(dark) ? QStringLiteral("-dark") : QString());

    auto main = std::make_unique<TPaldMainForm>(options);
    main->move(40, 40);
    main->show();
    Shooter::settle();
    auto *count = main->findChild<QSpinBox *>(QStringLiteral("CharacterCountSpinEdit"));
    // Kept because the count is lowered to the session's lesson later, while the setup dialog
    // needs the full range.
    const int maxLesson = count->maximum();
    count->setValue(maxLesson);
    shooter.shoot(main.get(), QStringLiteral("main-window"));

    if (parser.isSet(minimum)) {
        main->resize(main->minimumSize());
        shooter.shoot(main.get(), QStringLiteral("main-window-minimum"));
        // What each group would need, to see which one is squeezed.
        for (QWidget *w : main->findChildren<QWidget *>()) {
            // A widget that passes this test without an object name must be a group box, so the
            // cast for its title below cannot give null.
            if (w->isVisible() && (qobject_cast<QGroupBox *>(w) || w->objectName() == "Sent"))
                std::printf("  %-28s at %4d,%4d size %4dx%-4d hint %4dx%-4d minimum %4dx%d\n",
                            qPrintable(w->objectName().isEmpty()
                                           ? qobject_cast<QGroupBox *>(w)->title()
                                           : w->objectName()),
                            w->x(), w->y(), w->width(), w->height(), w->sizeHint().width(),
                            w->sizeHint().height(), w->minimumSizeHint().width(),
                            w->minimumSizeHint().height());
        }
        auto *qsb = main->findChild<QCheckBox *>(QStringLiteral("QSBCheckBox"));
        qsb->setChecked(true);
        shooter.shoot(main.get(), QStringLiteral("main-window-minimum-qsb"));
        for (const char *name : {"QSBModeRadioGroup", "QSBTypeRadioGroup"}) {
            auto *w = main->findChild<QWidget *>(QLatin1String(name));
            std::printf("  %-28s at %4d,%4d size %4dx%-4d hint %4dx%-4d margins %d %d\n", name,
                        w->x(), w->y(), w->width(), w->height(), w->sizeHint().width(),
                        w->sizeHint().height(), w->contentsMargins().top(),
                        w->contentsMargins().bottom());
        }
        // The option and the size are put back so that the later pictures of the main window are
        // not taken in the squeezed state.
        qsb->setChecked(false);
        main->resize(668, 535);
    }

    // The setup dialog on each of its pages, with the whole lesson so every page shows.
    TConfigureForm &setup = main->configureForm();
    setup.prepareForOpening(maxLesson, maxLesson);
    setup.show();
    auto *pages = setup.findChild<QTabWidget *>(QStringLiteral("PageControl"));
    // The order has to match the tabs of the dialog, as the index picks both the page and the file
    // name.
    const QString pageNames[]
        = {QStringLiteral("setup-general"), QStringLiteral("setup-characters"),
           QStringLiteral("setup-common-words"), QStringLiteral("setup-key")};
    for (int i = 0; i < 4; ++i) {
        pages->setCurrentIndex(i);
        shooter.shoot(&setup, pageNames[i]);
    }
    pages->setCurrentIndex(0);
    setup.hide();

    // The define dialog on its own (the setup dialog opens it modally).
    {
        // Lives on the stack although it has a parent: it is destroyed at the end of the block,
        // before the parent, and takes itself off the parent's list of children.
        TDefineMorseForm define(store, main.get());
        define.show();
        shooter.shoot(&define, QStringLiteral("define-characters"));
        define.hide();
    }

    {
        TAboutForm about(nullptr, main.get());
        about.show();
        shooter.shoot(&about, QStringLiteral("about"));
        about.hide();
        // Declared after its parent, so it is destroyed first.
        TMP3RecordingForm mp3(&about);
        mp3.show();
        shooter.shoot(&mp3, QStringLiteral("mp3-support"));
        mp3.hide();
    }

    // A session of random groups, a minute and a half in.
    count->setValue(kSessionLesson);
    SessionEngine &engine = main->engine();
    main->findChild<QAction *>(QStringLiteral("ToolButton3"))->trigger();
    audio.runFor(90 * kFramesPerSecond);
    shooter.shoot(main.get(), QStringLiteral("main-window-session"));

    engine.stop();
    // After the stop the audio has to run on until the engine is idle, within a limit of 30
    // seconds, before the sent text is taken for grading.
    audio.runUntil([&engine] { return engine.idle(); }, 30 * kFramesPerSecond);

    // Grading that session's copy, with a few errors.
    ProgressRecord record(options.progressRecordPath);
    record.open();
    // Taken once, so the sessions, sending results and drills added below are dated from the same
    // moment.
    const QDateTime now = QDateTime::currentDateTime();
    addEarlierSessions(record, engine.characterList(), now);
    const CheckCopyContext context = makeCheckCopyContext(
        engine.copyDisplay(), engine.characterList(), kSessionLesson, engine.controls().speed, 5);
    {
        CheckCopyDialog check(context, &record, main.get());
        check.show();
        auto *copyEdit = check.findChild<QPlainTextEdit *>(QStringLiteral("CopyEdit"));
        copyEdit->setPlainText(exampleCopy(QString::fromLatin1(context.sentText)));
        check.gradeCopy();
        shooter.shoot(&check, QStringLiteral("check-copy"));
        check.hide();
    }

    {
        // If the sessions cannot be read the window is built with an empty list. They are read
        // again for each progress window, because the record grows between the pictures.
        ProgressWindow progress(record.sessions().value_or(std::vector<GradedSession>{}), QString(),
                                main.get());
        progress.show();
        shooter.shoot(&progress, QStringLiteral("progress"));
        if (auto *tabs = progress.findChild<QTabWidget *>(QStringLiteral("ChartTabs"))) {
            tabs->setCurrentIndex(3);
            shooter.shoot(&progress, QStringLiteral("progress-confusions"));
        }
        progress.hide();
    }

    // Sending practice: a prompt of the lesson keyed by hand on a straight key, and the next
    // one shown.
    store.write(Setting::KeyerMode, 0);
    main->showSend();
    if (SendWindow *send = main->sendWindow()) {
        send->move(60, 60);
        send->resize(620, 640);
        send->setMode(SendMode::Prompt);
        const std::uint64_t end = keyByHand(send->practiceArea(), engine.characterList(),
                                            send->prompt(), 18, 10'000, &sendingNowNs);
        // Milliseconds to nanoseconds. The clock jumps past the pause after the last character,
        // and the poll then lets the window work with the new time before it is grabbed.
        sendingNowNs = static_cast<std::int64_t>(end) * 1'000'000;
        send->poll();
        shooter.shoot(send, QStringLiteral("send-window"));
        send->hide();
    }
    addEarlierSending(record, now);
    {
        ProgressWindow progress(record.sessions().value_or(std::vector<GradedSession>{}), QString(),
                                main.get(),
                                record.practiceResults({}).value_or(std::vector<PracticeResult>{}));
        progress.show();
        auto *tabs = progress.findChild<QTabWidget *>(QStringLiteral("ChartTabs"));
        auto *page = progress.findChild<QWidget *>(QStringLiteral("SendingProgress"));
        // Without the tabs or the page this picture is left out.
        if (tabs && page) {
            tabs->setCurrentWidget(page);
            shooter.shoot(&progress, QStringLiteral("progress-sending"));
        }
        progress.hide();
    }

    // The recognition drill after two weeks of drills, just after a late answer.
    addEarlierDrills(record, engine.characterList(), now);
    main->findChild<QAction *>(QStringLiteral("RecognitionDrill1"))->trigger();
    if (auto *drill = main->findChild<RecognitionDrillWindow *>()) {
        drill->startDrill();
        // The time from the end of each sound to the answer; the last one is the late answer the
        // picture shows.
        for (const int afterMs : {450, 520, 400, 900}) {
            audio.runUntil([drill] { return drill->drill().soundEndMs().has_value(); },
                           5 * kFramesPerSecond);
            // Multiplying before dividing keeps the precision: 450 * 44100 / 1000 = 19,845 frames.
            audio.runFor(afterMs * kFramesPerSecond / 1000);
            const RecognitionDrill &d = drill->drill();
            // The answer typed is the character the drill is asking for, so the four answers
            // differ in their timing and not in being right. current() is dereferenced, so a
            // character must be pending here.
            typeKey(
                drill->findChild<QWidget *>(QStringLiteral("DrillKeyPad")),
                QString::fromStdString(
                    d.options().characters[static_cast<std::size_t>(*d.current())].record.display));
        }
        shooter.shoot(drill, QStringLiteral("recognition-drill"));
        drill->stop();
        drill->hide();
    }
    {
        ProgressWindow progress(
            record.sessions().value_or(std::vector<GradedSession>{}), QString(), main.get(),
            record.practiceResults(QString()).value_or(std::vector<PracticeResult>{}));
        progress.show();
        auto *tabs = progress.findChild<QTabWidget *>(QStringLiteral("ChartTabs"));
        if (auto *page = progress.findChild<QWidget *>(QStringLiteral("RecognitionPage"))) {
            tabs->setCurrentWidget(page);
            shooter.shoot(&progress, QStringLiteral("progress-recognition"));
        }
        progress.hide();
    }

    // Comes last because it raises the character count to its maximum, while the parts above work
    // with the session's lesson.
    shootDrills(*main, audio, shooter);

    main->close();
    // The window is destroyed here, while the store, the audio backend and the sending clock it
    // refers to still exist.
    main.reset();
    return shooter.failed() ? 1 : 0;
}
