#include "app/SendKeying.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace {

constexpr std::int64_t kNsPerFrame = 1000;

KeyerSettings keyerSettings(const SettingsStore &store)
{
    KeyerSettings settings;
    settings.mode = static_cast<KeyerMode>(store.read(Setting::KeyerMode));
    settings.wpm = store.read(Setting::KeyerWpm);
    settings.weighting = store.read(Setting::KeyerWeighting);
    settings.framesPerSecond = 1'000'000'000 / kNsPerFrame;
    return settings;
}

} // namespace

SendKeying::SendKeying(const SettingsStore &store, DeskKeySource::Clock clock)
    : m_clock(clock ? std::move(clock) : DeskKeySource::Clock(&DeskKeySource::monotonicNowNs))
    , m_swapPaddles(store.read(Setting::SwapPaddles) != 0)
    , m_keyer(keyerSettings(store))
{ }

SendKeying::~SendKeying() = default;

void SendKeying::contactChanged(const KeyContactEvent &event)
{
    KeyContact contact = event.contact;
    if (m_swapPaddles && contact != KeyContact::Straight)
        contact = contact == KeyContact::Dit ? KeyContact::Dah : KeyContact::Dit;
    const std::scoped_lock lock(m_mutex);
    m_keyer.contactChanged(contact, event.closed, event.atNs / kNsPerFrame,
                           [this](std::int64_t frame, bool down) {
                               m_pending.push_back({frame * kNsPerFrame, down});
                           });
}

KeyTimeline SendKeying::take(std::int64_t untilNs)
{
    const std::scoped_lock lock(m_mutex);
    m_keyer.advance(untilNs / kNsPerFrame, [this](std::int64_t frame, bool down) {
        m_pending.push_back({frame * kNsPerFrame, down});
    });
    KeyTimeline out;
    out.swap(m_pending);
    return out;
}

std::int64_t SendKeying::nowNs() const
{
    return m_clock();
}
