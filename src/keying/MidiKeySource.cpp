#include "keying/MidiKeySource.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <QRegularExpression>

#include "audio/SoundSystemProbe.h"
#include "keying/MonotonicTime.h"

namespace {
constexpr char kClientName[] = "Pald Morse Trainer";

// Warnings (no JACK server, say) are the answer "no ports here", not news for the terminal.
void ignoreMidiError(RtMidiError::Type, const std::string &, void *) { }

// RtMidi prints its error and throws when the sequencer does not open, before an error
// handler can be set; asking first keeps the terminal quiet.
bool alsaSequencerOpens()
{
    snd_seq_t *sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
        return false;
    snd_seq_close(sequencer);
    return true;
}

// RtMidi's JACK input connects when it is made and prints a line when no server answers;
// asking JACK itself first (its own messages are quieted) keeps that off the terminal too.
// Looked up at run time from the JACK library RtMidi brings.
bool jackServerRuns()
{
    using Open = void *(*)(const char *, int, int *, ...);
    using Close = int (*)(void *);
    const auto open = reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "jack_client_open"));
    const auto close = reinterpret_cast<Close>(dlsym(RTLD_DEFAULT, "jack_client_close"));
    if (!open || !close)
        return false;
    constexpr int kNoStartServer = 0x01;
    int status = 0;
    void *client = open("Pald Morse Trainer probe", kNoStartServer, &status);
    if (!client)
        return false;
    close(client);
    return true;
}

std::vector<RtMidi::Api> runningApis()
{
    SoundSystemProbe::quietLibraries();
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    std::vector<RtMidi::Api> apis;
    for (const RtMidi::Api api : compiled) {
        if (api == RtMidi::LINUX_ALSA && !alsaSequencerOpens())
            continue;
        if (api == RtMidi::UNIX_JACK && !jackServerRuns())
            continue;
        if (api == RtMidi::LINUX_ALSA || api == RtMidi::UNIX_JACK)
            apis.push_back(api);
    }
    return apis;
}

std::unique_ptr<RtMidiIn> inputOf(RtMidi::Api api)
{
    try {
        auto input = std::make_unique<RtMidiIn>(api, kClientName);
        input->setErrorCallback(&ignoreMidiError);
        return input;
    } catch (const RtMidiError &) {
        return nullptr;
    }
}

QString apiPrefix(RtMidi::Api api)
{
    return QString::fromStdString(RtMidi::getApiDisplayName(api)) + QStringLiteral(": ");
}

QStringList portsOf(RtMidiIn &input, RtMidi::Api api)
{
    QStringList ports;
    const unsigned count = input.getPortCount();
    for (unsigned i = 0; i < count; ++i)
        ports << apiPrefix(api) + QString::fromStdString(input.getPortName(i));
    return ports;
}

void onMessage(double, std::vector<unsigned char> *message, void *source)
{
    const std::int64_t at = monotonicNowNs();
    if (message)
        static_cast<MidiKeySource *>(source)->take(*message, at);
}
} // namespace

MidiKeySource::MidiKeySource(const QString &port, const MidiKeyNotes &notes)
    : m_port(port)
    , m_notes(notes)
{ }

MidiKeySource::~MidiKeySource()
{
    close();
}

QStringList MidiKeySource::inputPorts()
{
    QStringList ports;
    for (const RtMidi::Api api : runningApis()) {
        if (const auto input = inputOf(api))
            ports << portsOf(*input, api);
    }
    return ports;
}

int MidiKeySource::matchPort(const QStringList &ports, const QString &port)
{
    if (const int exact = ports.indexOf(port); exact >= 0)
        return exact;
    static const QRegularExpression numbers(QStringLiteral("\\s+\\d+:\\d+$"));
    const auto bare = [](QString name) {
        return name.remove(numbers);
    };
    const QString wanted = bare(port);
    for (int i = 0; i < ports.size(); ++i) {
        if (bare(ports[i]) == wanted)
            return i;
    }
    return -1;
}

QString MidiKeySource::open(KeyContactSink &sink)
{
    close();
    QString port = m_port.trimmed();
    if (port.isEmpty()) {
        // None chosen: the first one there is, so that plugging in the adapter is enough.
        const QStringList ports = inputPorts();
        if (ports.isEmpty())
            return tr("No MIDI device is connected for the key.");
        port = ports.front();
    }
    for (const RtMidi::Api api : runningApis()) {
        if (!port.startsWith(apiPrefix(api)))
            continue;
        auto input = inputOf(api);
        if (!input)
            break;
        const int index = matchPort(portsOf(*input, api), port);
        if (index < 0)
            break;
        m_contacts = MidiNoteContacts(m_notes);
        m_sink.store(&sink);
        // Only notes matter: system exclusive, clock and active sensing are dropped.
        input->ignoreTypes(true, true, true);
        input->setCallback(&onMessage, this);
        try {
            input->openPort(unsigned(index), "Key");
        } catch (const RtMidiError &) { }
        if (!input->isPortOpen()) {
            m_sink.store(nullptr);
            return tr("The MIDI device %1 cannot be opened.").arg(port);
        }
        m_input = std::move(input);
        return {};
    }
    return tr("The MIDI device %1 is not connected.").arg(port);
}

void MidiKeySource::close()
{
    if (!m_input)
        return;
    // Gone with the input: the library's thread has ended when it is destroyed.
    m_input.reset();
    KeyContactSink *sink = m_sink.exchange(nullptr);
    for (const KeyContactEvent &change : m_contacts.releaseAll(monotonicNowNs()))
        sink->contactChanged(change);
}

void MidiKeySource::take(const std::vector<unsigned char> &message, std::int64_t atNs)
{
    KeyContactSink *sink = m_sink.load();
    if (!sink)
        return;
    if (const auto change = m_contacts.take(message, atNs))
        sink->contactChanged(*change);
}
