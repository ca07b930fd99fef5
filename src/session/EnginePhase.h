#pragma once

/// Where the engine stands, as the window sees it. Idle: no session and no countdown, so Start
/// and the practice commands may run (buffers of a session stopped while it wound down may still
/// be playing out). Countdown: Start's pause is counting down. WaitingForLastSession: a session
/// has been started and begins once the last one's buffers are back. Running: characters are
/// chosen and queued. Finishing: the buffers in flight play out (Stop, or the session's end).
enum class EnginePhase
{
    Idle,
    Countdown,
    WaitingForLastSession,
    Running,
    Finishing,
};

/// The commands the window enables in a phase; playingCharacters: characters or an
/// introduction play between sessions (Stop ends them).
struct EnabledCommands
{
    /// Start, the practice-material commands and the lesson size.
    bool start = true;
    bool stop = false;
};

/// The window's enabled commands in phase. Pure; any thread.
constexpr EnabledCommands enabledCommands(EnginePhase phase, bool playingCharacters)
{
    const bool idle = phase == EnginePhase::Idle;
    return EnabledCommands{.start = idle, .stop = !idle || playingCharacters};
}
