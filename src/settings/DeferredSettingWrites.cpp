/*
 * Collects changed settings behind a single-shot timer and, when it fires or flush is called, asks
 * valueOf for each value and writes those that differ from the store.
 */
#include "settings/DeferredSettingWrites.h"

#include <algorithm>

#include "settings/SettingsStore.h"

DeferredSettingWrites::DeferredSettingWrites(SettingsStore &store,
                                             std::function<int(const IntSetting &)> valueOf,
                                             QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_valueOf(std::move(valueOf))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &DeferredSettingWrites::flush);
}

void DeferredSettingWrites::changed(const IntSetting &setting)
{
    // Settings are told apart by address, so the object passed in must still exist at the flush.
    if (std::find(m_marked.begin(), m_marked.end(), &setting) == m_marked.end())
        m_marked.push_back(&setting);
    // Not restarted by later changes: a long burst still writes every kDelayMs.
    if (!m_timer.isActive())
        m_timer.start();
}

void DeferredSettingWrites::flush()
{
    m_timer.stop();
    if (m_marked.empty())
        return;
    // Taken out before the loop, so that a change marked during the writes joins a new list and
    // starts the timer again.
    const std::vector<const IntSetting *> marked = std::move(m_marked);
    m_marked.clear();
    const SettingsStore::Batch batch(m_store);
    for (const IntSetting *setting : marked) {
        const int value = m_valueOf(*setting);
        if (m_store.read(*setting) != value)
            m_store.write(*setting, value);
    }
}

void DeferredSettingWrites::discard()
{
    m_timer.stop();
    m_marked.clear();
}
