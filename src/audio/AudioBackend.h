#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QMetaObject>
#include <QObject>
#include <QString>

#include "audio/AudioBackendKind.h"
#include "audio/AudioVoice.h"
#include "audio/Clock.h"

/// Where the voices play: a sound device, nowhere (silent) or virtual time. The back end
/// must outlive every WaveOut that uses it. Main thread only.
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    /// The kind of this back end.
    virtual AudioBackendKind kind() const = 0;
    /// The clock that the session runs on with this back end. Main thread only.
    virtual Clock &clock() = 0;
    /// A new voice reporting to client, or nullptr with a text for the user in errorText.
    /// Main thread only; WaveOut::open calls it.
    virtual std::unique_ptr<AudioVoice> openVoice(VoiceClient &client, QString *errorText) = 0;
    /// Runs call on the main thread once what is already waiting there has run, unless
    /// context is gone by then: the route of every request that a finished buffer makes
    /// (PlaybackRing) and of the session's display updates. This one posts a queued call to
    /// context on Qt's event loop; the virtual back end may keep a queue of its own. Main
    /// thread only.
    virtual void postCall(QObject *context, std::function<void()> call)
    {
        QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
    }
    /// Times a sound device ran dry because it was not fed in time; 0 where nothing plays.
    virtual std::uint64_t underflowCount() const { return 0; }
    /// Where a new underflow count is reported, on the main thread; the back ends without a
    /// device never call it. Main thread only.
    virtual void setUnderflowListener(std::function<void(std::uint64_t count)>) { }
    /// Clamps the mix of the voices to the synthesis range ±Pcm::kClamp (true) instead of
    /// the 16-bit range (false, the default). The back ends without a mix ignore it. Main
    /// thread only.
    virtual void setMixInSynthesisRange(bool on) { (void)on; }
    /// Stops the device at once, dropping what it still holds, so that the voices closed
    /// next wait for nothing; the next write starts it again. For the program's end. Main
    /// thread only.
    virtual void stopNow() { }
    /// Where a text for the user goes, on the main thread, when the sound device stops
    /// playing (sessions go on without sound) and when it plays again; the back ends without
    /// a device never call it. Main thread only.
    virtual void setNoticeListener(std::function<void(const QString &notice)>) { }
    /// Plays on the output device of that name from now on (empty: the system default); a
    /// name that is not there gives the default and a text for the user in notice. False
    /// with the reason when no device opens. The back ends without a device ignore it. Main
    /// thread only.
    virtual bool switchDevice(const QString &deviceName, QString *notice, QString *errorText)
    {
        (void)deviceName;
        (void)notice;
        (void)errorText;
        return true;
    }
};
