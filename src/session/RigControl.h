#pragma once

/// The rig-control lines of a serial port: DTR and RTS raised while a session runs, dropped
/// otherwise. Failures are not reported: the lines simply stay as they are. Main thread only.
class RigControl
{
public:
    virtual ~RigControl() = default;
    /// Raises DTR and RTS (session begin). Main thread only.
    virtual void raiseLines() = 0;
    /// Drops DTR and RTS (session end). Main thread only.
    virtual void dropLines() = 0;
};
