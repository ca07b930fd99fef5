#pragma once

#include <QString>

#include "keying/KeyContact.h"

/// Where a key source hands its contact changes: the sending engine, which keys the keyer and
/// the sidetone from them. contactChanged may be called from the source's own thread (one
/// thread per source) and is real-time safe.
class KeyContactSink
{
public:
    virtual ~KeyContactSink() = default;
    /// A contact of the key closed or opened; event times never go back. Real-time safe.
    virtual void contactChanged(const KeyContactEvent &event) = 0;
};

/// A learner's key: keyboard, mouse, serial modem lines, MIDI.
class KeySource
{
public:
    virtual ~KeySource() = default;
    /// Starts handing contact changes to sink; empty when open, otherwise one translated
    /// sentence for the learner saying why it could not be opened. Main thread only.
    virtual QString open(KeyContactSink &sink) = 0;
    /// Stops handing changes on; after it returns the sink is no longer called. Main thread.
    virtual void close() = 0;
};
