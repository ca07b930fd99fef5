#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "audio/AudioBackend.h"
#include "audio/AudioVoice.h"
#include "audio/WaveFormat.h"
#include "audio/WaveHeader.h"
#include "audio/WaveResult.h"

/// How a finished buffer's notice reaches the owner. Both give the owner the same notices
/// in the same order, always on the main thread.
enum class CompletionMode
{
    /// The notice is posted to the WaveOut as a queued event; its handler calls the owner.
    WindowMessages,
    /// The notice is handed to the main thread by the back end's completion callback and
    /// the owner is called as soon as the main thread takes it.
    Callback,
};

/// One output voice with its own queue of headers: open with a format and a completion
/// route, prepare, write, unprepare, reset, close. Headers come back in write order, one
/// notice each, on the main thread. Main thread only.
class WaveOut : public QObject, private VoiceClient
{
    // For tr(): its texts are translated in the context "WaveOut".
    Q_OBJECT

public:
    /// Called on the main thread with each finished header, or with nullptr for a notice
    /// made by notifyEmpty().
    using DoneHandler = std::function<void(WaveHeader *)>;

    /// A closed WaveOut on backend, which must outlive it. Main thread only.
    explicit WaveOut(AudioBackend &backend, QObject *parent = nullptr);
    /// Closes the WaveOut if it is open.
    ~WaveOut() override;

    /// Opens a voice on the back end. format must be the program's PCM format. Main thread
    /// only.
    WaveResult open(const WaveFormat &format, CompletionMode mode, DoneHandler onDone);
    /// Stops at once and closes. Headers still queued are marked done and left to the
    /// owner; their notices, and any not yet delivered, are dropped. Main thread only.
    WaveResult close();
    /// Marks header ready to be written. Fails with StillPlaying while it is queued. Main
    /// thread only.
    WaveResult prepare(WaveHeader *header);
    /// Undoes prepare; a header that was never prepared is unprepared without effect. Fails
    /// with StillPlaying while it is queued. Main thread only.
    WaveResult unprepare(WaveHeader *header);
    /// Queues a prepared header behind those already queued; it plays when they have played.
    /// Main thread only.
    WaveResult write(WaveHeader *header);
    /// Stops playing; every queued header is marked done and, before reset returns, every
    /// notice not yet delivered is delivered in order (in either mode). Main thread only.
    WaveResult reset();
    /// A notice without a header through the completion route, behind the notices already
    /// pending: posted in WindowMessages mode, delivered at once in Callback mode. Main
    /// thread only.
    WaveResult notifyEmpty();

    /// True between a successful open and close.
    bool isOpen() const { return m_voice != nullptr; }
    /// The mode given to open.
    CompletionMode mode() const { return m_mode; }
    /// Headers written and not yet back.
    int queuedCount() const { return static_cast<int>(m_inFlight.size()); }
    /// A text for a message box about result; for DeviceError the device's own text.
    QString errorText(WaveResult result) const;
    /// The title of the message box that says no sound device could be opened, translated.
    /// Any thread.
    static QString openFailureTitle();

protected:
    bool event(QEvent *event) override;

private:
    void voiceFinished(WaveHeader *header) override;
    void postNotice();
    void deliverPending();
    // Prepare and unprepare differ only in the mark they leave on an idle header.
    WaveResult setPrepared(WaveHeader *header, bool prepared);

    AudioBackend &m_backend;
    std::unique_ptr<AudioVoice> m_voice;
    CompletionMode m_mode = CompletionMode::WindowMessages;
    DoneHandler m_onDone;
    std::deque<WaveHeader *> m_inFlight; // written, not yet back, in write order
    std::deque<WaveHeader *> m_pending; // back, notice not yet delivered
    bool m_resetting = false;
    QString m_deviceError;
};
