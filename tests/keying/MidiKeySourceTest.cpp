/*
 * Follows key contacts from MIDI messages to the events a sink receives, first in pieces and then
 * as a whole. The note decoding and the matching of stored port names are tested on plain values,
 * with no MIDI system needed. MidiKeySource is then opened on ports that do not exist and must
 * return a message naming them. The last test plays a key adapter through a JACK server of its own
 * and checks what a KeyEventRecorder kept between open and close; it is skipped where JACK is not
 * installed.
 */
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <RtMidi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QStringList>
#include <QTemporaryFile>

#include "KeyEventRecorder.h"
#include "PrivateJackServer.h"
#include "keying/MidiKeySource.h"
#include "keying/MonotonicTime.h"

namespace {

using C = KeyContact;
using Message = std::vector<unsigned char>;

// The status byte holds the message type in its upper four bits and the channel, 0 to 15, in its
// lower four: channel 9 gives 0x99. With velocity 0 the message counts as a note off.
Message noteOn(int note, int velocity = 100, int channel = 0)
{
    return {static_cast<unsigned char>(0x90 | channel), static_cast<unsigned char>(note),
            static_cast<unsigned char>(velocity)};
}

Message noteOff(int note, int channel = 0)
{
    return {static_cast<unsigned char>(0x80 | channel), static_cast<unsigned char>(note), 64};
}

TEST(MidiNoteContactsTest, NotesOfTheContactsOpenAndCloseThem)
{
    struct Case
    {
        const char *name;
        // The notes of the dit, the dah and the straight key, in that order. A contact given -1
        // has no note, which is why note 0 changes nothing in the second case.
        MidiKeyNotes notes;
        std::vector<Message> messages;
        std::vector<std::pair<KeyContact, bool>> expected;
    };
    // In the second case the dit closes on channel 9 at velocity 1, and the same note on channel 0
    // is a mere repeat. Note 22 belongs to no contact, 0xB0 is a control change, and the two-byte
    // note on lacks its velocity. The note off on channel 3 opens the dit, so the next one finds
    // nothing to open.
    const std::vector<Case> cases = {
        {"paddles on 1 and 2, off as note off or velocity 0",
         {1, 2, 0},
         {noteOn(2), noteOn(1), noteOn(2, 0), noteOff(1), noteOn(1), noteOn(1, 0)},
         {{C::Dah, true},
          {C::Dit, true},
          {C::Dah, false},
          {C::Dit, false},
          {C::Dit, true},
          {C::Dit, false}}},
        {"any channel; other notes, repeats and other messages change nothing",
         {20, 21, -1},
         {noteOn(20, 1, 9),
          noteOn(20),
          noteOn(22),
          {0xB0, 20, 127},
          {0x90, 21},
          noteOff(20, 3),
          noteOff(20),
          noteOn(0)},
         {{C::Dit, true}, {C::Dit, false}}},
        {"a straight key",
         {1, 2, 0},
         {noteOn(0), noteOff(0)},
         {{C::Straight, true}, {C::Straight, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MidiNoteContacts contacts(c.notes);
        std::vector<std::pair<KeyContact, bool>> got;
        std::int64_t at = 1000;
        for (const Message &m : c.messages) {
            // A value comes back only when a contact changes. The time moves on for ignored
            // messages too, so the check shows that a change bears the time of its own message.
            if (const auto change = contacts.take(m, at += 1000)) {
                EXPECT_EQ(change->atNs, at);
                got.emplace_back(change->contact, change->closed);
            }
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(MidiNoteContactsTest, ReleasingOpensOnlyWhatIsClosed)
{
    MidiNoteContacts contacts({1, 2, 0});
    contacts.take(noteOn(2), 10);
    contacts.take(noteOn(0), 20);
    contacts.take(noteOn(1), 30);
    contacts.take(noteOff(1), 40);
    // The dit was opened again at 40 and is left out. The straight key comes before the dah
    // although it closed later, so the result is not in order of closing.
    EXPECT_EQ(contacts.releaseAll(50),
              (std::vector<KeyContactEvent>{{50, C::Straight, false}, {50, C::Dah, false}}));
    EXPECT_TRUE(contacts.releaseAll(60).empty());
}

TEST(MidiKeySourceTest, StoredPortFindsItsDeviceWhenAlsaRenumbersIt)
{
    const QStringList ports
        = {QStringLiteral("ALSA: Midi Through:Midi Through Port-0 14:0"),
           QStringLiteral("ALSA: CW Key:CW Key MIDI 1 24:0"), QStringLiteral("Jack: a2j:CW Key")};
    // The numbers at the end of a name do not count: 28:0 still finds the port now at 24:0, and a
    // Jack name matches with numbers added. MIDI 2 differs in the name proper and finds nothing,
    // shown as -1.
    const struct
    {
        const char *stored;
        int index;
    } cases[] = {
        {"ALSA: CW Key:CW Key MIDI 1 24:0", 1},
        {"ALSA: CW Key:CW Key MIDI 1 28:0", 1},
        {"Jack: a2j:CW Key", 2},
        {"ALSA: CW Key:CW Key MIDI 2 24:0", -1},
        {"Jack: a2j:CW Key 24:0", 2},
        {"", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MidiKeySource::matchPort(ports, QString::fromLatin1(c.stored)), c.index)
            << c.stored;
}

TEST(MidiKeySourceTest, UnknownPortsSayWhy)
{
    KeyEventRecorder sink;
    // The first has the prefix of a known MIDI system but no such port; the second has a prefix
    // that fits none.
    for (const char *port : {"Jack: no such adapter", "Nothing: at all"}) {
        MidiKeySource source(QString::fromLatin1(port), {});
        const QString problem = source.open(sink);
        EXPECT_FALSE(problem.isEmpty()) << port;
        EXPECT_TRUE(problem.contains(QString::fromLatin1(port))) << qPrintable(problem);
        // Called although open failed: a source that never got its port must bear being closed.
        source.close();
    }
    // None chosen and none there.
    MidiKeySource any(QString(), {});
    EXPECT_FALSE(any.open(sink).isEmpty());
    EXPECT_TRUE(sink.events().empty());
}

TEST(MidiKeySourceTest, MissingMidiSystemsLeaveTheTerminalQuiet)
{
    // No sequencer device and no JACK server here (the JACK test names its own server).
    QTemporaryFile captured;
    ASSERT_TRUE(captured.open());
    // Standard error is redirected at the descriptor, since C libraries write there without going
    // through the C++ streams. The duplicate keeps the way back.
    const int saved = dup(STDERR_FILENO);
    ASSERT_EQ(dup2(captured.handle(), STDERR_FILENO), STDERR_FILENO);
    const QStringList ports = MidiKeySource::inputPorts();
    KeyEventRecorder sink;
    MidiKeySource source(QStringLiteral("Jack: some adapter"), {});
    const QString problem = source.open(sink);
    // Put back before the checks, because the redirection holds for the whole process.
    dup2(saved, STDERR_FILENO);
    ::close(saved);
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_EQ(captured.readAll(), QByteArray()) << qPrintable(ports.join(QStringLiteral(", ")));
}

/// Sends message until the sink has heard something (a new connection may take a cycle or
/// two to carry); false after many seconds of silence.
bool sendUntilHeard(RtMidiOut &adapter, const Message &message, KeyEventRecorder &sink)
{
    // Messages still under way when the first one is heard find the contact already closed and add
    // no event, so callers can reckon with exactly one. The message therefore has to be one that
    // closes a contact.
    for (int attempt = 0; attempt < 500 && sink.events().empty(); ++attempt) {
        adapter.sendMessage(&message);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return !sink.events().empty();
}

class MidiThroughJackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the body can
        // rely on a server that answers.
        if (!PrivateJackServer::available())
            GTEST_SKIP() << "jackd (Debian package jackd2) is not installed";
        ASSERT_TRUE(m_server.start()) << "the JACK server on the dummy driver did not start";
    }

    // Outlives the test body's locals, so the adapter and the sources are gone before the server
    // stops.
    PrivateJackServer m_server;
};

TEST_F(MidiThroughJackTest, KeyAdapterNotesArriveInOrderWithTheirTimes)
{
    // A JACK client in this same process. It reaches the test's own server through the environment
    // that start has set, so the server must be started first.
    RtMidiOut adapter(RtMidi::UNIX_JACK, "Pald key adapter");
    adapter.openVirtualPort("paddles");

    const QStringList ports = MidiKeySource::inputPorts();
    const int index = ports.indexOf(QStringLiteral("Jack: Pald key adapter:paddles"));
    ASSERT_GE(index, 0) << qPrintable(ports.join(QStringLiteral(", ")));

    KeyEventRecorder sink;
    MidiKeySource source(ports[index], {20, 21, 0});
    ASSERT_EQ(source.open(sink), QString());
    // A first note to know the connection carries: sent until it arrives.
    ASSERT_TRUE(sendUntilHeard(adapter, noteOn(20), sink));
    const std::int64_t before = monotonicNowNs();
    // The first note left the dit closed, so the list begins by opening it. From there each
    // message changes one contact; a repeat would give no event and upset the count.
    const std::vector<std::pair<Message, std::pair<KeyContact, bool>>> sent = {
        {noteOff(20), {C::Dit, false}},       {noteOn(21), {C::Dah, true}},
        {noteOn(20), {C::Dit, true}},         {noteOn(21, 0), {C::Dah, false}},
        {noteOff(20), {C::Dit, false}},       {noteOn(0), {C::Straight, true}},
        {noteOn(0, 0), {C::Straight, false}},
    };
    for (const auto &s : sent) {
        adapter.sendMessage(&s.first);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ASSERT_TRUE(sink.waitFor(1 + sent.size()));
    // A dah held when the key is put away is let go.
    const Message dahOn = noteOn(21);
    adapter.sendMessage(&dahOn);
    ASSERT_TRUE(sink.waitFor(2 + sent.size()));
    // The dah is still closed here, so close itself has to report its release to the sink.
    source.close();
    const std::int64_t after = monotonicNowNs();

    // With no port chosen the key takes the first one there is: the adapter's, unless the
    // machine has a sequencer with ports of its own.
    if (MidiKeySource::inputPorts() != QStringList{ports[index]})
        return;
    KeyEventRecorder anySink;
    MidiKeySource any(QString(), {20, 21, 0});
    ASSERT_EQ(any.open(anySink), QString());
    ASSERT_TRUE(sendUntilHeard(adapter, noteOn(21), anySink));
    EXPECT_EQ(anySink.events().front().contact, C::Dah);

    const auto events = sink.events();
    // The three besides those sent are the first note, the held dah and its release on closing.
    ASSERT_EQ(events.size(), sent.size() + 3);
    std::int64_t last = before;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Shifted by one to pass over the first note, which came before the starting time was
        // taken.
        const KeyContactEvent &e = events[i + 1];
        EXPECT_EQ(e.contact, sent[i].second.first) << i;
        EXPECT_EQ(e.closed, sent[i].second.second) << i;
        EXPECT_GE(e.atNs, last) << i;
        last = e.atNs;
    }
    // The time is taken from the event itself, so only the contact and its state are compared.
    EXPECT_EQ(events[sent.size() + 1],
              (KeyContactEvent{events[sent.size() + 1].atNs, C::Dah, true}));
    EXPECT_EQ(events.back().contact, C::Dah);
    EXPECT_FALSE(events.back().closed);
    EXPECT_LE(events.back().atNs, after);
}

} // namespace
