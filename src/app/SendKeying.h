#pragma once

#include <cstdint>
#include <mutex>

#include "app/DeskKeySource.h"
#include "decoding/KeyTransition.h"
#include "keying/KeySource.h"
#include "keying/Keyer.h"

class SettingsStore;

/// The learner's key contacts through the keyer (its mode, speed, weighting and paddle swap
/// as stored) into the keyed signal the decoder reads. The keyer counts in microseconds of
/// the monotonic clock. Main thread only but for contactChanged, which any one source thread
/// may call.
class SendKeying : public KeyContactSink
{
public:
    /// Reads the keyer's settings from store. clock: the monotonic clock in ns (empty:
    /// CLOCK_MONOTONIC). Main thread only.
    SendKeying(const SettingsStore &store, DeskKeySource::Clock clock);
    ~SendKeying() override;

    void contactChanged(const KeyContactEvent &event) override;
    /// The transitions keyed up to untilNs (the automatic elements of the keyer included), in
    /// time order, since the last call. Main thread only.
    KeyTimeline take(std::int64_t untilNs);
    /// Now on the keying's clock, ns. Main thread only.
    std::int64_t nowNs() const;

private:
    DeskKeySource::Clock m_clock;
    bool m_swapPaddles = false;
    std::mutex m_mutex;
    Keyer m_keyer;
    KeyTimeline m_pending;
};
