#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QTimer>

#include "settings/SettingKeys.h"

class SettingsStore;

/// Stores changed values shortly after they change: each change marks its setting, and a
/// moment later every marked setting whose value differs from the stored one is written, all
/// in one rewrite of the file. A burst of changes (a spinner held down) so costs one rewrite,
/// and a value put back as it was costs none. Main thread only.
class DeferredSettingWrites : public QObject
{
public:
    /// How long after the first of a burst of changes the values are written, in ms.
    static constexpr int kDelayMs = 300;

    /// valueOf gives the value to store for a setting, in the form it is stored in. The store
    /// must outlive this object.
    DeferredSettingWrites(SettingsStore &store, std::function<int(const IntSetting &)> valueOf,
                          QObject *parent = nullptr);

    /// Marks a setting as changed; the write follows within kDelayMs.
    void changed(const IntSetting &setting);
    /// Writes the marked settings now.
    void flush();
    /// Forgets the marked settings (their values are about to be written otherwise).
    void discard();
    /// Whether changes wait to be written.
    bool pending() const { return !m_marked.empty(); }

private:
    SettingsStore &m_store;
    std::function<int(const IntSetting &)> m_valueOf;
    std::vector<const IntSetting *> m_marked;
    QTimer m_timer;
};
