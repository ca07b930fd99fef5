/*
 * Checks the playback ring on a back end that runs on virtual time, so buffers come back only when
 * a test runs that back end. A driver owns both and answers each returned buffer by queueing one
 * more, which keeps the ring turning until a set number has been queued. It writes down the
 * requests, headers and problem messages, and the tests compare these records with the expected
 * rotation, texts and counts. The last tests leave that chain aside and cover a full ring, a
 * failed open and an early close.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "audio/PlaybackRing.h"
#include "audio/VirtualBackend.h"
#include "audio/WaveOut.h"
#include "session/EngineProblem.h"

namespace {

/// One request as the owner saw it: the header that came back (-1 for none) and its text.
struct Request
{
    int header = -1;
    QByteArray text;
    // Buffers in flight on entry to the request handler, before the answer to this request is
    // queued.
    int inFlightBefore = 0;
    // Leaves inFlightBefore out, so comparing two request lists compares headers and texts only.
    friend bool operator==(const Request &a, const Request &b)
    {
        return a.header == b.header && a.text == b.text;
    }
};

struct Message
{
    QString title;
    QString text;
};

/// A ring that answers each request by queueing one more buffer of fixed length, until it
/// has queued a given number.
class RingDriver
{
public:
    // The default is 17640 bytes. The size must not exceed PlaybackRing::kBlockBytes, because the
    // render callback fills that many bytes of the block.
    explicit RingDriver(CompletionMode mode, std::uint32_t bytes = 4410 * 4)
        : m_bytes(bytes)
    {
        // Both handlers capture this, and the request handler also goes through m_ring, so no
        // request may arrive before this assignment is done.
        m_ring = std::make_unique<PlaybackRing>(
            m_audio,
            [this](const std::optional<PlaybackRing::ReturnedBuffer> &returned) {
                Request r;
                if (returned) {
                    r.header = returned->header;
                    r.text = returned->text;
                }
                r.inFlightBefore = m_ring->buffersInFlight();
                requests.push_back(r);
                // Once the quota is used up, returned buffers are still recorded but not answered,
                // and so the ring drains.
                if (m_toQueue > 0)
                    queueOne();
            },
            [this](PlaybackRing::Problem problem, const QString &deviceText) {
                const ProblemMessage m = problemMessage(ringProblem(problem, deviceText));
                messages.push_back({m.title, m.text});
            });
        opened = m_ring->open(mode);
    }

    void queueOne()
    {
        --m_toQueue;
        // Read before renderAndQueue, which moves the ring on to the next header.
        const int header = m_ring->nextHeader();
        queuedHeaders.push_back(header);
        const QByteArray text = QByteArray::number(m_counter++);
        m_ring->renderAndQueue(
            [this](char *block, std::uint32_t capacity) {
                EXPECT_EQ(capacity, PlaybackRing::kBlockBytes);
                std::memset(block, 0x11, m_bytes);
                // The returned length, not the capacity, is what the ring plays and records.
                return m_bytes;
            },
            text);
        // Sampled right after queueing, when the count is at its highest.
        maxInFlight = std::max(maxInFlight, m_ring->buffersInFlight());
    }

    /// Primes the ring and runs until every buffer of a session of n characters is back.
    void runSession(int n)
    {
        // Set before any request can arrive; with a quota of zero the priming requests would go
        // unanswered and nothing would play.
        m_toQueue = n;
        m_ring->prime();
        // Buffers in flight count as outstanding too, so zero means the whole chain has come back
        // and not just the priming requests.
        m_audio.runUntil([this] { return m_ring->outstandingRequests() == 0; });
    }

    // Declared before the ring that refers to it, so it is destroyed after it.
    VirtualBackend m_audio;
    std::unique_ptr<PlaybackRing> m_ring;
    std::vector<Request> requests;
    std::vector<int> queuedHeaders;
    std::vector<Message> messages;
    int maxInFlight = 0;
    bool opened = false;

private:
    std::uint32_t m_bytes;
    int m_toQueue = 0;
    // Not reset between sessions, so the texts go on counting: a second session of three carries
    // "3", "4" and "5".
    int m_counter = 0;
};

class PlaybackRingModes : public ::testing::TestWithParam<CompletionMode>
{
};

TEST_P(PlaybackRingModes, SessionFillsTheHeadersInRotationWithTwoInFlight)
{
    RingDriver driver(GetParam());
    ASSERT_TRUE(driver.opened);
    driver.runSession(9);

    EXPECT_EQ(driver.queuedHeaders, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(driver.maxInFlight, 2);
    ASSERT_EQ(driver.requests.size(), 11u); // two priming requests and one per buffer
    EXPECT_EQ(driver.requests[0].header, -1);
    EXPECT_EQ(driver.requests[1].header, -1);
    for (int i = 0; i < 9; ++i) {
        // The first two requests are the priming ones, so buffer i returns as request 2 + i;
        // buffer 5, for example, is request 7 and used header 1.
        EXPECT_EQ(driver.requests[2 + i].header, i % 4);
        EXPECT_EQ(driver.requests[2 + i].text, QByteArray::number(i));
    }
    // While the chain runs, every request finds exactly one buffer still playing.
    for (int i = 2; i < 9; ++i)
        EXPECT_EQ(driver.requests[i].inFlightBefore, 1) << i;
    EXPECT_EQ(driver.m_ring->buffersInFlight(), 0);
    EXPECT_TRUE(driver.messages.empty());
}

TEST_P(PlaybackRingModes, RotationCarriesOverToTheNextSession)
{
    RingDriver driver(GetParam());
    driver.runSession(3);
    EXPECT_EQ(driver.m_ring->nextHeader(), 3);
    driver.queuedHeaders.clear();
    driver.runSession(3);
    // The first session used headers 0, 1 and 2, so this one begins at 3 and wraps round.
    EXPECT_EQ(driver.queuedHeaders, (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(driver.m_ring->nextHeader(), 2);
}

INSTANTIATE_TEST_SUITE_P(Routes, PlaybackRingModes,
                         ::testing::Values(CompletionMode::WindowMessages,
                                           CompletionMode::Callback));

TEST(PlaybackRing, BothCompletionRoutesGiveTheSameRequests)
{
    RingDriver window(CompletionMode::WindowMessages);
    RingDriver callback(CompletionMode::Callback);
    window.runSession(7);
    callback.runSession(7);
    EXPECT_EQ(window.requests, callback.requests);
    // Each driver has its own clock, so this also shows that neither route takes longer in virtual
    // time.
    EXPECT_EQ(window.m_audio.now(), callback.m_audio.now());
}

TEST(PlaybackRing, EachHeaderKeepsItsOwnText)
{
    // Two run-together starts in a row: each buffer still brings back the text it was
    // queued with.
    RingDriver driver(CompletionMode::WindowMessages);
    const auto silence = [](char *, std::uint32_t) {
        return std::uint32_t{400};
    };
    // Queued without priming and with a quota of zero, so the two returns are recorded and nothing
    // follows them.
    driver.m_ring->renderAndQueue(silence, "^a");
    driver.m_ring->renderAndQueue(silence, "^r");
    driver.m_audio.runUntil([&] { return driver.requests.size() == 2; });
    ASSERT_EQ(driver.requests.size(), 2u);
    EXPECT_EQ(driver.requests[0].text, QByteArray("^a"));
    EXPECT_EQ(driver.requests[1].text, QByteArray("^r"));
}

TEST(PlaybackRing, RecorderGetsExactlyTheQueuedBytes)
{
    RingDriver driver(CompletionMode::WindowMessages, 1000);
    QByteArray recorded;
    driver.m_ring->setRecorder([&](const char *data, std::uint32_t bytes) {
        recorded.append(data, static_cast<qsizetype>(bytes));
    });
    driver.runSession(3);
    // Three buffers of 1000 bytes: the recorder sees the rendered length of each, not whole
    // blocks.
    EXPECT_EQ(recorded, QByteArray(3000, '\x11'));
    EXPECT_EQ(driver.m_ring->header(0).bufferLength, 1000u);
}

TEST(PlaybackRing, FifthBufferInFlightIsReportedWithTheFixedTexts)
{
    RingDriver driver(CompletionMode::WindowMessages);
    const auto render = [](char *, std::uint32_t) {
        return std::uint32_t{4000};
    };
    // The back end is not run in between, so no buffer comes back and all four headers stay
    // queued.
    for (int i = 0; i < 4; ++i)
        driver.m_ring->renderAndQueue(render, "x");
    EXPECT_TRUE(driver.messages.empty());
    EXPECT_EQ(driver.m_ring->buffersInFlight(), 4);

    // The fifth takes header 0, which is still queued: every step fails and goes on.
    driver.m_ring->renderAndQueue(render, "y");
    ASSERT_EQ(driver.messages.size(), 3u);
    EXPECT_EQ(driver.messages[0].title, QString("Information"));
    EXPECT_EQ(driver.messages[0].text, QString("waveOutUnprepareHeader Failed"));
    EXPECT_EQ(driver.messages[1].title, QString("Information"));
    EXPECT_EQ(driver.messages[1].text, QString("waveOutPrepareHeader Failed"));
    EXPECT_EQ(driver.messages[2].title, QString("waveOutWrite"));
    EXPECT_FALSE(driver.messages[2].text.isEmpty());
    EXPECT_EQ(driver.m_ring->buffersInFlight(), 4);
    // The failed write adds no outstanding request; if it did, a wait for zero such as the one in
    // runSession could not finish.
    EXPECT_EQ(driver.m_ring->outstandingRequests(), 4);
}

TEST(PlaybackRing, OpenFailureIsShownAndTheRingStaysSilent)
{
    VirtualBackend audio;
    std::vector<std::unique_ptr<WaveOut>> voices;
    // Takes up voices until the back end refuses one, so the ring's own open must fail.
    for (;;) {
        auto voice = std::make_unique<WaveOut>(audio);
        if (voice->open(WaveFormat::pcm(), CompletionMode::WindowMessages, {}) != WaveResult::Ok)
            break;
        // Keeps the voice alive and therefore open; dropping it here could free its place again.
        voices.push_back(std::move(voice));
    }
    std::vector<Message> messages;
    int requests = 0;
    PlaybackRing ring(
        audio, [&](const auto &) { ++requests; },
        [&](PlaybackRing::Problem problem, const QString &deviceText) {
            const ProblemMessage m = problemMessage(ringProblem(problem, deviceText));
            messages.push_back({m.title, m.text});
        });
    EXPECT_FALSE(ring.open(CompletionMode::WindowMessages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QString("No Sound"));
    EXPECT_FALSE(messages[0].text.isEmpty());
    ring.prime();
    // Gives a wrongly posted request a second of virtual time in which to show up.
    audio.runFor(44100);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(ring.outstandingRequests(), 0);
}

TEST(PlaybackRing, CloseDropsRequestsNotYetDelivered)
{
    RingDriver driver(CompletionMode::WindowMessages);
    // Only posts the requests; none is delivered until the back end runs, so close finds them
    // still waiting.
    driver.m_ring->prime();
    driver.m_ring->close();
    driver.m_audio.runFor(44100);
    EXPECT_TRUE(driver.requests.empty());
    EXPECT_EQ(driver.m_ring->outstandingRequests(), 0);
}

} // namespace
