/*
 * Finds out whether the desktop prefers dark or light colours and signals changes. Sources are
 * asked in turn: the desktop portal over D-Bus, then KDE's settings file, then the gsettings
 * program, each when those before it gave no preference. Later changes come from the portal's
 * signal and from watching the KDE file. Every result passes through set(), which drops unknown
 * and repeated values.
 */
#include "app/DesktopColorScheme.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QStandardPaths>

#if defined(PALD_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#endif

namespace {
#if defined(PALD_HAVE_DBUS)
const char kPortalService[] = "org.freedesktop.portal.Desktop";
const char kPortalPath[] = "/org/freedesktop/portal/desktop";
const char kPortalSettings[] = "org.freedesktop.portal.Settings";
#endif
// Outside the D-Bus block, because the gsettings query uses the same key name.
const char kAppearance[] = "org.freedesktop.appearance";
const char kColorScheme[] = "color-scheme";

// The portal wraps the value in variants, once (ReadOne) or twice (Read).
QVariant unwrapped(QVariant value)
{
#if defined(PALD_HAVE_DBUS)
    // Peels one layer a round: a number wrapped twice takes two rounds, and a bare value passes
    // through untouched.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
#endif
    return value;
}
} // namespace

DesktopColorScheme::DesktopColorScheme(QObject *parent)
    : QObject(parent)
{ }

DesktopColorScheme::~DesktopColorScheme()
{
    if (m_gsettings) {
        // Waiting for the process can emit finished, whose handler would use this object while it
        // is being destroyed; hence the disconnect before the kill.
        m_gsettings->disconnect(this);
        m_gsettings->kill();
        m_gsettings->waitForFinished(1000);
    }
}

DesktopColorScheme::Preference DesktopColorScheme::fromPortalValue(uint value)
{
    // 1 is dark and 2 is light; other numbers, 0 among them, express no preference.
    switch (value) {
    case 1:
        return Preference::Dark;
    case 2:
        return Preference::Light;
    default:
        return Preference::Unknown;
    }
}

DesktopColorScheme::Preference DesktopColorScheme::fromGnomeText(const QString &text)
{
    // Searches within the text because gsettings prints the value in quotes and with a line end.
    if (text.contains(QLatin1String("prefer-dark")))
        return Preference::Dark;
    if (text.contains(QLatin1String("prefer-light")) || text.contains(QLatin1String("default")))
        return Preference::Light;
    return Preference::Unknown;
}

DesktopColorScheme::Preference DesktopColorScheme::fromKdeGlobals(const QString &text)
{
    QString section;
    Preference byColour = Preference::Unknown;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // The scheme's name settles the matter at once, wherever it stands in the file; the window
        // colour found below is merely remembered in case no name turns up. "BreezeDark" gives
        // dark, "BreezeLight" light.
        if (section == QLatin1String("[General]") && key == QLatin1String("ColorScheme"))
            return value.contains(QLatin1String("Dark"), Qt::CaseInsensitive) ? Preference::Dark
                                                                              : Preference::Light;
        if (section == QLatin1String("[Colors:Window]")
            && key == QLatin1String("BackgroundNormal")) {
            const QStringList rgb = value.split(QLatin1Char(','));
            if (rgb.size() >= 3) {
                // For 35,38,41 the lightness is (41 + 35) / 2 = 38, which is below 128 and so
                // dark.
                const QColor colour(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
                byColour = colour.lightness() < 128 ? Preference::Dark : Preference::Light;
            }
        }
    }
    return byColour;
}

// May emit changed before it returns, when no bus is reached and the KDE file gives the answer;
// listeners should be connected first.
void DesktopColorScheme::start(const QString &busAddress)
{
    askPortal(busAddress);
}

void DesktopColorScheme::askPortal(const QString &busAddress)
{
#if defined(PALD_HAVE_DBUS)
    // An empty address means the user's session bus; any other address gets a named connection of
    // its own.
    QDBusConnection bus = busAddress.isEmpty()
        ? QDBusConnection::sessionBus()
        : QDBusConnection::connectToBus(busAddress, QStringLiteral("pald-desktop-colours"));
    if (!bus.isConnected()) {
        askFallbacks();
        return;
    }
    // Subscribed before the question is sent, so a change in between is not missed. The
    // subscription also stays when the fallbacks supply the first answer.
    bus.connect(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                QLatin1String(kPortalSettings), QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QDBusMessage)));
    QDBusMessage call
        = QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                         QLatin1String(kPortalSettings), QStringLiteral("ReadOne"));
    call << QLatin1String(kAppearance) << QLatin1String(kColorScheme);
    // The call does not block; the answer arrives through the event loop.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, bus](QDBusPendingCallWatcher *done) {
            // The watcher is the sender of the signal being handled, so it must not be deleted on
            // the spot.
            done->deleteLater();
            const QDBusMessage reply = done->reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                m_portalAnswered = true;
                const Preference p
                    = fromPortalValue(unwrapped(reply.arguments().constFirst()).toUInt());
                if (p != Preference::Unknown) {
                    set(p);
                    return;
                }
                // The portal did answer, just without a preference, so asking again with Read is
                // pointless.
                askFallbacks();
                return;
            }
            // An older portal knows only Read.
            QDBusMessage read = QDBusMessage::createMethodCall(
                QLatin1String(kPortalService), QLatin1String(kPortalPath),
                QLatin1String(kPortalSettings), QStringLiteral("Read"));
            read << QLatin1String(kAppearance) << QLatin1String(kColorScheme);
            auto *second = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(read), this);
            connect(second, &QDBusPendingCallWatcher::finished, this,
                    [this](QDBusPendingCallWatcher *answered) {
                        answered->deleteLater();
                        const QDBusMessage r = answered->reply();
                        Preference p = Preference::Unknown;
                        if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty()) {
                            m_portalAnswered = true;
                            p = fromPortalValue(unwrapped(r.arguments().constFirst()).toUInt());
                        }
                        // An error reply leaves p unknown and leads to the fallbacks too.
                        if (p != Preference::Unknown)
                            set(p);
                        else
                            askFallbacks();
                    });
        });
#else
    (void)busAddress;
    askFallbacks();
#endif
}

void DesktopColorScheme::portalSettingChanged(const QDBusMessage &message)
{
#if defined(PALD_HAVE_DBUS)
    const QVariantList arguments = message.arguments();
    // The signal is sent for other settings as well; its arguments are the namespace, the key and
    // the new value.
    if (arguments.size() < 3 || arguments[0].toString() != QLatin1String(kAppearance)
        || arguments[1].toString() != QLatin1String(kColorScheme))
        return;
    const Preference p = fromPortalValue(unwrapped(arguments[2]).toUInt());
    // "No preference" after a dark one is the desktop's default look: light.
    set(p == Preference::Unknown ? Preference::Light : p);
#else
    (void)message;
#endif
}

void DesktopColorScheme::askFallbacks()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    m_kdeGlobals = QDir(config).filePath(QStringLiteral("kdeglobals"));
    if (QFileInfo::exists(m_kdeGlobals)) {
        // Runs once before the watcher exists, which is why readKdeGlobals() checks that pointer.
        readKdeGlobals();
        // KDE rewrites the file when the colour scheme changes.
        m_kdeWatcher = new QFileSystemWatcher({m_kdeGlobals, config}, this);
        connect(m_kdeWatcher, &QFileSystemWatcher::fileChanged, this,
                &DesktopColorScheme::readKdeGlobals);
        // Saving may replace the file with a new one, which ends the watch on the old; the
        // directory still reports it. Unrelated changes there cause a reread that set() ignores.
        connect(m_kdeWatcher, &QFileSystemWatcher::directoryChanged, this,
                &DesktopColorScheme::readKdeGlobals);
        // A preference already known makes the gsettings query unnecessary.
        if (m_preference != Preference::Unknown)
            return;
    }
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty() || m_gsettings)
        return;
    m_gsettings = new QProcess(this);
    m_gsettings->setStandardErrorFile(QProcess::nullDevice());
    connect(m_gsettings, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        // Output counts only after a normal exit with code 0; otherwise the preference stays as it
        // was.
        if (status == QProcess::NormalExit && code == 0)
            set(fromGnomeText(QString::fromLocal8Bit(m_gsettings->readAllStandardOutput())));
        m_gsettings->deleteLater();
        // Cleared so that the destructor does not touch a process that is due for deletion.
        m_gsettings = nullptr;
    });
    m_gsettings->start(gsettings,
                       {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                        QLatin1String(kColorScheme)});
}

void DesktopColorScheme::readKdeGlobals()
{
    QFile file(m_kdeGlobals);
    // A replaced file has dropped out of the watch list and is added again. This happens before
    // the reading, so a later write is still reported.
    if (m_kdeWatcher && !m_kdeWatcher->files().contains(m_kdeGlobals)
        && QFileInfo::exists(m_kdeGlobals))
        m_kdeWatcher->addPath(m_kdeGlobals);
    // While the file cannot be opened, the last known preference stays in force.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Reads at most 1 << 20 bytes, or 1 MiB, however large the file is.
    const Preference p = fromKdeGlobals(QString::fromUtf8(file.read(1 << 20)));
    if (p != Preference::Unknown)
        set(p);
}

void DesktopColorScheme::set(Preference preference)
{
    if (preference == Preference::Unknown || preference == m_preference)
        return;
    // Stored before the signal, because listeners read preference() in their handlers.
    m_preference = preference;
    emit changed();
}
