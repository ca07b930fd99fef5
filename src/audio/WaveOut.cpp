/*
 * Passes playback headers between their owner and a back-end voice and gives the owner one notice
 * for each header that comes back. A written header waits in m_inFlight until the voice reports it
 * through voiceFinished; its notice then waits in m_pending until a posted event or deliverPending
 * hands it to the handler. A null entry in m_pending is a notice without a header. Posted events
 * carry no header themselves: each one only releases the oldest pending entry.
 */
#include "audio/WaveOut.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {
QEvent::Type noticeEventType()
{
    // The static registers the type once, so posting, receiving and removing notices all compare
    // against the same number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
} // namespace

WaveOut::WaveOut(AudioBackend &backend, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
{ }

WaveOut::~WaveOut()
{
    close();
}

WaveResult WaveOut::open(const WaveFormat &format, CompletionMode mode, DoneHandler onDone)
{
    if (m_voice)
        return WaveResult::AlreadyOpen;
    if (!(format == WaveFormat::pcm()))
        return WaveResult::BadFormat;
    QString error;
    m_voice = m_backend.openVoice(*this, &error);
    if (!m_voice) {
        m_deviceError = error;
        return WaveResult::DeviceError;
    }
    // Stored only once there is a voice, so a failed open leaves the mode and handler as they
    // were.
    m_mode = mode;
    m_onDone = std::move(onDone);
    return WaveResult::Ok;
}

WaveResult WaveOut::close()
{
    if (!m_voice)
        return WaveResult::NotOpen;
    // The voice goes first, so the headers are marked as back only when it no longer exists to use
    // them.
    m_voice.reset();
    for (WaveHeader *header : m_inFlight) {
        header->inQueue = false;
        header->done = true;
    }
    m_inFlight.clear();
    m_pending.clear();
    // A notice left in the event queue would outlive this close and, after a new open, release an
    // entry of the new session too early.
    QCoreApplication::removePostedEvents(this, noticeEventType());
    m_onDone = nullptr;
    return WaveResult::Ok;
}

WaveResult WaveOut::prepare(WaveHeader *header)
{
    return setPrepared(header, true);
}

WaveResult WaveOut::unprepare(WaveHeader *header)
{
    return setPrepared(header, false);
}

WaveResult WaveOut::setPrepared(WaveHeader *header, bool prepared)
{
    if (!m_voice)
        return WaveResult::NotOpen;
    if (!header)
        return WaveResult::InvalidHeader;
    if (header->inQueue)
        return WaveResult::StillPlaying;
    header->prepared = prepared;
    return WaveResult::Ok;
}

WaveResult WaveOut::write(WaveHeader *header)
{
    if (!m_voice)
        return WaveResult::NotOpen;
    // A header of length 0 may have null data; only a length without bytes is refused.
    if (!header || (header->bufferLength > 0 && !header->data))
        return WaveResult::InvalidHeader;
    if (!header->prepared)
        return WaveResult::Unprepared;
    if (header->inQueue)
        return WaveResult::StillPlaying;
    // Entered as queued before the voice sees it, so a voiceFinished arriving during the call
    // below would find it in m_inFlight.
    header->done = false;
    header->inQueue = true;
    m_inFlight.push_back(header);
    QString error;
    const WaveResult result = m_voice->write(header, &error);
    if (result != WaveResult::Ok) {
        // The refused header is the newest entry, so taking off the back leaves the earlier ones
        // in order.
        m_inFlight.pop_back();
        header->inQueue = false;
        m_deviceError = error;
    }
    return result;
}

WaveResult WaveOut::reset()
{
    if (!m_voice)
        return WaveResult::NotOpen;
    // While this is set, voiceFinished only collects notices, so the handler does not run inside
    // the voice's own reset.
    m_resetting = true;
    m_voice->reset();
    m_resetting = false;
    // Everything pending is delivered now, so the posted notices have nothing left to carry.
    QCoreApplication::removePostedEvents(this, noticeEventType());
    // Last, because the handler may destroy this object; no member may be touched after it.
    deliverPending();
    return WaveResult::Ok;
}

WaveResult WaveOut::notifyEmpty()
{
    if (!m_voice)
        return WaveResult::NotOpen;
    m_pending.push_back(nullptr);
    if (m_mode == CompletionMode::WindowMessages)
        postNotice();
    else
        deliverPending();
    return WaveResult::Ok;
}

QString WaveOut::openFailureTitle()
{
    return tr("No Sound");
}

QString WaveOut::errorText(WaveResult result) const
{
    switch (result) {
    case WaveResult::Ok:
        return tr("The operation succeeded.");
    case WaveResult::NotOpen:
        return tr("The sound device is not open.");
    case WaveResult::AlreadyOpen:
        return tr("The sound device is already open.");
    case WaveResult::BadFormat:
        return tr("The sound device does not play this format.");
    case WaveResult::InvalidHeader:
        return tr("The sound buffer is not valid.");
    case WaveResult::Unprepared:
        return tr("The sound buffer is not prepared.");
    case WaveResult::StillPlaying:
        return tr("The sound buffer is still playing.");
    case WaveResult::QueueFull:
        return tr("Too many sound buffers are queued.");
    case WaveResult::DeviceError:
        // m_deviceError holds the text of the latest failed open or write; a later success does
        // not clear it.
        return m_deviceError.isEmpty() ? tr("The sound device failed.") : m_deviceError;
    }
    return tr("The sound device failed.");
}

bool WaveOut::event(QEvent *event)
{
    if (event->type() != noticeEventType())
        return QObject::event(event);
    // One event delivers at most one entry, so the handler returns to the event loop between
    // notices.
    if (!m_pending.empty()) {
        WaveHeader *header = m_pending.front();
        m_pending.pop_front();
        if (m_onDone)
            m_onDone(header);
    }
    return true;
}

void WaveOut::voiceFinished(WaveHeader *header)
{
    Q_ASSERT(!m_inFlight.empty() && m_inFlight.front() == header);
    if (!m_inFlight.empty() && m_inFlight.front() == header)
        m_inFlight.pop_front();
    // Marked as back before any notice goes out, so the handler can write the same header again at
    // once.
    header->inQueue = false;
    header->done = true;
    m_pending.push_back(header);
    if (m_resetting)
        return;
    if (m_mode == CompletionMode::WindowMessages)
        postNotice();
    else
        deliverPending();
}

void WaveOut::postNotice()
{
    QCoreApplication::postEvent(this, new QEvent(noticeEventType()));
}

void WaveOut::deliverPending()
{
    // Turns null when the handler destroys this object, which has to be checked before m_pending
    // is read again.
    const QPointer<WaveOut> self(this);
    while (!m_pending.empty()) {
        WaveHeader *header = m_pending.front();
        // Taken off before the call, so a handler that calls reset or notifyEmpty does not deliver
        // the same entry twice.
        m_pending.pop_front();
        // Copied: the handler may close or destroy this WaveOut.
        const DoneHandler handler = m_onDone;
        if (handler)
            handler(header);
        if (!self)
            return;
    }
}
