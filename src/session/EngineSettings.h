#pragma once

#include "signal/SignalControls.h"

class SettingsStore;

/// The session engine's state as the stored settings give it: what the main window's
/// controls and the setup dialog show when they have loaded the same store, so that the
/// window and the command line start from the same engine. The engine is made with it; the
/// window then only keeps the engine in step with its controls.
struct EngineSettings
{
    /// The signal controls, each value clamped to its control's range.
    SignalControls controls;
    /// "Session" in minutes, in its range.
    int sessionMinutes = 5;
    /// "Use MFJ": the alternative learning order (any value but 0).
    bool useMfj = false;
    /// "Letters", clamped to the lesson-size spinner's range before the master list is known.
    int lessonSize = 2;
    /// "Favour Recent" and "Favour Weak Characters" (any value but 0).
    bool favourRecent = false;
    bool favourWeak = false;
    /// "Display Delay" as the item the delay list shows: -1 none, otherwise at most its last.
    int displayDelayItem = 1;
    /// "Single Word Only", as the copy display's menu shows it: any value but 0 is ticked.
    bool singleWordsOnly = false;
    /// "Callback": the completion route of every voice.
    bool callbackMode = false;

    /// Reads every value above from store. Main thread only.
    static EngineSettings fromStore(const SettingsStore &store);
};
