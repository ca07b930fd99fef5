/*
 * Passes key contacts into a SendingEngine and hands its transitions back to the caller. With a
 * sidetone stream the stream's callback drives the engine. With a clock given, or once the stream
 * has failed to open, take() drives it.
 */
#include "app/SendKeying.h"

#include "keying/SendingEngine.h"
#include "keying/SendingSettings.h"
#include "keying/SidetoneStream.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

SendKeying::SendKeying(const SettingsStore &store, int pitch, DeskKeySource::Clock clock)
    : m_virtual(static_cast<bool>(clock))
    , m_clock(clock ? std::move(clock) : DeskKeySource::Clock(&DeskKeySource::monotonicNowNs))
    , m_soundDevice(store.read(Setting::SoundDevice))
    , m_bufferFrames(store.read(Setting::SidetoneBufferFrames))
    , m_engine(std::make_unique<SendingEngine>(SendingSettings::fromStore(store, pitch),
                                               store.read(Setting::KeyingEdge)))
{ }

SendKeying::~SendKeying()
{
    // The stream's callback runs the engine: it stops first.
    m_stream.reset();
}

QString SendKeying::open()
{
    // A second call returns at once, also after a failed opening, which has set m_virtual.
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
    // untilNs counts only here. With a stream running, take() hands over whatever the engine has
    // produced, even past untilNs.
    if (m_virtual)
        m_engine->advanceVirtual(untilNs);
    return m_engine->take();
}

std::int64_t SendKeying::nowNs() const
{
    return m_clock();
}
