/*
 * Checks how a port number and a device setting combine into a device name, and that opening
 * returns null when there is no port or the device cannot be opened.
 */
#include <gtest/gtest.h>

#include <QString>

#include "session/SerialRigControl.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace {

struct DeviceCase
{
    int port;
    const char *portDevice;
    const char *expected;
};

TEST(SerialRigControl, DeviceFollowsPortAndPortDevice)
{
    // A port of 0 or less gives no device, even with a name set. Otherwise a name wins over the
    // number and is trimmed. Without one, port 4 becomes COM4 or, counting from zero, /dev/ttyS3.
    const DeviceCase cases[] = {
        {0, "", ""},
        {-1, "", ""},
#ifdef Q_OS_WIN
        {1, "", "COM1"},
        {4, "", "COM4"},
#else
        {1, "", "/dev/ttyS0"},
        {4, "", "/dev/ttyS3"},
#endif
        {0, "/dev/ttyUSB0", ""},
        {1, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {2, " /dev/ttyUSB1 ", "/dev/ttyUSB1"},
    };
    for (const DeviceCase &c : cases) {
        EXPECT_EQ(SerialRigControl::deviceFor(c.port, c.portDevice), QString(c.expected))
            << c.port << " " << c.portDevice;
    }
}

TEST(SerialRigControl, NoPortOrAPortThatDoesNotOpenIsNotUsed)
{
    SettingsStore store;
    // This store gets no path of its own, so the section is cleared before and after.
    store.EraseSection(Setting::kSetup);
    EXPECT_EQ(SerialRigControl::open(store), nullptr); // "Port" 0: off

    store.write(Setting::PortDevice, QStringLiteral("/dev/pald-no-such-port"));
    EXPECT_EQ(SerialRigControl::open(store), nullptr);
    // A file that is not a serial device does not open as one either.
    store.write(Setting::PortDevice, QStringLiteral(PALD_SOURCE_DIR "/CMakeLists.txt"));
    EXPECT_EQ(SerialRigControl::open(store), nullptr);
    EXPECT_EQ(SerialRigControl::openDevice(QString()), nullptr);
    store.EraseSection(Setting::kSetup);
}

} // namespace
