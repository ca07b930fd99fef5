/*
 * Runs an element-by-element state machine on a frame counter. An element is a mark followed by
 * its space, and passBoundary() steps over the end of each; at the end of the space it picks up
 * pending settings and lets nextElement() choose what follows. Contacts change only the held and
 * remembered paddles, and start an element just when none plays. The header's templates compare
 * output() before and after each step to find the edges.
 */
#include "keying/Keyer.h"

#include <algorithm>
#include <cmath>

#include "settings/SettingKeys.h"

KeyerTiming KeyerTiming::of(const KeyerSettings &settings)
{
    const int wpm = Setting::KeyerWpm.clamped(settings.wpm);
    const int weighting = Setting::KeyerWeighting.clamped(settings.weighting);
    KeyerTiming timing;
    // At 20 wpm and 44100 frames per second a dit is 2646 frames. Weighting 60 then gives a dit
    // mark of 3175, a space of 2117 and a dah mark of 8467.
    timing.dit = std::max<std::int64_t>(
        1, std::llround(1.2 * std::max(1, settings.framesPerSecond) / wpm));
    // The mark takes its share of the two-dit period, the space the rest; at least a frame
    // each, so a mark and a space are never lost to rounding.
    const std::int64_t period = 2 * timing.dit;
    timing.ditMark
        = std::clamp<std::int64_t>(std::llround(period * weighting / 100.0), 1, period - 1);
    timing.space = period - timing.ditMark;
    timing.dahMark = 4 * timing.dit - timing.space;
    return timing;
}

Keyer::Keyer(const KeyerSettings &settings)
    : m_settings(settings)
    , m_next(settings)
    , m_timing(KeyerTiming::of(settings))
{ }

void Keyer::applySettings(const KeyerSettings &settings)
{
    m_next = settings;
    // With no element playing there is no boundary to wait for, so the settings apply now; a
    // paddle already held may start an element under the new mode.
    if (m_element == Element::None) {
        m_settings = settings;
        m_timing = KeyerTiming::of(settings);
        startIfIdle();
    }
}

bool Keyer::isIdle() const
{
    return m_element == Element::None && !m_straight && !m_paddle[0] && !m_paddle[1];
}

bool Keyer::output() const
{
    if (m_straight || m_inMark)
        return true;
    switch (m_settings.mode) {
    case KeyerMode::Straight:
        return m_paddle[0] || m_paddle[1];
    case KeyerMode::Bug:
        return m_paddle[1];
    default:
        return false;
    }
}

std::int64_t Keyer::nextBoundary() const
{
    return m_inMark ? m_markEnd : m_elementEnd;
}

void Keyer::passBoundary()
{
    // The end of a mark only lifts the key. The choice of the next element waits for the end of
    // the space, so a paddle closed during the space still counts.
    if (m_inMark) {
        m_now = m_markEnd;
        m_inMark = false;
        return;
    }
    m_now = m_elementEnd;
    const Element last = m_element;
    m_element = Element::None;
    // Settings given while the element played take effect from here.
    m_settings = m_next;
    m_timing = KeyerTiming::of(m_settings);
    const Element next = nextElement(last);
    if (next != Element::None)
        startElement(next);
}

Keyer::Element Keyer::nextElement(Element last) const
{
    const Element other = opposite(last);
    switch (m_settings.mode) {
    case KeyerMode::Straight:
        return Element::None;
    case KeyerMode::Bug:
        return m_paddle[0] ? Element::Dit : Element::None;
    case KeyerMode::IambicA:
    case KeyerMode::IambicB:
        // The other element comes first, which makes a squeeze alternate; its memory also serves a
        // paddle already let go.
        if (m_memory[index(other)] || held(other))
            return other;
        return held(last) ? last : Element::None;
    case KeyerMode::Ultimatic:
        if (m_memory[index(other)])
            return other;
        if (m_paddle[0] && m_paddle[1])
            return m_lastClosed;
        if (held(last))
            return last;
        return held(other) ? other : Element::None;
    }
    return Element::None;
}

void Keyer::startElement(Element element)
{
    m_element = element;
    m_inMark = true;
    m_markEnd = m_now + (element == Element::Dit ? m_timing.ditMark : m_timing.dahMark);
    m_elementEnd = m_markEnd + m_timing.space;
    // Starting an element uses up its own memory, or one tap would be played again later.
    m_memory[index(element)] = false;
    const Element other = opposite(element);
    // Iambic B remembers the other paddle held when the element starts: a squeeze.
    m_memory[index(other)] = m_settings.mode == KeyerMode::IambicB && held(other);
}

void Keyer::startIfIdle()
{
    if (m_element != Element::None)
        return;
    switch (m_settings.mode) {
    case KeyerMode::Straight:
        return;
    case KeyerMode::Bug:
        if (m_paddle[0])
            startElement(Element::Dit);
        return;
    default:
        if (m_paddle[0] && m_paddle[1])
            startElement(m_lastClosed);
        else if (m_paddle[0] || m_paddle[1])
            startElement(m_paddle[0] ? Element::Dit : Element::Dah);
        return;
    }
}

void Keyer::applyContact(KeyContact contact, bool closed)
{
    if (contact == KeyContact::Straight) {
        m_straight = closed;
        return;
    }
    const Element element = contact == KeyContact::Dit ? Element::Dit : Element::Dah;
    const bool was = held(element);
    m_paddle[index(element)] = closed;
    // Letting go leaves the memory set, so a short tap still gets its element.
    if (!closed || was)
        return;
    m_lastClosed = element;
    const bool paddles
        = m_settings.mode != KeyerMode::Straight && m_settings.mode != KeyerMode::Bug;
    // Only the opposite paddle is remembered: a dah tapped during a dit follows it, while a dit
    // tapped and released during a dit adds nothing.
    if (m_element != Element::None && paddles && element != m_element)
        m_memory[index(element)] = true;
    startIfIdle();
}
