/*
 * Turns the port settings into a device name, opens that device and switches its DTR and RTS
 * together. No name, or a port that fails to open, ends in nullptr, so callers must check the
 * result before using it.
 */
#include "session/SerialRigControl.h"

#include <QFileInfo>
#include <QSerialPort>

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

SerialRigControl::SerialRigControl(std::unique_ptr<QSerialPort> port)
    : m_port(std::move(port))
{ }

SerialRigControl::~SerialRigControl()
{
    if (m_port && m_port->isOpen())
        m_port->close();
}

void SerialRigControl::raiseLines()
{
    setLines(true);
}

void SerialRigControl::dropLines()
{
    setLines(false);
}

QString SerialRigControl::portName() const
{
    return m_port ? m_port->portName() : QString();
}

void SerialRigControl::setLines(bool raised)
{
    if (!m_port || !m_port->isOpen())
        return;
    // Failures are not reported: a rig that does not follow the lines only loses the hint.
    m_port->setDataTerminalReady(raised);
    m_port->setRequestToSend(raised);
}

QString SerialRigControl::deviceFor(int port, const QString &portDevice)
{
    // "Off" means no rig control at all; a named device only replaces the COMn mapping.
    if (port <= 0)
        return {};
    // Trimmed first, so a name made only of blanks counts as unset and the port number decides.
    const QString device = portDevice.trimmed();
    if (!device.isEmpty())
        return device;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(port);
#else
    // The ttyS numbering starts at 0, so port 1 gives /dev/ttyS0 here but COM1 on Windows.
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
#endif
}

std::unique_ptr<RigControl> SerialRigControl::open(const SettingsStore &store)
{
    return openDevice(deviceFor(store.read(Setting::Port), store.read(Setting::PortDevice)));
}

std::unique_ptr<RigControl> SerialRigControl::openDevice(const QString &device)
{
    if (device.isEmpty())
        return nullptr;
#ifndef Q_OS_WIN
    // Existing devices only.
    if (!QFileInfo::exists(device))
        return nullptr;
#endif
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(device);
    if (!port->open(QIODevice::ReadWrite))
        return nullptr;
    auto rig = std::make_unique<SerialRigControl>(std::move(port));
    // Opening a serial port can itself raise these lines on some systems, so both are dropped
    // before the caller receives the object.
    rig->dropLines();
    return rig;
}
