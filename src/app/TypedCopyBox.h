#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPlainTextEdit>

#include "grading/RecognitionTimes.h"
#include "session/TypedCopy.h"

class PeriodicTimer;
class SessionEngine;

/// What was typed in the copy box during a session, with its recognition times.
struct TypedSessionCopy
{
    QString text;
    std::vector<RecognitionTally> recognition;
};

/// The copy box under the copy display ("Type while listening"): while a random-group or
/// word session plays it takes the learner's copy and keeps the time of every keystroke on
/// the session's sound clock. A learner types a character some tenths of a second after its
/// sound, so after the session the box goes on taking keystrokes until the typing has paused
/// for kTypingPauseMs, or Enter is pressed, and only then hands the copy on. Hidden while the
/// setting is off. Main thread only.
class TypedCopyBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    /// How long the typing must rest after the session before the copy is handed on,
    /// milliseconds of the sound clock.
    static constexpr int kTypingPauseMs = 2000;

    /// engine and store must outlive the box.
    TypedCopyBox(SessionEngine &engine, QWidget *parent = nullptr);
    ~TypedCopyBox() override;

    /// A session has begun: when "Type While Listening" is on and it is a random-group or
    /// word session, the box empties, shows, takes the focus and starts taking keystrokes;
    /// otherwise it hides. Last keystrokes of the session before are dropped.
    void sessionBegun();
    /// The session has ended: the box takes the last keystrokes until the typing pauses or
    /// Enter is pressed, then emits typingFinished(). Returns false, and emits nothing, when
    /// it was not taking the copy.
    bool sessionEnded();
    /// Ends the last keystrokes at once (Check Copy was asked for) and emits
    /// typingFinished(); nothing unless the session has ended and the box still takes them.
    void finishTyping();
    /// The copy of the ended session with its recognition times, once typing has finished;
    /// none when nothing but blanks was typed (the copy went on paper, say).
    std::optional<TypedSessionCopy> finishedCopy() const;
    /// True while it takes the copy: the session runs, or has ended and typing goes on.
    bool taking() const { return m_taking; }
    /// True after the session has ended while it still takes the last keystrokes.
    bool takingLastKeystrokes() const { return m_taking && m_sessionOver; }
    const TypedCopy &typedCopy() const { return m_copy; }

signals:
    /// The last keystrokes of an ended session are in: finishedCopy() holds the copy.
    void typingFinished();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void takeText();
    void stopTaking();

    SessionEngine &m_engine;
    TypedCopy m_copy;
    // Fires once the typing after the session has rested for kTypingPauseMs.
    std::unique_ptr<PeriodicTimer> m_pauseTimer;
    bool m_taking = false;
    bool m_sessionOver = false;
};
