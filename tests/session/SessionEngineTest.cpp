#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "../recording/RecordingTestSupport.h"
#include "audio/PcmFormat.h"
#include "audio/SilentBackend.h"
#include "audio/VirtualBackend.h"
#include "recording/Recorder.h"
#include "session/PracticeStart.h"
#include "session/RigControl.h"
#include "session/SessionEngine.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "signal/TCWSender.h"
#include "util/RandomGenerator.h"

namespace {

constexpr std::int64_t kSecond = Pcm::kFramesPerSecond;

/// The rig lines as a log of calls.
class RecordingRig final : public RigControl
{
public:
    explicit RecordingRig(std::vector<std::string> &log)
        : m_log(log)
    { }
    void raiseLines() override { m_log.push_back("raise"); }
    void dropLines() override { m_log.push_back("drop"); }

private:
    std::vector<std::string> &m_log;
};

/// Practice material of a kind, with the flags its kind gives.
PracticeStart practice(PracticeStart::Kind kind, QList<QByteArray> entries)
{
    PracticeStart start;
    start.kind = kind;
    start.entries = std::move(entries);
    return start;
}

/// A signal seen at a frame of virtual time.
struct Stamped
{
    std::int64_t frame = 0;
    QString text;
};

/// One trainer on virtual time: the engine on its own back end, with everything it reports
/// written down, and a check run after every event.
class Trainer
{
public:
    explicit Trainer(SettingsStore &store, bool callbackMode = false, std::uint32_t seed = 20240601)
    {
        engine = std::make_unique<SessionEngine>(store, audio,
                                                 SessionEngine::Options{callbackMode, nullptr});
        engine->seedRandom(seed);
        SessionEngine *e = engine.get();
        QObject::connect(e, &SessionEngine::clockTextChanged, [this](const QString &t) {
            clock.push_back({audio.now(), t});
        });
        QObject::connect(e, &SessionEngine::statusTextChanged,
                         [this](const QString &t) { status.push_back(t); });
        QObject::connect(e, &SessionEngine::sessionBegun, [this] { begun.push_back(audio.now()); });
        QObject::connect(e, &SessionEngine::sessionEnded, [this] { ended.push_back(audio.now()); });
        QObject::connect(e, &SessionEngine::problemOccurred, [this](const EngineProblem &p) {
            const ProblemMessage m = problemMessage(p);
            messages.push_back({0, m.title + ": " + m.text});
        });
        e->firstShow();
    }

    /// Runs until done() or maxSeconds of virtual time; the check runs after every event.
    bool runUntil(const std::function<bool()> &done, double maxSeconds = 900)
    {
        return audio.runUntil(
            [&] {
                maxInFlight = std::max(maxInFlight, engine->buffersInFlight());
                if (check)
                    check();
                return done();
            },
            static_cast<std::int64_t>(maxSeconds * kSecond));
    }

    void runFor(double seconds)
    {
        runUntil([] { return false; }, seconds);
    }

    /// Until the session has ended and its last buffer has come back.
    bool runToEnd(double maxSeconds = 900)
    {
        return runUntil(
            [this] {
                return !ended.empty() && engine->playbackRing().outstandingRequests() == 0
                    && !engine->beginDeferred();
            },
            maxSeconds);
    }

    /// The lesson holding every character, as practice material needs it.
    void fullLesson() { engine->changeLessonSize(engine->characterList().maxLessonSize()); }

    int indexOf(const char *display) const
    {
        const ActiveLessonSet &set = engine->lesson().activeLessonSet();
        for (int i = 0; i < set.size(); ++i) {
            if (set.at(i).display == display)
                return i;
        }
        return -1;
    }

    VirtualBackend audio;
    std::unique_ptr<SessionEngine> engine;
    std::vector<Stamped> clock;
    std::vector<QString> status;
    std::vector<std::int64_t> begun;
    std::vector<std::int64_t> ended;
    std::vector<Stamped> messages;
    std::function<void()> check;
    int maxInFlight = 0;
};

class SessionEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_store.EraseSection(Setting::kSetup);
        m_store.write(Setting::Pause, 0);
        m_store.write(Setting::Session, 1);
    }

    SettingsStore m_store;
};

TEST_F(SessionEngineTest, RandomGroupSessionRunsItsLengthAndWindsDown)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.setSessionLengthMinutes(1);
    // The header each request of the running session renders into.
    std::vector<int> headers;
    QObject::connect(&e, &SessionEngine::statusTextChanged, [&] {
        if (!t.begun.empty() && e.state() == SessionState::Running)
            headers.push_back(e.nextHeader());
    });
    int sentAtStop = -100;
    t.check = [&] {
        if (!t.begun.empty() && e.state() == SessionState::Running) {
            EXPECT_EQ(e.buffersInFlight(), 2) << "at frame " << t.audio.now();
        }
        if (sentAtStop == -100 && e.state() == SessionState::Finishing)
            sentAtStop = e.sentCounter();
    };
    EXPECT_TRUE(e.idle());
    e.start();
    EXPECT_FALSE(e.startEnabled());
    EXPECT_FALSE(e.idle());
    ASSERT_TRUE(t.runToEnd());

    // The headers are taken in rotation.
    ASSERT_GT(headers.size(), 100u);
    EXPECT_EQ(headers.front(), 0);
    for (std::size_t i = 1; i < headers.size(); ++i)
        ASSERT_EQ(headers[i], (headers[i - 1] + 1) % 4) << i;
    EXPECT_EQ(t.maxInFlight, 2);

    // The status bar: empty at the begin and for both priming requests, then the count of
    // the characters played, word gaps left out as Check Copy leaves them out.
    ASSERT_GT(t.status.size(), 4u);
    EXPECT_EQ(t.status[0], QString());
    EXPECT_EQ(t.status[1], QString());
    EXPECT_EQ(t.status[2], QString());
    EXPECT_EQ(t.status[3], QString("  1 characters sent"));
    EXPECT_EQ(t.status[4], QString("  2 characters sent"));
    EXPECT_EQ(t.status.back(), QString::asprintf("  %d characters sent", e.charactersSent()));

    // The length is reached at the first clock update that shows a minute; the clock stops
    // there and the two buffers in flight still come back.
    ASSERT_FALSE(t.clock.empty());
    EXPECT_EQ(t.clock.back().text, QString("01:00"));
    EXPECT_EQ(t.clock.back().frame, 60 * kSecond);
    EXPECT_EQ(e.sentCounter(), sentAtStop + 2);
    EXPECT_EQ(e.state(), SessionState::Finished);
    ASSERT_EQ(t.ended.size(), 1u);

    // The copy holds every character played, and the window is idle again.
    const QString copy = e.copyDisplay().text();
    EXPECT_EQ(copy.size(), e.sentCounter());
    EXPECT_EQ(e.charactersSent(), copy.size() - copy.count(QLatin1Char(' ')));
    EXPECT_LT(e.charactersSent(), e.sentCounter());
    EXPECT_TRUE(e.copyDisplay().pendingQueue().isEmpty());
    EXPECT_TRUE(e.startEnabled());
    EXPECT_TRUE(e.idle());
    EXPECT_EQ(e.buffersInFlight(), 0);
    const std::size_t clockUpdates = t.clock.size();
    t.runFor(5);
    EXPECT_EQ(t.clock.size(), clockUpdates);
    EXPECT_TRUE(t.messages.empty());
}

TEST_F(SessionEngineTest, RotationCarriesOverToTheNextSession)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.start();
    t.runFor(3);
    e.stop();
    ASSERT_TRUE(t.runToEnd());
    const int next = e.nextHeader();
    const int sent = e.sentCounter();
    EXPECT_EQ(next, sent % 4);

    t.ended.clear();
    e.start();
    EXPECT_EQ(e.nextHeader(), next); // the priming requests are posted
    t.audio.drainEvents();
    EXPECT_EQ(e.nextHeader(), (next + 2) % 4);
    t.runFor(3);
    e.stop();
    ASSERT_TRUE(t.runToEnd());
    EXPECT_EQ(e.nextHeader(), (next + e.sentCounter()) % 4);
}

TEST_F(SessionEngineTest, SessionAcrossMidnightKeepsItsClockAndLength)
{
    Trainer t(m_store);
    t.audio.setStartTimeOfDay(86400.0 - 20.0);
    t.engine->setSessionLengthMinutes(1);
    t.engine->start();
    ASSERT_TRUE(t.runToEnd());
    ASSERT_FALSE(t.clock.empty());
    for (const Stamped &c : t.clock)
        EXPECT_FALSE(c.text.contains('-')) << c.text.toStdString();
    EXPECT_EQ(t.clock.back().text, QString("01:00"));
    EXPECT_EQ(t.clock.back().frame, 60 * kSecond);
}

TEST_F(SessionEngineTest, CountdownShowsEverySecondThenBegins)
{
    m_store.write(Setting::Pause, 3);
    Trainer t(m_store);
    // A time of day a quarter of a second past a whole second, as a real clock would be.
    t.audio.setStartTimeOfDay(9 * 3600 + 0.25);
    SessionEngine &e = *t.engine;
    e.start();
    EXPECT_FALSE(e.startEnabled());
    EXPECT_EQ(e.countdown(), 3);
    EXPECT_EQ(e.buffersInFlight(), 0);
    t.runUntil([&] { return !t.begun.empty(); }, 10);
    ASSERT_EQ(t.begun.size(), 1u);
    EXPECT_EQ(t.begun[0], 3 * kSecond);
    ASSERT_GE(t.clock.size(), 4u);
    EXPECT_EQ(t.clock[0].text, QString("3"));
    EXPECT_EQ(t.clock[0].frame, 0);
    EXPECT_EQ(t.clock[1].text, QString("2"));
    EXPECT_EQ(t.clock[1].frame, 1 * kSecond);
    EXPECT_EQ(t.clock[2].text, QString("1"));
    EXPECT_EQ(t.clock[2].frame, 2 * kSecond);
    EXPECT_EQ(t.clock[3].text, QString("00:00"));
    EXPECT_EQ(t.clock[3].frame, 3 * kSecond);
    EXPECT_TRUE(e.randomGroupMode());
    EXPECT_EQ(e.state(), SessionState::Running);
    EXPECT_EQ(e.buffersInFlight(), 2);
    // The tick of the begin counts, so the clock updates 0.95 s after it, then every second;
    // by then the time of day has passed its next whole second.
    t.runFor(1.5);
    EXPECT_EQ(t.clock.back().text, QString("00:01"));
    EXPECT_EQ(t.clock.back().frame, 3 * kSecond + 19 * kSecond / 20);
}

// After a countdown the clock counts the whole seconds of the time of day gone by since the
// begin, so it turns over with the time of day and a session of one minute lasts one minute,
// give or take the tick the clock is read at.
TEST_F(SessionEngineTest, ClockAfterACountdownCountsWholeSecondsOfTheTimeOfDay)
{
    struct Case
    {
        double secondFraction; // of the time of day at the begin
        double firstSecondAfter; // seconds from the begin to the update that shows "00:01"
        double endAfter; // seconds from the begin to the update that shows "01:00"
    };
    const Case cases[] = {
        {0.25, 0.95, 59.95},
        {0.96, 0.95, 59.95},
        {0.5, 0.95, 59.95},
        // Begun right on a whole second: the update 0.95 s later is still within it.
        {0.0, 1.95, 60.95},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.secondFraction);
        m_store.write(Setting::Pause, 1);
        Trainer t(m_store);
        // The countdown takes one second, so the begin falls on the same fraction.
        t.audio.setStartTimeOfDay(12 * 3600 - 1 + c.secondFraction);
        t.engine->setSessionLengthMinutes(1);
        t.engine->start();
        ASSERT_TRUE(t.runToEnd(120));
        ASSERT_EQ(t.begun.size(), 1u);
        const std::int64_t begin = t.begun[0];
        EXPECT_EQ(begin, kSecond);

        std::vector<Stamped> session;
        for (const Stamped &s : t.clock) {
            if (s.frame >= begin)
                session.push_back(s);
        }
        ASSERT_GE(session.size(), 3u);
        EXPECT_EQ(session[0].text, QString("00:00"));
        const auto first = std::find_if(session.begin(), session.end(),
                                        [](const Stamped &s) { return s.text == "00:01"; });
        ASSERT_NE(first, session.end());
        EXPECT_EQ(first->frame - begin, std::llround(c.firstSecondAfter * 20) * kSecond / 20);
        // From there one second an update, none skipped or shown twice.
        for (auto s = first; s != session.end(); ++s) {
            const int seconds = int(s - first) + 1;
            EXPECT_EQ(s->text, QString::asprintf("%02d:%02d", seconds / 60, seconds % 60));
        }
        EXPECT_EQ(session.back().text, QString("01:00"));
        EXPECT_EQ(session.back().frame - begin, std::llround(c.endAfter * 20) * kSecond / 20);
    }
}

TEST_F(SessionEngineTest, StopDuringTheCountdownBeginsNothing)
{
    m_store.write(Setting::Pause, 3);
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.start();
    t.runFor(1.5);
    EXPECT_EQ(e.countdown(), 2);
    e.stop();
    EXPECT_EQ(e.countdown(), 0);
    EXPECT_TRUE(e.startEnabled());
    EXPECT_TRUE(e.idle());
    const std::size_t clockUpdates = t.clock.size();
    t.runFor(5);
    EXPECT_TRUE(t.begun.empty());
    EXPECT_EQ(t.clock.size(), clockUpdates);
    EXPECT_EQ(e.buffersInFlight(), 0);
}

TEST_F(SessionEngineTest, SecondStopRestoresTheControlsAtOnceAndTheEndStillRuns)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.start();
    t.runFor(4);
    e.stop();
    EXPECT_EQ(e.state(), SessionState::Finishing);
    EXPECT_FALSE(e.startEnabled());
    e.stop();
    EXPECT_TRUE(e.startEnabled());
    EXPECT_TRUE(e.idle());
    EXPECT_EQ(e.buffersInFlight(), 2);
    EXPECT_TRUE(t.ended.empty());
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_EQ(t.ended.size(), 1u);
    EXPECT_EQ(e.copyDisplay().text().size(), e.sentCounter());
    EXPECT_TRUE(e.startEnabled());
}

class StartAfterSecondStop : public SessionEngineTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(StartAfterSecondStop, NewSessionWaitsForTheLastBuffers)
{
    const int pause = GetParam();
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.start();
    t.runFor(4);
    e.stop();
    e.stop();
    ASSERT_EQ(e.buffersInFlight(), 2);

    m_store.write(Setting::Pause, pause);
    const std::int64_t startFrame = t.audio.now();
    e.start();
    EXPECT_EQ(e.beginDeferred(), pause == 0);
    EXPECT_FALSE(e.startEnabled());
    EXPECT_EQ(t.begun.size(), 1u);
    EXPECT_EQ(e.buffersInFlight(), 2);
    // The old session's end, when its buffers come back, leaves the new start alone.
    t.check = [&] {
        EXPECT_FALSE(e.startEnabled()) << "at frame " << t.audio.now();
    };

    t.runUntil([&] { return t.begun.size() == 2; }, 30);
    ASSERT_EQ(t.begun.size(), 2u);
    ASSERT_EQ(t.ended.size(), 1u);
    EXPECT_LE(t.ended[0], t.begun[1]); // the old session ended first
    if (pause > 0) {
        EXPECT_EQ(t.begun[1], startFrame + pause * kSecond);
    }
    EXPECT_LE(t.maxInFlight, 2);
    EXPECT_FALSE(e.beginDeferred());
    EXPECT_FALSE(e.idle());
    EXPECT_EQ(e.state(), SessionState::Running);

    t.runFor(3);
    EXPECT_LE(t.maxInFlight, 2);
    EXPECT_EQ(e.buffersInFlight(), 2);
    t.check = nullptr;
    e.stop();
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_EQ(t.ended.size(), 2u);
    EXPECT_TRUE(e.startEnabled());
    EXPECT_TRUE(e.idle());
}

INSTANTIATE_TEST_SUITE_P(PauseSettings, StartAfterSecondStop, ::testing::Values(0, 2));

TEST_F(SessionEngineTest, StopWhileTheBeginWaitsCancelsIt)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.start();
    t.runFor(2);
    e.stop();
    e.stop();
    e.start();
    ASSERT_TRUE(e.beginDeferred());
    EXPECT_EQ(e.phase(), EnginePhase::WaitingForLastSession);
    EXPECT_FALSE(e.startEnabled());
    e.stop();
    EXPECT_EQ(e.phase(), EnginePhase::Idle);
    EXPECT_FALSE(e.beginDeferred());
    EXPECT_TRUE(e.startEnabled());
    EXPECT_TRUE(e.idle());
    ASSERT_TRUE(t.runToEnd(10));
    t.runFor(3);
    EXPECT_EQ(t.begun.size(), 1u);
    EXPECT_EQ(e.buffersInFlight(), 0);
}

// Every change of phase is reported once, in the order the session goes through them, and
// Start is enabled exactly in the Idle phase.
TEST_F(SessionEngineTest, PhasesFollowTheSessionAndAreReportedOnce)
{
    using P = EnginePhase;
    m_store.write(Setting::Pause, 2);
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    std::vector<P> phases;
    QObject::connect(&e, &SessionEngine::phaseChanged, [&](P phase) {
        phases.push_back(phase);
        EXPECT_EQ(e.phase(), phase);
        EXPECT_EQ(e.startEnabled(), phase == P::Idle);
    });
    EXPECT_EQ(e.phase(), P::Idle);
    e.start();
    t.runUntil([&] { return !t.begun.empty(); }, 5);
    t.runFor(2);
    e.stop();
    EXPECT_EQ(e.phase(), P::Finishing);
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_EQ(phases, (std::vector<P>{P::Countdown, P::Running, P::Finishing, P::Idle}));
}

class NothingEnabled : public SessionEngineTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(NothingEnabled, SessionDoesNotStart)
{
    m_store.write(Setting::Pause, GetParam());
    m_store.write(Setting::Session1, 0);
    m_store.write(Setting::Session2, 0);
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    ASSERT_FALSE(e.lesson().activeLessonSet().hasCharacters());
    e.start();
    t.runFor(GetParam() + 2);
    EXPECT_TRUE(t.begun.empty());
    EXPECT_TRUE(e.startEnabled());
    EXPECT_TRUE(e.idle());
    EXPECT_TRUE(e.mayClose());
    EXPECT_EQ(e.buffersInFlight(), 0);
    EXPECT_EQ(e.countdown(), 0);
    const std::size_t clockUpdates = t.clock.size();
    t.runFor(3);
    EXPECT_EQ(t.clock.size(), clockUpdates); // the timer is off
}

INSTANTIATE_TEST_SUITE_P(PauseSettings, NothingEnabled, ::testing::Values(0, 1, 3));

TEST_F(SessionEngineTest, BothCompletionRoutesPlayTheSameSession)
{
    std::vector<QString> copies;
    std::vector<int> sent;
    for (const bool callback : {false, true}) {
        Trainer t(m_store, callback, 99);
        t.engine->start();
        ASSERT_TRUE(t.runToEnd());
        copies.push_back(t.engine->copyDisplay().text());
        sent.push_back(t.engine->sentCounter());
    }
    EXPECT_EQ(copies[0], copies[1]);
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_GT(sent[0], 50);
}

// Each engine draws from a generator of its own: two engines seeded alike play the same
// session even when the second is built before the first has run.
TEST_F(SessionEngineTest, EnginesSeededAlikePlayTheSameSessionSideBySide)
{
    Trainer first(m_store, false, 7);
    Trainer second(m_store, false, 7);
    first.engine->controls().straightKey = true; // its fist draws as well
    second.engine->controls().straightKey = true;
    first.engine->start();
    ASSERT_TRUE(first.runToEnd());
    second.engine->start();
    ASSERT_TRUE(second.runToEnd());
    EXPECT_GT(first.engine->sentCounter(), 50);
    EXPECT_EQ(first.engine->copyDisplay().text(), second.engine->copyDisplay().text());
    EXPECT_EQ(first.engine->sentCounter(), second.engine->sentCounter());
}

// Material drawn before a session (the word list's cut) draws from the session's own
// generator, so a seeded session with it repeats.
TEST_F(SessionEngineTest, DrawsBeforeASessionComeFromItsGenerator)
{
    Trainer first(m_store, false, 7);
    Trainer second(m_store, false, 7);
    RandomGenerator reference;
    reference.seed(7);
    for (const std::int32_t n : {1000, 3, 1, 0, 77}) {
        EXPECT_EQ(first.engine->drawBelow(n), reference.below(n)) << n;
        second.engine->drawBelow(n);
    }
    first.engine->start();
    ASSERT_TRUE(first.runToEnd());
    second.engine->start();
    ASSERT_TRUE(second.runToEnd());
    EXPECT_EQ(first.engine->copyDisplay().text(), second.engine->copyDisplay().text());
}

TEST_F(SessionEngineTest, RunTogetherMarkerGoesWithTheFirstJoinedCharacterOnly)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    t.fullLesson();
    const int a = t.indexOf("a");
    const int r = t.indexOf("r");
    ASSERT_GT(a, 0);
    ASSERT_GT(r, 0);
    const PlaybackRing &ring = e.playbackRing();

    int &counter = e.textFeed().runTogetherCounter();
    counter = 1;
    e.renderAndQueue(a);
    e.renderAndQueue(r);
    EXPECT_EQ(ring.headerText(0), QByteArray("^a"));
    EXPECT_EQ(ring.headerText(1), QByteArray("r"));
    EXPECT_EQ(counter, 3);
    // Joined characters leave their closing gap off: two dots fewer than their own length, at
    // 25 wpm 4232 values a dot, two bytes a value. "a" (".-") is eight dots long, "r" (".-.")
    // ten.
    ASSERT_EQ(e.controls().speed.charSpeed, 25);
    EXPECT_EQ(ring.header(0).bufferLength, (8u - 2u) * 4232u * 2u);
    EXPECT_EQ(ring.header(1).bufferLength, (10u - 2u) * 4232u * 2u);

    // A second start right after the first: each buffer keeps its own text.
    counter = 1;
    e.renderAndQueue(a);
    counter = 1;
    e.renderAndQueue(r);
    EXPECT_EQ(ring.headerText(2), QByteArray("^a"));
    EXPECT_EQ(ring.headerText(3), QByteArray("^r"));
}

TEST_F(SessionEngineTest, RunTogetherInATextFileReachesTheCopy)
{
    Trainer t(m_store);
    t.fullLesson();
    ASSERT_TRUE(t.engine->startPractice(practice(PracticeStart::Kind::TextFile, {"^ar", "k"})));
    ASSERT_TRUE(t.runToEnd(60));
    EXPECT_EQ(t.engine->copyDisplay().text(), QString("^ar k"));
}

TEST_F(SessionEngineTest, PositionOutsideTheSetQueuesNothing)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    const int size = e.lesson().activeLessonSet().size();
    ASSERT_EQ(size, 3);
    for (const int position : {size, size + 5, -1}) {
        e.renderAndQueue(position);
        EXPECT_EQ(e.nextHeader(), 0) << position;
        EXPECT_EQ(e.buffersInFlight(), 0) << position;
    }
    e.renderAndQueue(size - 1);
    EXPECT_EQ(e.nextHeader(), 1);
    EXPECT_EQ(e.buffersInFlight(), 1);
}

// --- Copy display through whole sessions ------------------------------------------------

struct DisplayCase
{
    const char *name;
    SessionKind kind;
    int delayItem; // 0 "Hide", 1 "0", 4 "3"
};

class DisplayDelays : public SessionEngineTest, public ::testing::WithParamInterface<DisplayCase>
{
};

TEST_P(DisplayDelays, CopyFollowsTheSoundAndIsWholeAtTheEnd)
{
    const DisplayCase c = GetParam();
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    CopyDisplay &copy = e.copyDisplay();
    copy.setDisplayDelay(c.delayItem);
    const int delay = copy.displayDelay();
    // The window shows the copy through the engine's signals alone: they must rebuild it.
    QString shown;
    QString trayHint;
    QObject::connect(&e, &SessionEngine::copyTextReset, [&](const QString &text) { shown = text; });
    QObject::connect(&e, &SessionEngine::copyTextAppended,
                     [&](const QString &text) { shown += text; });
    QObject::connect(&e, &SessionEngine::trayHintChanged,
                     [&](const QString &hint) { trayHint = hint; });
    int checked = 0;
    t.check = [&] {
        if (t.begun.empty() || e.state() != SessionState::Running || e.sentCounter() < 1)
            return;
        ++checked;
        if (delay == CopyDisplay::kHide) {
            EXPECT_EQ(copy.text(), CopyDisplay::hideNotice());
            EXPECT_EQ(copy.lineCount(), 2);
        } else if (c.kind == SessionKind::RandomGroups) {
            // Each returned buffer is one entry; the display lags by the delay.
            EXPECT_EQ(copy.text().size(), std::max(0, e.sentCounter() - delay))
                << "after " << e.sentCounter() << " buffers";
        }
    };

    if (c.kind == SessionKind::RandomGroups) {
        e.start();
    } else {
        t.fullLesson();
        ASSERT_TRUE(
            e.startPractice(practice(PracticeStart::Kind::TextFile, {"ab", "cd", "ef gh"})));
    }
    ASSERT_TRUE(t.runToEnd());
    EXPECT_GT(checked, 2);
    if (c.kind == SessionKind::RandomGroups) {
        EXPECT_EQ(copy.text().size(), e.sentCounter());
        EXPECT_FALSE(copy.text().contains("Display will reveal"));
        EXPECT_TRUE(QRegularExpression("^[km ]+$").match(copy.text()).hasMatch())
            << copy.text().toStdString();
    } else {
        EXPECT_EQ(copy.text(), QString("ab cd ef gh"));
    }
    EXPECT_TRUE(copy.pendingQueue().isEmpty());
    EXPECT_TRUE(copy.wordAccumulator().isEmpty());
    EXPECT_EQ(shown, copy.text());
    EXPECT_EQ(trayHint, copy.trayHint());
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, DisplayDelays,
    ::testing::Values(DisplayCase{"GroupsHide", SessionKind::RandomGroups, 0},
                      DisplayCase{"GroupsDelay0", SessionKind::RandomGroups, 1},
                      DisplayCase{"GroupsDelay3", SessionKind::RandomGroups, 4},
                      DisplayCase{"TextHide", SessionKind::TextFile, 0},
                      DisplayCase{"TextDelay0", SessionKind::TextFile, 1},
                      DisplayCase{"TextDelay3", SessionKind::TextFile, 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionEngineTest, TextSessionShowsAWordOnceItsGapHasPlayed)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    t.fullLesson();
    std::vector<QString> shown;
    QObject::connect(&e.copyDisplay(), &CopyDisplay::textAppended,
                     [&](const QString &text) { shown.push_back(text); });
    ASSERT_TRUE(e.startPractice(practice(PracticeStart::Kind::TextFile, {"ab cd", "e"})));
    ASSERT_TRUE(t.runToEnd(60));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], QString("ab "));
    EXPECT_EQ(shown[1], QString("cd "));
    EXPECT_EQ(shown[2], QString("e"));
}

// --- Practice sessions -------------------------------------------------------------------

TEST_F(SessionEngineTest, WordSessionCompletesTheWordWhenItsLengthPasses)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    t.fullLesson();
    e.setSessionLengthMinutes(1);
    ASSERT_TRUE(e.startPractice(practice(PracticeStart::Kind::Words, {"paris"})));
    EXPECT_FALSE(e.randomGroupMode());
    EXPECT_FALSE(e.startEnabled());
    ASSERT_TRUE(t.runToEnd());
    const QString copy = e.copyDisplay().text();
    EXPECT_TRUE(QRegularExpression("^( paris)+ $").match(copy).hasMatch()) << copy.toStdString();
    ASSERT_FALSE(t.ended.empty());
    EXPECT_GE(t.ended[0], 60 * kSecond);
    EXPECT_LT(t.ended[0], 70 * kSecond);
    EXPECT_TRUE(e.startEnabled());
    EXPECT_TRUE(e.idle());
    // Text sessions are not ended by the timer, but their clock runs.
    EXPECT_EQ(t.clock.back().text.left(3), QString("01:"));

    // Start leaves random-entry mode behind: random groups follow.
    ASSERT_TRUE(e.textFeed().flags().randomEntry);
    e.start();
    EXPECT_FALSE(e.textFeed().flags().randomEntry);
    EXPECT_TRUE(e.randomGroupMode());
    EXPECT_EQ(e.copyDisplay().sessionKind(), SessionKind::RandomGroups);
}

// One entry starts every kind of session: random groups after their countdown, practice
// material at once with the whole lesson and its kind's flags.
TEST_F(SessionEngineTest, StartPracticeBeginsASessionOfItsKind)
{
    using Kind = PracticeStart::Kind;
    struct Case
    {
        const char *name;
        PracticeStart start;
        int pause;
        SessionKind kind;
        bool words, qso;
    };
    PracticeStart qsoAsWords = practice(Kind::Qso, {"cq de k"});
    qsoAsWords.wordsFlag = true;
    qsoAsWords.qsoFlag = false;
    const Case cases[] = {
        {"random groups", PracticeStart::randomGroups(), 0, SessionKind::RandomGroups, false,
         false},
        {"random groups after a countdown", PracticeStart::randomGroups(), 2,
         SessionKind::RandomGroups, false, false},
        {"words", practice(Kind::Words, {"paris", "tokyo"}), 0, SessionKind::RandomEntries, true,
         false},
        {"qso", practice(Kind::Qso, {"cq de k"}), 0, SessionKind::RandomEntries, false, true},
        {"flags given", qsoAsWords, 0, SessionKind::RandomEntries, true, false},
        {"text file", practice(Kind::TextFile, {"ab", "cd"}), 2, SessionKind::TextFile, false,
         false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        m_store.write(Setting::Pause, k.pause);
        Trainer t(m_store);
        SessionEngine &e = *t.engine;
        t.fullLesson();
        const bool material = k.start.kind != Kind::RandomGroups;
        ASSERT_TRUE(e.startPractice(k.start));
        EXPECT_FALSE(e.startEnabled());
        // Only random groups count down; material begins at once whatever the pause.
        const bool countsDown = !material && k.pause > 0;
        EXPECT_EQ(e.countdown(), countsDown ? k.pause : 0);
        EXPECT_EQ(t.begun.size(), countsDown ? 0u : 1u);
        t.runUntil([&] { return !t.begun.empty(); }, 10);
        ASSERT_EQ(t.begun.size(), 1u);
        EXPECT_EQ(t.begun[0], countsDown ? k.pause * kSecond : 0);
        EXPECT_EQ(e.randomGroupMode(), !material);
        EXPECT_EQ(e.copyDisplay().sessionKind(), k.kind);
        if (material) {
            EXPECT_EQ(e.textFeed().practiceList(), k.start.entries);
            EXPECT_EQ(e.textFeed().flags().words, k.words);
            EXPECT_EQ(e.textFeed().flags().qso, k.qso);
        }
    }
}

TEST_F(SessionEngineTest, QsoSessionEndsAfterOneEntry)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    t.fullLesson();
    e.setSessionLengthMinutes(60);
    ASSERT_TRUE(e.startPractice(practice(PracticeStart::Kind::Qso, {"cq de k"})));
    ASSERT_TRUE(t.runToEnd(120));
    EXPECT_EQ(e.copyDisplay().text(), QString(" cq de k "));
    EXPECT_LT(t.ended.front(), 30 * kSecond);
    EXPECT_TRUE(e.idle());
}

TEST_F(SessionEngineTest, EmptyQsoEntryEndsAtOnce)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    t.fullLesson();
    ASSERT_TRUE(e.startPractice(practice(PracticeStart::Kind::Qso, {""})));
    ASSERT_TRUE(t.runToEnd(60));
    EXPECT_TRUE(e.copyDisplay().text().trimmed().isEmpty());
    EXPECT_LT(t.ended.front(), 5 * kSecond);
    EXPECT_TRUE(e.startEnabled());
}

TEST_F(SessionEngineTest, EmptyTextFileEndsAtTheFirstRequest)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    t.fullLesson();
    ASSERT_TRUE(e.startPractice(practice(PracticeStart::Kind::TextFile, {})));
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_EQ(t.ended.front(), 0);
    EXPECT_EQ(e.nextHeader(), 0);
    EXPECT_TRUE(e.copyDisplay().text().isEmpty());
    EXPECT_TRUE(e.idle());
}

TEST_F(SessionEngineTest, PracticeStartEnablesEveryLessonCharacter)
{
    m_store.write(Setting::Session1, 0x5);
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.lesson().setLessonSize(e.characterList().maxLessonSize());
    e.lesson().buildActiveLessonSet();
    ASSERT_LT(e.lesson().activeLessonSet().size(), e.characterList().size());
    ASSERT_TRUE(e.startPractice(practice(PracticeStart::Kind::TextFile, {"e"})));
    EXPECT_EQ(e.lesson().activeLessonSet().size(), e.characterList().size());
    EXPECT_EQ(m_store.read(Setting::Session1), -1);
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_EQ(e.copyDisplay().text(), QString("e"));
}

// --- Rig control, close guard, remote commands, QRM, recording ---------------------------

TEST_F(SessionEngineTest, RigLinesRiseAtTheBeginAndDropAtTheEnd)
{
    std::vector<std::string> log;
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.setRigControl(std::make_unique<RecordingRig>(log));
    e.start();
    EXPECT_EQ(log, (std::vector<std::string>{"raise"}));
    t.runFor(2);
    EXPECT_EQ(log.size(), 1u);
    e.stop();
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_EQ(log, (std::vector<std::string>{"raise", "drop"}));
}

TEST_F(SessionEngineTest, CloseGuardStopsARunningSessionFirst)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    EXPECT_TRUE(e.mayClose());
    e.start();
    t.runFor(2);
    EXPECT_FALSE(e.mayClose());
    EXPECT_EQ(e.state(), SessionState::Finishing);
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_TRUE(e.mayClose());

    int closeRequests = 0;
    QObject::connect(&e, &SessionEngine::closeRequested, [&] { ++closeRequests; });
    e.finish();
    EXPECT_EQ(closeRequests, 1);
    EXPECT_TRUE(e.startEnabled());
}

TEST_F(SessionEngineTest, RemoteStartOnlyWhileStartIsEnabledRemoteStopAlways)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.remoteStop(); // idle: nothing visible changes
    EXPECT_TRUE(e.startEnabled());
    EXPECT_TRUE(e.idle());

    e.remoteStart();
    EXPECT_EQ(t.begun.size(), 1u);
    t.runFor(2);
    e.remoteStart();
    EXPECT_EQ(t.begun.size(), 1u);
    EXPECT_EQ(e.state(), SessionState::Running);
    e.remoteStop();
    EXPECT_EQ(e.state(), SessionState::Finishing);
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_TRUE(e.startEnabled());
    e.remoteStop();
    EXPECT_TRUE(e.startEnabled());
    EXPECT_TRUE(e.idle());

    e.remoteStart();
    EXPECT_EQ(t.begun.size(), 2u);
}

TEST_F(SessionEngineTest, InterferingStationsPlayWhileTheSessionRuns)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.controls().qrm = true;
    e.controls().pitch = 650;
    int texts = 0;
    for (int i = 0; i < 2; ++i)
        QObject::connect(&e.sender(i), &TCWSender::OnStart, [&] { ++texts; });
    e.start();
    EXPECT_EQ(texts, 2);
    EXPECT_TRUE(e.sender(0).Connected());
    EXPECT_TRUE(e.sender(1).Connected());
    EXPECT_EQ(e.sender(0).Pitch(), 800);
    EXPECT_EQ(e.sender(1).Pitch(), 750);
    t.runFor(10); // long enough for both to finish a text and take a new one
    EXPECT_TRUE(e.sender(0).Connected());
    EXPECT_GE(texts, 4);
    const int textsWhileRunning = texts;

    e.setQrm(false);
    EXPECT_FALSE(e.sender(0).Connected());
    EXPECT_FALSE(e.sender(1).Connected());
    e.setQrm(true);
    EXPECT_TRUE(e.sender(0).Connected());
    EXPECT_TRUE(e.sender(1).Connected());

    e.stop();
    EXPECT_FALSE(e.sender(0).Connected());
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_EQ(texts, textsWhileRunning + 2); // only the two of the second tick
    EXPECT_FALSE(e.sender(0).Connected());
    EXPECT_FALSE(e.sender(1).Connected());
    EXPECT_TRUE(t.messages.empty());
}

// The two stations of one engine run on one steady tone and one buzz: the second goes on
// where the first left off. Another engine starts from the beginning.
TEST_F(SessionEngineTest, BothStationsOfAnEngineShareTheirToneAndBuzzPhases)
{
    // What a station plays for "e" and the filler after it (eight units at 25 wpm), with
    // steady tone and buzz on; the text the engine hands over next is drawn at random. At 25
    // wpm a unit is no whole number of cycles of either, so the phases move on.
    const auto played = [](Trainer &t, int index) {
        TCWSender &station = t.engine->sender(index);
        station.SetSpeed(25);
        station.SetQRMToneAmplitude(1000);
        station.SetBuzz(true);
        std::vector<std::int16_t> mix;
        t.audio.setMixSink([&](const std::int16_t *samples, int frames) {
            mix.insert(mix.end(), samples, samples + 2 * frames);
        });
        station.SetCodeString("e");
        t.runFor(1);
        station.Close();
        t.audio.setMixSink({});
        mix.resize(std::min<std::size_t>(mix.size(), 2 * 8 * 2116));
        return mix;
    };
    Trainer first(m_store);
    Trainer second(m_store);
    const std::vector<std::int16_t> fromTheStart = played(first, 0);
    ASSERT_FALSE(fromTheStart.empty());
    EXPECT_NE(played(first, 1), fromTheStart);
    EXPECT_EQ(played(second, 0), fromTheStart);
}

TEST_F(SessionEngineTest, QrmTickedWhileIdleWaitsForTheSession)
{
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.setQrm(true);
    EXPECT_FALSE(e.sender(0).Connected());
    e.start();
    EXPECT_TRUE(e.sender(0).Connected());
    e.stop();
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_FALSE(e.sender(1).Connected());
}

TEST_F(SessionEngineTest, RecordingArmedBeforeTheSessionFinishesAtItsEnd)
{
    QTemporaryDir dir;
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    const RecordingNames names
        = e.recorder().arm(dir.filePath("session.wav"), RecordingType::Wav, 0);
    ASSERT_TRUE(e.recorder().isArmed());
    e.start();
    t.runFor(5);
    e.stop();
    ASSERT_TRUE(t.runToEnd(10));
    EXPECT_FALSE(e.recorder().isArmed());

    // The ring played without a gap from frame 0, so the file holds every frame played.
    EXPECT_EQ(QFileInfo(names.audioFile).size(), 46 + t.audio.now() * 4);
    QFile text(names.textFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString saved = QString::fromLatin1(text.readAll());
    EXPECT_EQ(saved, e.copyDisplay().text() + "\n");
    EXPECT_FALSE(e.copyDisplay().text().isEmpty());
}

// A recording on a full disk is reported once. A real message box runs an event loop of its
// own while the user reads it, and buffers go on coming back inside it; none of them may
// meet the dead writer again or find the ring out of step.
TEST_F(SessionEngineTest, FailedRecordingIsReportedOnceWhileItsMessageBoxIsOpen)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("full.wav");
    // The disk fills up about a second into the session.
    const RecordingTest::FileSizeLimit limit(200000);
    SilentBackend audio;
    SessionEngine engine(m_store, audio, SessionEngine::Options{false, nullptr});
    std::vector<QString> messages;
    int rotationsInBox = 0;
    QObject::connect(&engine, &SessionEngine::problemOccurred, [&](const EngineProblem &problem) {
        const ProblemMessage m = problemMessage(problem);
        messages.push_back(m.title + ": " + m.text);
        // Held open until the ring has moved on by three buffers.
        QEventLoop box;
        int last = engine.playbackRing().nextHeader();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (engine.playbackRing().nextHeader() != last) {
                last = engine.playbackRing().nextHeader();
                if (++rotationsInBox >= 3)
                    box.quit();
            }
        });
        poll.start(5);
        QTimer::singleShot(60000, &box, &QEventLoop::quit);
        box.exec();
    });
    engine.firstShow();
    engine.recorder().arm(file, RecordingType::Wav, 0);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();

    bool ended = false;
    QObject::connect(&engine, &SessionEngine::sessionEnded, [&] { ended = true; });
    engine.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (rotationsInBox >= 3)
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_GE(rotationsInBox, 3) << "the buffers stopped coming back while the box was open";
    EXPECT_FALSE(engine.recorder().wav());

    poll.stop();
    engine.stop();
    QEventLoop end;
    QTimer::singleShot(60000, &end, &QEventLoop::quit);
    QObject::connect(&engine, &SessionEngine::sessionEnded, &end, &QEventLoop::quit);
    if (!ended)
        end.exec();
    ASSERT_TRUE(ended);
    QCoreApplication::sendPostedEvents();

    QStringList all;
    for (const QString &m : messages)
        all << m;
    ASSERT_EQ(messages.size(), 1u) << all.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith("Record Audio File: ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(file)) << messages[0].toStdString();
}

} // namespace

TEST_F(SessionEngineTest, StandardTimingReachesTheStationsAndStartsEverySessionAtFrameZero)
{
    m_store.write(Setting::Pause, 0);
    Trainer t(m_store);
    SessionEngine &e = *t.engine;
    e.controls().qrm = true;
    e.controls().style.timing = Timing::Standard;
    e.start();
    EXPECT_TRUE(e.sender(0).standardTiming());
    EXPECT_TRUE(e.sender(1).standardTiming());
    t.runFor(5);
    // Two characters are queued ahead of the one playing: the stream stands past 5 seconds.
    EXPECT_GT(e.timeline().wholeFrames(), 5 * 44100);
    e.stop();
    ASSERT_TRUE(t.runToEnd(30));

    e.controls().style.timing = Timing::Classic;
    e.start();
    EXPECT_FALSE(e.sender(0).standardTiming());
    EXPECT_EQ(e.timeline().wholeFrames(), 0);
    EXPECT_EQ(e.timeline().fraction(), 0.0);
    e.stop();
    ASSERT_TRUE(t.runToEnd(30));
}
