#include "app/SendKeying.h"

#include "keying/KeyerMode.h"
#include "keying/SendingEngine.h"
#include "keying/SidetoneStream.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace {

SendingSettings sendingSettings(const SettingsStore &store, int pitch)
{
    SendingSettings settings;
    settings.keyer.mode = static_cast<KeyerMode>(store.read(Setting::KeyerMode));
    settings.keyer.wpm = store.read(Setting::KeyerWpm);
    settings.keyer.weighting = store.read(Setting::KeyerWeighting);
    settings.keyer.framesPerSecond = SendingEngine::kFramesPerSecond;
    settings.swapPaddles = store.read(Setting::SwapPaddles) != 0;
    settings.sidetone = store.read(Setting::SidetoneOn) != 0;
    settings.pitch = pitch;
    return settings;
}

} // namespace

SendKeying::SendKeying(const SettingsStore &store, int pitch, DeskKeySource::Clock clock)
    : m_virtual(static_cast<bool>(clock))
    , m_clock(clock ? std::move(clock) : DeskKeySource::Clock(&DeskKeySource::monotonicNowNs))
    , m_soundDevice(store.read(Setting::SoundDevice))
    , m_bufferFrames(store.read(Setting::SidetoneBufferFrames))
    , m_engine(std::make_unique<SendingEngine>(sendingSettings(store, pitch),
                                               store.read(Setting::KeyingEdge)))
{ }

SendKeying::~SendKeying()
{
    // The stream's callback runs the engine: it stops first.
    m_stream.reset();
}

QString SendKeying::open()
{
    if (m_virtual || m_stream)
        return {};
    m_stream = std::make_unique<SidetoneStream>(*m_engine);
    const QString problem = m_stream->open(m_soundDevice, m_bufferFrames);
    if (!problem.isEmpty()) {
        // The keying goes on, on the monotonic clock, without a sidetone.
        m_stream.reset();
        m_virtual = true;
    }
    return problem;
}

void SendKeying::contactChanged(const KeyContactEvent &event)
{
    m_engine->contactChanged(event);
}

KeyTimeline SendKeying::take(std::int64_t untilNs)
{
    if (m_virtual)
        m_engine->advanceVirtual(untilNs);
    return m_engine->take();
}

std::int64_t SendKeying::nowNs() const
{
    return m_clock();
}
