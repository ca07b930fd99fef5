#pragma once

#include <memory>

#include <QString>

#include "session/RigControl.h"

class QSerialPort;
class SettingsStore;

/// Rig control through the DTR and RTS lines of a serial port. The lines are dropped as soon
/// as the port is open; the port closes when the object goes. Main thread only.
class SerialRigControl final : public RigControl
{
public:
    /// Takes an open port.
    explicit SerialRigControl(std::unique_ptr<QSerialPort> port);
    ~SerialRigControl() override;

    void raiseLines() override;
    void dropLines() override;

    /// The device name of the port.
    QString portName() const;

    /// The device the settings name: empty while "Port" is 0 (off); otherwise "Port Device"
    /// when set, else "COMn" on Windows and /dev/ttyS(n-1) elsewhere for "Port" n.
    static QString deviceFor(int port, const QString &portDevice);

    /// Opens the port the settings choose, for reading and writing and not shared, and drops
    /// both lines. nullptr when no port is chosen or it cannot be opened (the port is then
    /// simply not used). Main thread only.
    static std::unique_ptr<RigControl> open(const SettingsStore &store);
    /// As above for a device name; nullptr when it is empty or does not open.
    static std::unique_ptr<RigControl> openDevice(const QString &device);

private:
    void setLines(bool raised);

    std::unique_ptr<QSerialPort> m_port;
};
