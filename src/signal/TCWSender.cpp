/*
 * Plays one station as a self-feeding chain of sound buffers. Starting or stopping a text queues
 * two characters; each finished buffer comes back through DoCallback, which frees it and has
 * SendCharacter fill the next one. The user field of a header carries the buffer's state through
 * that loop, including the mark that ends a text. Connection, discarding and opening count tell
 * DoCallback whether a returned buffer may still be followed by another.
 */
#include "signal/TCWSender.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include <QMetaMethod>

#include "audio/AudioBackend.h"
#include "audio/WaveFormat.h"
#include "audio/WaveOut.h"
#include "signal/CWSenderTable.h"
#include "signal/CharacterSynthesis.h"
#include "signal/SynthesisStyle.h"

namespace {

// S0 .. S9: each step from S1 to S7 doubles the peak; S8 and S9 break the doubling.
constexpr std::array<int, 10> kPeaks{0, 117, 234, 468, 937, 1875, 3750, 7500, 10000, 20000};

} // namespace

TCWSender::TCWSender(AudioBackend &backend, RandomGenerator &random, StationPhases &phases,
                     QObject *parent)
    : QObject(parent)
    , m_synthesis(CharacterSynthesis::station(SynthesisStyle{}))
    , m_random(&random)
    , m_phases(&phases)
    , m_waveOut(std::make_unique<WaveOut>(backend))
{ }

void TCWSender::setStandardTiming(bool on)
{
    m_standardTiming = on;
    SynthesisStyle style;
    style.timing = on ? Timing::Standard : Timing::Classic;
    m_synthesis = CharacterSynthesis::station(style);
}

TCWSender::~TCWSender()
{
    // Blocked before Close, which would otherwise raise OnStop from an object already being
    // destroyed.
    blockSignals(true);
    Close();
}

int TCWSender::peakFor(SigStrength strength)
{
    const auto index = static_cast<std::size_t>(strength);
    // A negative strength becomes a huge unsigned index, so it fails this test too and gives 0.
    return index < kPeaks.size() ? kPeaks[index] : 0;
}

void TCWSender::SetConnected(bool value)
{
    if (value == m_connected)
        return;
    if (value)
        Open();
    else
        Close();
}

void TCWSender::SetSigStrength(SigStrength strength)
{
    m_amplitude = strength;
    m_peak = peakFor(strength);
    if (strength == SigStrength::S0)
        SilenceOutput();
}

void TCWSender::SetNoiseLevel(int level)
{
    m_noise = std::clamp(level, 0, 9);
}

void TCWSender::SetCodeString(const QString &text)
{
    emit OnStart(this);
    if (!m_connected) {
        Open();
        m_textToSend = text;
        m_position = 0;
        // Two characters are queued so that one waits while the other plays; from then on each
        // completion replaces one buffer.
        SendCharacter();
        SendCharacter();
        return;
    }
    // An empty text would count as no text and play filler without ever raising MorseSent; a space
    // runs through the normal end of text.
    m_textToSend = text.isEmpty() ? QStringLiteral(" ") : text;
    m_position = 0;
}

void TCWSender::ResetCodeString(const QString &text)
{
    if (m_textToSend.isEmpty()) {
        SetCodeString(text);
        return;
    }
    // The position may now lie past the end: after 5 characters, a new text of 3 is treated as
    // finished at the next character.
    m_textToSend = text;
}

void TCWSender::Open()
{
    // Reopening while connected would drop blocks that the voice may still be playing.
    if (m_connected)
        return;
    const CompletionMode mode
        = m_useCallbacks ? CompletionMode::Callback : CompletionMode::WindowMessages;
    const WaveResult result = m_waveOut->open(WaveFormat::pcm(), mode,
                                              [this](WaveHeader *header) { DoCallback(header); });
    // A failed open is only reported; the sender still becomes connected, so Close must be called
    // to release the blocks.
    if (result != WaveResult::Ok)
        reportDeviceError(WaveOut::openFailureTitle(), result);
    for (int i = 0; i < kHeaderCount; ++i) {
        m_headers[i] = WaveHeader{};
        m_blocks[i].reset(new (std::nothrow) char[kBlockBytes]);
        if (!m_blocks[i])
            emit messageBox(
                QCoreApplication::translate("TCWSender", "System Error"),
                QCoreApplication::translate("TCWSender", "Cannot Allocate Sound Buffer"), true);
        m_headers[i].data = m_blocks[i].get();
    }
    ++m_openings;
    m_timeline.reset();
    m_connected = true;
}

void TCWSender::Close()
{
    if (!m_connected)
        return;
    // Cleared before the reset, so buffers handed back by it are ignored by DoCallback instead of
    // queuing new characters. The blocks are released last, once the voice is closed.
    m_connected = false;
    m_waveOut->reset();
    emit OnStop(this);
    m_waveOut->close();
    releaseBlocks();
}

void TCWSender::Stop()
{
    if (m_textToSend.isEmpty())
        return;
    m_textToSend.clear();
    const bool connected = m_connected;
    m_connected = false;
    // The buffers handed back by the reset are freed at once; otherwise they would stay
    // marked busy and, after a second Stop, leave nothing to send with.
    m_discarding = true;
    m_waveOut->reset();
    m_discarding = false;
    emit OnStop(this);
    // The earlier value comes back before sending: a sender that was disconnected stays so, and
    // both calls below then do nothing.
    m_connected = connected;
    SendCharacter();
    SendCharacter();
}

WaveHeader *TCWSender::FindEmptyBuffer()
{
    for (WaveHeader &header : m_headers) {
        // A header whose block could not be allocated has no data and is passed over.
        if (header.data && header.user == kFree) {
            header.user = kQueued;
            return &header;
        }
    }
    return nullptr;
}

void TCWSender::SilenceOutput()
{
    for (WaveHeader &header : m_headers) {
        if (header.data && header.user != kFree)
            std::memset(header.data, 0, header.bufferLength);
    }
}

void TCWSender::SendCharacter()
{
    if (!m_connected)
        return;
    WaveHeader *header = FindEmptyBuffer();
    if (!header)
        return;

    const CWSenderCharacter *character = &CWSenderTable::filler();
    if (!m_textToSend.isEmpty()) {
        // Runs one past the end on purpose. For "AB", calls one and two take A and B; the third
        // finds 3 > 2, sends filler marked as end of text and clears the text. MorseSent follows
        // when that filler has finished, thus after B has been heard.
        ++m_position;
        if (m_position <= m_textToSend.size()) {
            character = &CWSenderTable::forCharacter(m_textToSend.at(m_position - 1).unicode());
        } else if (morseSentHandled()) {
            header->user = kQueuedEndOfText;
            m_textToSend.clear();
        }
    }

    CharacterParameters parameters;
    parameters.wpm = m_speed;
    parameters.pitch = m_pitch;
    parameters.effects.chirp = m_chirp;
    parameters.station
        = StationVoice{m_peak, m_noise, m_qrmToneAmplitude, m_qrmTonePitch, m_buzz, m_staccato};
    SynthesisStream stream{m_random, &m_timeline, nullptr, m_phases};
    // The length written is what the device plays and what SilenceOutput zeroes, not the size of
    // the whole block.
    header->bufferLength
        = m_synthesis->write(character->code, parameters, false, stream, header->data, kBlockBytes);
    // Nothing is built at a speed of 0 or less; an empty buffer would come back at once and
    // spin the chain, so the buffer stays free instead.
    if (header->bufferLength == 0) {
        header->user = kFree;
        return;
    }

    if (m_waveOut->prepare(header) != WaveResult::Ok)
        emit messageBox(QCoreApplication::translate("TCWSender", "Information"),
                        QCoreApplication::translate("TCWSender", "waveOutPrepareHeader Failed"),
                        false);
    const WaveResult written = m_waveOut->write(header);
    if (written != WaveResult::Ok)
        reportDeviceError(QStringLiteral("waveOutWrite"), written);
}

void TCWSender::DoCallback(WaveHeader *header)
{
    if (m_discarding) {
        if (header) {
            m_waveOut->unprepare(header);
            header->user = kFree;
        }
        return;
    }
    if (!m_connected)
        return;
    if (header) {
        if (m_waveOut->unprepare(header) != WaveResult::Ok)
            emit messageBox(
                QCoreApplication::translate("TCWSender", "Information"),
                QCoreApplication::translate("TCWSender", "waveOutUnprepareHeader Failed"), false);
        // Read before the mark is overwritten by kFree below.
        const bool endOfText = header->user == kQueuedEndOfText;
        // Freed before the handler runs: it may close and reopen the sender, which must not
        // find this buffer still marked.
        header->user = kFree;
        if (endOfText && morseSentHandled()) {
            const std::uint64_t openings = m_openings;
            emit MorseSent(this);
            // A handler that closed and reopened the sender has already started a new chain, and
            // sending here would add a third buffer to it. The connected flag alone cannot show
            // this, since it is true again; the changed count does. A handler that only gave a new
            // text falls through, and its first character is queued below.
            if (!m_connected || m_openings != openings)
                return;
        }
    }
    SendCharacter();
}

bool TCWSender::morseSentHandled() const
{
    // Asked both when the text runs out and when the marked buffer returns, since receivers may
    // come or go in between.
    return isSignalConnected(QMetaMethod::fromSignal(&TCWSender::MorseSent));
}

void TCWSender::releaseBlocks()
{
    for (int i = 0; i < kHeaderCount; ++i) {
        // Clearing the header also drops its data pointer, so FindEmptyBuffer cannot hand out a
        // released block.
        m_headers[i] = WaveHeader{};
        m_blocks[i].reset();
    }
}

void TCWSender::reportDeviceError(const QString &title, WaveResult result)
{
    emit messageBox(title, m_waveOut->errorText(result), false);
}
