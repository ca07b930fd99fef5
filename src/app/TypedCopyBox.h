#pragma once

#include <optional>
#include <vector>

#include <QPlainTextEdit>

#include "grading/RecognitionTimes.h"
#include "session/TypedCopy.h"

class SessionEngine;
class SettingsStore;

/// What was typed in the copy box during a session, with its recognition times.
struct TypedSessionCopy
{
    QString text;
    std::vector<RecognitionTally> recognition;
};

/// The copy box under the copy display ("Type while listening"): while a random-group or
/// word session plays it takes the learner's copy and keeps the time of every keystroke on
/// the session's sound clock. Hidden while the setting is off. Main thread only.
class TypedCopyBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    /// engine and store must outlive the box.
    TypedCopyBox(SessionEngine &engine, const SettingsStore &store, QWidget *parent = nullptr);

    /// A session has begun: when "Type While Listening" is on and it is a random-group or
    /// word session, the box empties, shows, takes the focus and starts taking keystrokes;
    /// otherwise it hides.
    void sessionBegun();
    /// The session has ended: the box stops taking keystrokes (its text stays) and hands back
    /// the copy with its recognition times; none when it was not taking the copy or nothing
    /// but blanks was typed.
    std::optional<TypedSessionCopy> sessionEnded();
    /// True while it takes the copy of a running session.
    bool taking() const { return m_taking; }
    const TypedCopy &typedCopy() const { return m_copy; }

private:
    void takeText();

    SessionEngine &m_engine;
    const SettingsStore &m_store;
    TypedCopy m_copy;
    bool m_taking = false;
};
