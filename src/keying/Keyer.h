#pragma once

#include <array>
#include <cstdint>

#include "keying/KeyContact.h"
#include "keying/KeyerMode.h"

/// What the keyer is set to: its mode, speed and weighting, and the sample rate it counts in.
struct KeyerSettings
{
    KeyerMode mode = KeyerMode::IambicB;
    int wpm = 20; ///< words per minute, 5..60 (PARIS: a dit lasts 1.2 / wpm seconds)
    int weighting = 50; ///< a dit's mark in percent of its dit-and-space period, 25..75
    int framesPerSecond = 44100;

    bool operator==(const KeyerSettings &) const = default;
};

/// The lengths of the automatic elements in frames. The dit is rounded to whole frames once
/// (1.2 / wpm s, so under half a frame off: 0.01 % at 60 wpm), and every element keeps a whole
/// number of dits: a dit and its space last two dits, a dah and its space four. Weighting
/// moves the end of each mark within that period: a weighting above 50 lengthens both marks
/// and shortens the spaces after them by as much.
struct KeyerTiming
{
    std::int64_t dit = 0; ///< one dit (unit) in frames
    std::int64_t ditMark = 0;
    std::int64_t dahMark = 0;
    std::int64_t space = 0; ///< the space after either mark

    /// The lengths for settings, speed and weighting brought into their ranges. Pure.
    static KeyerTiming of(const KeyerSettings &settings);
};

/// The learner's keyer: turns the contacts of a key or paddles into the output's key-down and
/// key-up, at exact frames of a sample clock. A contact's change is given at the frame it is
/// to take effect; the automatic elements then run on from there frame by frame. The straight
/// key contact keys the output directly in every mode.
///
/// - Straight: every contact is a straight key.
/// - Bug: dits are made while the dit paddle is held; the dah paddle keys the output by hand.
/// - Iambic A and B: a paddle held repeats its element; both held alternate them (starting
///   with the one closed first). A paddle closed while an element plays is remembered and its
///   element follows (dit and dah memory). In B the other paddle held at any time during an
///   element also adds its element, so a squeeze let go ends with one more element than in A.
/// - Ultimatic: both held, the paddle closed last repeats; closing the other paddle while an
///   element plays is remembered as in iambic.
///
/// A contact change at the frame an element ends is seen by the decision taken there. New
/// settings take effect at the next element that starts. Pure and real-time safe: nothing
/// allocates, locks or waits. One thread at a time.
class Keyer
{
public:
    explicit Keyer(const KeyerSettings &settings = {});

    /// Settings for the elements from the next one on (a new mode once no element plays),
    /// calling onEdge(frame, down) when that changes the output now. Real-time safe.
    template <typename OnEdge> void setSettings(const KeyerSettings &settings, OnEdge &&onEdge)
    {
        const bool was = output();
        applySettings(settings);
        if (output() != was)
            onEdge(m_now, output());
    }
    const KeyerSettings &settings() const { return m_next; }

    /// Moves on to frame `to` (not before the frame reached), calling onEdge(frame, down) for
    /// each change of the output at a frame before `to`. Real-time safe.
    template <typename OnEdge> void advance(std::int64_t to, OnEdge &&onEdge)
    {
        while (m_element != Element::None && nextBoundary() < to) {
            const bool was = output();
            passBoundary();
            if (output() != was)
                onEdge(m_now, output());
        }
        if (to > m_now)
            m_now = to;
    }

    /// The contact closed or opened at frame `at` (not before the frame reached): moves on to
    /// it, then applies the change, calling onEdge as advance() does. Real-time safe.
    template <typename OnEdge>
    void contactChanged(KeyContact contact, bool closed, std::int64_t at, OnEdge &&onEdge)
    {
        advance(at, onEdge);
        const bool was = output();
        applyContact(contact, closed);
        if (output() != was)
            onEdge(m_now, output());
    }

    /// The output now: true while keyed down. Real-time safe.
    bool isDown() const { return output(); }
    /// The frame reached.
    std::int64_t now() const { return m_now; }
    /// True while no automatic element plays and no contact is closed.
    bool isIdle() const;

private:
    enum class Element : std::uint8_t
    {
        None,
        Dit,
        Dah
    };

    void applySettings(const KeyerSettings &settings);
    bool output() const;
    std::int64_t nextBoundary() const;
    void passBoundary();
    void applyContact(KeyContact contact, bool closed);
    void startElement(Element element);
    void startIfIdle();
    Element nextElement(Element last) const;
    static int index(Element element) { return element == Element::Dit ? 0 : 1; }
    static Element opposite(Element element)
    {
        return element == Element::Dit ? Element::Dah : Element::Dit;
    }
    bool held(Element element) const { return m_paddle[index(element)]; }

    KeyerSettings m_settings; // in effect
    KeyerSettings m_next; // for the next element
    KeyerTiming m_timing;
    std::int64_t m_now = 0;
    bool m_straight = false; // the straight key contact
    std::array<bool, 2> m_paddle{}; // dit, dah held
    std::array<bool, 2> m_memory{}; // dit, dah remembered for after this element
    Element m_lastClosed = Element::Dit;
    Element m_element = Element::None;
    bool m_inMark = false;
    std::int64_t m_markEnd = 0;
    std::int64_t m_elementEnd = 0;
};
