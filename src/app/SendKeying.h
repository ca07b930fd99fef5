#pragma once

#include <cstdint>
#include <memory>

#include <QString>

#include "app/DeskKeySource.h"
#include "decoding/KeyTransition.h"
#include "keying/KeySource.h"

class SendingEngine;
class SettingsStore;
class SidetoneStream;

/// The learner's key contacts through the sending engine (the keyer with its stored mode,
/// speed, weighting and paddle swap, and the sidetone at the main window's pitch on its own
/// low-latency stream) into the keyed signal the decoder reads. On a virtual clock (tests), or
/// when the stream cannot be opened, the engine runs on that clock without sound. Main thread
/// only but for contactChanged, which any one source thread may call.
class SendKeying : public KeyContactSink
{
public:
    /// Reads the sending settings from store; pitch in Hz. clock: a virtual clock in ns to
    /// run on without sound; empty: CLOCK_MONOTONIC and the sidetone stream. Main thread only.
    SendKeying(const SettingsStore &store, int pitch, DeskKeySource::Clock clock);
    ~SendKeying() override;

    /// Opens the sidetone stream (none on a virtual clock); empty when it plays or none is
    /// wanted, otherwise one translated sentence saying why not. Main thread only.
    QString open();
    void contactChanged(const KeyContactEvent &event) override;
    /// The transitions keyed since the last call, in time order; on a clock of its own the
    /// engine first moves on to untilNs. Main thread only.
    KeyTimeline take(std::int64_t untilNs);
    /// Now on the keying's clock, ns. Main thread only.
    std::int64_t nowNs() const;

private:
    // Before the clock: it is made from the clock given.
    bool m_virtual = false;
    DeskKeySource::Clock m_clock;
    QString m_soundDevice;
    int m_bufferFrames = 0;
    std::unique_ptr<SendingEngine> m_engine;
    std::unique_ptr<SidetoneStream> m_stream;
};
