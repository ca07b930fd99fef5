/*
 * Runs the serial key source's thread on modem-line states played by the test and checks which
 * contact events come out; the later tests try the real tty lines on devices that cannot serve and
 * the waker on a read that really blocks. Test and thread share one Script under its mutex: set()
 * queues a state, waitForChange() moves the oldest one into now, and read() returns now. A test
 * opens the source, feeds it states and waits on the recorder for the events. Closing releases
 * contacts still held, so event counts checked after close() include those releases.
 */
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "KeyEventRecorder.h"
#include "keying/BlockingCallWaker.h"
#include "keying/MonotonicTime.h"
#include "keying/SerialKeySource.h"
#include "keying/TtyModemLines.h"

namespace {

/// Modem lines played by the test: each state it sets is one wake of the waiting thread.
class ScriptedLines final : public ModemLines
{
public:
    // Held by shared_ptr on both sides, so the test can still steer and inspect it after the lines
    // object has been handed over to the key source.
    struct Script
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<ModemLineState> pending;
        ModemLineState now;
        // Stays set once wake() has been called, so every later wait returns at once until open()
        // clears it.
        bool woken = false;
        bool failed = false;
        QString openProblem;
        QString openedDevice;
        int reads = 0;
    };

    explicit ScriptedLines(std::shared_ptr<Script> script)
        : m_script(std::move(script))
    { }

    QString open(const QString &device) override
    {
        const std::lock_guard lock(m_script->mutex);
        m_script->openedDevice = device;
        // Without this, a wake left from an earlier opening would end the first wait of the new
        // one.
        m_script->woken = false;
        return m_script->openProblem;
    }

    Wait waitForChange() override
    {
        std::unique_lock lock(m_script->mutex);
        // The condition is checked before sleeping, so a state, failure or wake that came before
        // the wait is not missed, and a spurious wakeup goes back to sleep.
        m_script->changed.wait(lock, [&] {
            return m_script->woken || m_script->failed || !m_script->pending.empty();
        });
        // A wake wins over a failure and over queued states; states still pending then stay in the
        // queue.
        if (m_script->woken)
            return Wait::Woken;
        if (m_script->failed)
            return Wait::Failed;
        // Takes one state per call, so two states queued together still give two Changed results
        // and a short closure is not merged away.
        m_script->now = m_script->pending.front();
        m_script->pending.pop_front();
        return Wait::Changed;
    }

    std::optional<ModemLineState> read() override
    {
        const std::lock_guard lock(m_script->mutex);
        // Counted even when the read fails, so a count of zero proves that the lines were not read
        // at all.
        ++m_script->reads;
        if (m_script->failed)
            return std::nullopt;
        return m_script->now;
    }

    void wake() override
    {
        const std::lock_guard lock(m_script->mutex);
        m_script->woken = true;
        m_script->changed.notify_all();
    }

private:
    std::shared_ptr<Script> m_script;
};

struct Lines
{
    bool cts;
    bool dsr;
};

class SerialKeySourceTest : public ::testing::Test
{
protected:
    std::unique_ptr<SerialKeySource> source(SerialKeySource::Wiring wiring,
                                            ModemLineState atOpen = {})
    {
        // Written without the lock, so call this only while no thread is using the script.
        m_script->now = atOpen;
        return std::make_unique<SerialKeySource>(std::make_unique<ScriptedLines>(m_script),
                                                 QStringLiteral("/dev/ttyUSB7"), wiring);
    }

    void set(Lines lines)
    {
        const std::lock_guard lock(m_script->mutex);
        m_script->pending.push_back({lines.cts, lines.dsr});
        m_script->changed.notify_all();
    }

    /// Waits until the thread has taken every state set so far (and read the lines).
    void settle()
    {
        // Polls instead of waiting on the condition variable, because waitForChange() does not
        // notify when it takes a state.
        for (;;) {
            {
                const std::lock_guard lock(m_script->mutex);
                if (m_script->pending.empty())
                    break;
            }
            std::this_thread::yield();
        }
    }

    std::shared_ptr<ScriptedLines::Script> m_script = std::make_shared<ScriptedLines::Script>();
    KeyEventRecorder m_sink;
};

using C = KeyContact;

TEST_F(SerialKeySourceTest, LineChangesBecomeContactChangesInOrder)
{
    struct Case
    {
        const char *name;
        SerialKeySource::Wiring wiring;
        std::vector<Lines> lines;
        std::vector<std::pair<KeyContact, bool>> expected;
    };
    // With paddles, the first line (cts) is the dit and the second (dsr) the dah. Going from
    // {false, true} to {true, true} therefore gives only "dit closed", since the dah has not
    // changed. When both change at one wake, the dit is reported first. A straight key is closed
    // while either line is, so its six states give just four events: moving from one line to the
    // other through {true, true} reports nothing.
    const std::vector<Case> cases = {
        {"paddles: dit, dah, squeeze",
         SerialKeySource::Wiring::Paddles,
         {{true, false},
          {false, false},
          {false, true},
          {true, true},
          {true, false},
          {false, false}},
         {{C::Dit, true},
          {C::Dit, false},
          {C::Dah, true},
          {C::Dit, true},
          {C::Dah, false},
          {C::Dit, false}}},
        {"paddles: a wake without a change hands nothing on",
         SerialKeySource::Wiring::Paddles,
         {{false, true}, {false, true}, {false, false}},
         {{C::Dah, true}, {C::Dah, false}}},
        {"paddles: both lines change at one wake",
         SerialKeySource::Wiring::Paddles,
         {{true, true}, {false, false}},
         {{C::Dit, true}, {C::Dah, true}, {C::Dit, false}, {C::Dah, false}}},
        {"straight key on either line, closed while either is",
         SerialKeySource::Wiring::StraightKey,
         {{true, false},
          {true, true},
          {false, true},
          {false, false},
          {false, true},
          {false, false}},
         {{C::Straight, true}, {C::Straight, false}, {C::Straight, true}, {C::Straight, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script for each case starts with both lines open and carries over no wake or
        // queued state.
        m_script = std::make_shared<ScriptedLines::Script>();
        KeyEventRecorder sink;
        auto key = source(c.wiring);
        const std::int64_t before = monotonicNowNs();
        ASSERT_TRUE(key->open(sink).isEmpty());
        for (const Lines &lines : c.lines) {
            set(lines);
            // Each state is taken before the next is set, so the queue never holds more than one
            // here.
            settle();
        }
        // Every case ends with both lines open, so close() has nothing left to release and the
        // exact count after it exposes any surplus event.
        ASSERT_TRUE(sink.waitFor(c.expected.size()));
        key->close();
        const std::int64_t after = monotonicNowNs();
        const auto events = sink.events();
        ASSERT_EQ(events.size(), c.expected.size());
        std::int64_t last = before;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].contact, c.expected[i].first) << i;
            EXPECT_EQ(events[i].closed, c.expected[i].second) << i;
            // Equal times are allowed, as two contacts may change at one wake, but time must not
            // run backwards from one event to the next.
            EXPECT_GE(events[i].atNs, last) << i;
            EXPECT_LE(events[i].atNs, after) << i;
            last = events[i].atNs;
        }
    }
}

TEST_F(SerialKeySourceTest, ContactHeldAtOpenKeysAndIsReleasedByClose)
{
    // No change is queued here: the dit is already closed at opening, so its event can only come
    // from reading the lines at the start.
    auto key = source(SerialKeySource::Wiring::Paddles, {true, false});
    ASSERT_TRUE(key->open(m_sink).isEmpty());
    EXPECT_EQ(m_script->openedDevice, QStringLiteral("/dev/ttyUSB7"));
    ASSERT_TRUE(m_sink.waitFor(1));
    key->close();
    const auto events = m_sink.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].contact, C::Dit);
    EXPECT_TRUE(events[0].closed);
    EXPECT_EQ(events[1].contact, C::Dit);
    EXPECT_FALSE(events[1].closed);
    EXPECT_FALSE(key->isRunning());
    // Nothing reaches the sink once close has returned.
    set({false, true});
    // Destroying a source that is already closed must not send a second release either.
    key.reset();
    EXPECT_EQ(m_sink.events().size(), 2u);
}

TEST_F(SerialKeySourceTest, KeyOpenedAgainAfterCloseReadsTheLinesAgain)
{
    auto key = source(SerialKeySource::Wiring::Paddles);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        KeyEventRecorder sink;
        ASSERT_TRUE(key->open(sink).isEmpty());
        set({true, false});
        ASSERT_TRUE(sink.waitFor(1));
        key->close();
        const auto events = sink.events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_TRUE(events[0].closed);
        EXPECT_FALSE(events[1].closed);
        const std::lock_guard lock(m_script->mutex);
        // Opens the contact again before the next round; otherwise the dit would be held at
        // opening, and its event would no longer show that a change was noticed.
        m_script->now = {};
    }
}

TEST_F(SerialKeySourceTest, PortThatFailsReleasesWhatIsHeldAndStops)
{
    auto key = source(SerialKeySource::Wiring::Paddles);
    ASSERT_TRUE(key->open(m_sink).isEmpty());
    set({false, true});
    ASSERT_TRUE(m_sink.waitFor(1));
    {
        const std::lock_guard lock(m_script->mutex);
        // The dah is still closed at this moment, so the failure itself has to bring its release
        // as the second event.
        m_script->failed = true;
        m_script->changed.notify_all();
    }
    ASSERT_TRUE(m_sink.waitFor(2));
    const auto events = m_sink.events();
    EXPECT_EQ(events[1].contact, C::Dah);
    EXPECT_FALSE(events[1].closed);
    // The release reaches the sink before the thread has finished, so the source may still count
    // as running for a moment.
    while (key->isRunning())
        std::this_thread::yield();
    // Closing after the thread has stopped by itself must not release the dah again.
    key->close();
    EXPECT_EQ(m_sink.events().size(), 2u);
}

TEST_F(SerialKeySourceTest, OpenFailureIsTheLinesReasonAndStartsNothing)
{
    m_script->openProblem = QStringLiteral("no such device");
    // Both contacts are closed, so a source that read the lines despite the failed opening would
    // give itself away with events.
    auto key = source(SerialKeySource::Wiring::Paddles, {true, true});
    EXPECT_EQ(key->open(m_sink), QStringLiteral("no such device"));
    EXPECT_FALSE(key->isRunning());
    key->close();
    EXPECT_TRUE(m_sink.events().empty());
    EXPECT_EQ(m_script->reads, 0);
}

TEST(TtyModemLinesTest, DevicesThatAreNoKeyPortSayWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A pseudo-terminal is a tty without modem lines.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The slave side can be opened only after both calls. The master stays open until the end of
    // the test, because the slave goes away with it.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString pty = QString::fromLocal8Bit(ptsname(master));

    const struct
    {
        QString device;
        const char *says;
    } cases[] = {
        {dir.filePath(QStringLiteral("ttyUSB9")), "does not exist"},
        {file, "is not a serial port"},
        {pty, "is not a serial port"},
        {QStringLiteral("  "), "No serial device is chosen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.device));
        TtyModemLines lines;
        const QString problem = lines.open(c.device);
        EXPECT_TRUE(problem.contains(QLatin1String(c.says))) << qPrintable(problem);
        EXPECT_TRUE(problem.contains(c.device.trimmed())) << qPrintable(problem);
        // Nothing open: the wait does not block.
        EXPECT_EQ(lines.waitForChange(), ModemLines::Wait::Failed);
        EXPECT_FALSE(lines.read().has_value());
    }
    ::close(master);
}

TEST(TtyModemLinesTest, OpenProblemsNameTheRemedy)
{
    const QString device = QStringLiteral("/dev/ttyACM0");
    // The error number is passed in, so these texts can be checked without a device in that state.
    // Both permission errors must name the group to join.
    EXPECT_TRUE(TtyModemLines::openProblem(EACCES, device).contains(QLatin1String("dialout")));
    EXPECT_TRUE(TtyModemLines::openProblem(EPERM, device).contains(QLatin1String("dialout")));
    EXPECT_TRUE(TtyModemLines::openProblem(EBUSY, device).contains(QLatin1String("in use")));
    EXPECT_TRUE(TtyModemLines::openProblem(EIO, device).contains(device));
}

TEST(BlockingCallWakerTest, WakeEndsABlockedCallWhereverTheThreadIs)
{
    // Woken at once, a little later, and after the call has surely started: a signal that
    // lands before the call begins must not leave the thread blocked.
    for (int round = 0; round < 60; ++round) {
        int pipeEnds[2];
        // Nothing is written and the write end stays open, so the read gets neither data nor end
        // of file and only the waker can end it.
        ASSERT_EQ(pipe(pipeEnds), 0);
        BlockingCallWaker waker;
        int result = 0;
        int error = 0;
        std::thread reader([&] {
            char byte = 0;
            result = waker.run([&] { return int(::read(pipeEnds[0], &byte, 1)); });
            // errno belongs to each thread, so it is saved here; join() then makes both results
            // visible to the test.
            error = errno;
        });
        // The 60 rounds split evenly: 20 wake at once, 20 after a yield and 20 after 5 ms.
        if (round % 3 == 1)
            std::this_thread::yield();
        else if (round % 3 == 2)
            usleep(5000);
        waker.wake();
        reader.join();
        EXPECT_EQ(result, -1) << round;
        EXPECT_EQ(error, EINTR) << round;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
    }
}

TEST(BlockingCallWakerTest, CallsAfterTheWakeAreNotMadeUntilRearmed)
{
    BlockingCallWaker waker;
    waker.wake();
    bool called = false;
    // The earlier wake is remembered: run() skips the call but reports -1 with EINTR, just as for
    // an interrupted one, so callers handle both alike.
    EXPECT_EQ(waker.run([&] {
        called = true;
        return 0;
    }),
              -1);
    EXPECT_EQ(errno, EINTR);
    EXPECT_FALSE(called);
    // Re-armed for the next opening, the call is made again.
    waker.rearm();
    EXPECT_EQ(waker.run([&] {
        called = true;
        return 0;
    }),
              0);
    EXPECT_TRUE(called);
}

} // namespace
