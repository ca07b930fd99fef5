#pragma once

#include <QObject>
#include <QString>

class QDBusMessage;
class QFileSystemWatcher;
class QProcess;

/// Whether the desktop prefers dark windows: the freedesktop portal's "color-scheme"
/// setting, watched for changes; without an answer from it, GNOME's "color-scheme" and KDE's
/// colour scheme in kdeglobals. Every question is asked without waiting, and nothing is said
/// when there is no session bus or no such desktop. Main thread only.
class DesktopColorScheme : public QObject
{
    Q_OBJECT

public:
    enum class Preference
    {
        Unknown,
        Light,
        Dark
    };

    explicit DesktopColorScheme(QObject *parent = nullptr);
    ~DesktopColorScheme() override;

    /// Starts asking the desktop, over the session bus or the bus at busAddress (tests);
    /// changed() follows once it answers. Main thread only.
    void start(const QString &busAddress = QString());
    /// What the desktop prefers as far as it has answered.
    Preference preference() const { return m_preference; }

    /// The portal's value (0 none, 1 dark, 2 light) as a preference.
    static Preference fromPortalValue(uint value);
    /// GNOME's "color-scheme" as gsettings prints it ('prefer-dark', 'default' ...).
    static Preference fromGnomeText(const QString &text);
    /// KDE's kdeglobals file text: a colour scheme named "...Dark...", or the window colour.
    static Preference fromKdeGlobals(const QString &text);

signals:
    /// The preference has changed.
    void changed();

private slots:
    // Takes the whole message: the value is a variant, which a typed slot would not match.
    void portalSettingChanged(const QDBusMessage &message);

private:
    void askPortal(const QString &busAddress);
    void askFallbacks();
    void readKdeGlobals();
    void set(Preference preference);

    Preference m_preference = Preference::Unknown;
    bool m_portalAnswered = false;
    QProcess *m_gsettings = nullptr;
    QFileSystemWatcher *m_kdeWatcher = nullptr;
    QString m_kdeGlobals;
};
