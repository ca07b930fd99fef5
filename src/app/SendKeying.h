#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "app/DeskKeySource.h"
#include "decoding/KeyTransition.h"
#include "keying/KeySource.h"

class SettingsStore;

/// The learner's key contacts turned into the keyed signal the decoder reads. Main thread
/// only but for contactChanged, which any one source thread may call.
class SendKeying : public KeyContactSink
{
public:
    SendKeying(SettingsStore &store, DeskKeySource::Clock clock);
    ~SendKeying() override;

    void contactChanged(const KeyContactEvent &event) override;
    /// The transitions keyed since the last call, in time order. Main thread only.
    KeyTimeline take();
    /// Now on the keying's clock, ns. Main thread only.
    std::int64_t nowNs() const;

private:
    DeskKeySource::Clock m_clock;
    std::mutex m_mutex;
    KeyTimeline m_pending;
    std::array<bool, 3> m_closed{};
    bool m_down = false;
};
