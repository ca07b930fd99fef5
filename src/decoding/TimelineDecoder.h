#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "decoding/DecodedCharacter.h"
#include "decoding/KeyTransition.h"

/// Reads Morse from a key timeline, whatever sent it: it needs no speed setting, learns the
/// sender's speed as it goes and follows a change within a few characters, tells dits from
/// dahs and the element, character and word gaps apart adaptively, and hands the text on as
/// each character ends. One thread at a time.
class TimelineDecoder
{
public:
    TimelineDecoder();
    ~TimelineDecoder();
    TimelineDecoder(const TimelineDecoder &) = delete;
    TimelineDecoder &operator=(const TimelineDecoder &) = delete;

    /// Feeds the next transition; times never go back.
    void feed(const KeyTransition &transition);
    /// No transition has come until nowNs: a character (and a word) whose closing gap has
    /// grown long enough ends now, so live text does not wait for the next mark.
    void advanceTo(std::int64_t nowNs);
    /// The input has ended: what is pending is decoded.
    void finish();

    /// The text decoded since the last call: characters, a space for a word gap, "*" for a
    /// code that is no character.
    QString takeText();
    /// Everything decoded so far, in order.
    const std::vector<DecodedCharacter> &characters() const;
    /// The current estimate of the dit length, ns (0 before the first mark), and its speed.
    double ditNs() const;
    double wpm() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
