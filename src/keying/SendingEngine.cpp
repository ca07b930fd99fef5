#include "keying/SendingEngine.h"

#include <algorithm>

#include "signal/ShapedMorseCode.h"

namespace {
constexpr std::int64_t kNsPerSecond = 1'000'000'000;

// a * b / c rounded to the nearest, for times and frame counts well inside 64 bits (a
// frame count times 1e9, or nanoseconds times 44100: hundreds of years).
std::int64_t scaled(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const std::int64_t product = a * b;
    return product >= 0 ? (product + c / 2) / c : -((-product + c / 2) / c);
}

KeyContact swapped(KeyContact contact)
{
    switch (contact) {
    case KeyContact::Dit:
        return KeyContact::Dah;
    case KeyContact::Dah:
        return KeyContact::Dit;
    default:
        return contact;
    }
}
} // namespace

SendingEngine::SendingEngine(const SendingSettings &settings, int edgeMs)
    : m_settings(settings)
    , m_keyer([&] {
        KeyerSettings keyer = settings.keyer;
        keyer.framesPerSecond = kFramesPerSecond;
        return keyer;
    }())
    , m_sidetone(KeyingEdge(edgeMs).rise(), kFramesPerSecond)
    , m_active(settings)
{
    m_settings.keyer.framesPerSecond = kFramesPerSecond;
    m_active.keyer.framesPerSecond = kFramesPerSecond;
    m_sidetone.setTone(settings.pitch, settings.level);
}

void SendingEngine::contactChanged(const KeyContactEvent &event)
{
    if (!m_contacts.push(event))
        m_lost.fetch_add(1, std::memory_order_relaxed);
}

void SendingEngine::setSettings(const SendingSettings &settings)
{
    m_settings = settings;
    m_settings.keyer.framesPerSecond = kFramesPerSecond;
    const std::lock_guard lock(m_settingsLock);
    m_handedSettings = m_settings;
    m_settingsHanded.store(true, std::memory_order_release);
}

std::int64_t SendingEngine::frameOf(std::int64_t ns) const
{
    return m_tieFrame + scaled(ns - m_tieNs, kFramesPerSecond, kNsPerSecond);
}

std::int64_t SendingEngine::nsOf(std::int64_t frame) const
{
    return m_tieNs + scaled(frame - m_tieFrame, kNsPerSecond, kFramesPerSecond);
}

void SendingEngine::tie(std::int64_t blockEnd, std::int64_t nowNs)
{
    // Only while nothing is keyed: a mark or space under way keeps the tie it began on, so
    // an automatic element lasts its exact length on the monotonic clock too.
    if (m_tied && !m_keyer.isIdle())
        return;
    const std::int64_t off = nowNs - nsOf(blockEnd);
    if (!m_tied || off > kRetieNs || off < -kRetieNs) {
        m_tied = true;
        m_tieFrame = blockEnd;
        m_tieNs = nowNs;
        return;
    }
    // A small part of each block's offset: follows the drift of the device's clock against
    // the monotonic clock, while the jitter of single blocks averages out.
    m_tieNs += off / 16;
}

void SendingEngine::renderTo(std::int64_t frame)
{
    const auto count = static_cast<int>(frame - m_renderedTo);
    if (count <= 0)
        return;
    std::int16_t *out = m_out ? m_out + 2 * (m_renderedTo - m_frame) : nullptr;
    m_sidetone.render(out, count, m_keyDown);
    m_renderedTo = frame;
}

void SendingEngine::keyedEdge(std::int64_t frame, bool down)
{
    renderTo(frame);
    m_keyDown = down;
    // A mark or space of no length (changes the sound thread saw too late, put on one frame)
    // is neither heard nor handed on.
    if (m_pending && m_pendingFrame == frame) {
        m_pending = false;
        return;
    }
    handOnPending();
    m_pending = true;
    m_pendingFrame = frame;
    m_pendingDown = down;
}

void SendingEngine::handOnPending()
{
    if (!m_pending)
        return;
    m_pending = false;
    if (!m_timeline.push(KeyTransition{nsOf(m_pendingFrame), m_pendingDown}))
        m_lost.fetch_add(1, std::memory_order_relaxed);
    if (m_pendingDown) {
        m_lastDownDacNs.store(
            m_dacNs + scaled(m_pendingFrame - m_frame, kNsPerSecond, kFramesPerSecond),
            std::memory_order_release);
    }
}

void SendingEngine::process(std::int16_t *out, int frames, std::int64_t nowNs, std::int64_t dacNs)
{
    if (frames <= 0)
        return;
    const std::int64_t end = m_frame + frames;
    const auto onEdge = [this](std::int64_t frame, bool down) {
        keyedEdge(frame, down);
    };
    m_out = out;
    m_dacNs = dacNs;
    m_renderedTo = m_frame;

    if (m_settingsHanded.load(std::memory_order_acquire) && m_settingsLock.try_lock()) {
        m_active = m_handedSettings;
        m_settingsHanded.store(false, std::memory_order_relaxed);
        m_settingsLock.unlock();
        m_keyer.setSettings(m_active.keyer, onEdge);
        m_sidetone.setTone(m_active.pitch, m_active.level);
    }

    const bool first = !m_tied;
    tie(end, nowNs);
    KeyContactEvent event;
    while (m_contacts.front(event)) {
        const std::int64_t at = frameOf(event.atNs);
        if (at >= end)
            break; // made within this block's last frame: keyed by the next block
        m_contacts.popFront();
        // Made while no clock ran the engine: they belong to no sound.
        if (first && at < m_frame)
            continue;
        // A change the sound thread saw too late sounds at once; changes keep their order.
        m_lastContactFrame = std::max({at, m_frame, m_lastContactFrame});
        const KeyContact contact = m_active.swapPaddles ? swapped(event.contact) : event.contact;
        m_keyer.contactChanged(contact, event.closed, m_lastContactFrame, onEdge);
    }
    m_keyer.advance(end, onEdge);
    handOnPending();
    renderTo(end);
    if (out && !m_active.sidetone)
        std::fill(out, out + 2 * frames, std::int16_t{0});
    m_out = nullptr;
    m_frame = end;
    m_down.store(m_keyDown, std::memory_order_relaxed);
}

void SendingEngine::detachClock()
{
    m_tied = false;
}

void SendingEngine::advanceVirtual(std::int64_t nowNs)
{
    if (!m_virtualStarted) {
        m_virtualStarted = true;
        m_virtualStartNs = nowNs;
        detachClock();
    }
    const std::int64_t target = scaled(nowNs - m_virtualStartNs, kFramesPerSecond, kNsPerSecond);
    while (m_virtualFrames + kVirtualBlockFrames <= target) {
        m_virtualFrames += kVirtualBlockFrames;
        // The block is asked for at the time of its last frame's end, as a device asks for
        // the next block once the one before has been handed over.
        const std::int64_t at
            = m_virtualStartNs + scaled(m_virtualFrames, kNsPerSecond, kFramesPerSecond);
        process(nullptr, kVirtualBlockFrames, at, at);
    }
}

KeyTimeline SendingEngine::take()
{
    KeyTimeline timeline;
    KeyTransition transition;
    while (m_timeline.pop(transition))
        timeline.push_back(transition);
    return timeline;
}
