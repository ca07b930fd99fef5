#pragma once

#include <espeak-ng/espeak_ng.h>

#include <QString>

/// The entry points of eSpeak NG that SpeechVoice calls, typed after the library's own header.
/// The program does not link the library: it is looked up when a voice is first wanted, so the
/// commands that never speak start without it and the libraries it brings.
struct SpeechApi
{
    decltype(&espeak_ng_InitializePath) initializePath = nullptr;
    decltype(&espeak_ng_Initialize) initialize = nullptr;
    decltype(&espeak_ng_ClearErrorContext) clearErrorContext = nullptr;
    decltype(&espeak_ng_InitializeOutput) initializeOutput = nullptr;
    decltype(&espeak_ng_GetStatusCodeMessage) getStatusCodeMessage = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_ng_GetSampleRate) getSampleRate = nullptr;
    decltype(&espeak_ng_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_ng_Synthesize) synthesize = nullptr;
    decltype(&espeak_ng_Synchronize) synchronize = nullptr;
};

/// Finds eSpeak NG at run time. A voice can be had only when the library loads and every entry
/// point in SpeechApi resolves; otherwise problem() says so in one line the user can act on.
/// The library stays loaded until the program ends, so the entry points stay valid after this
/// object is gone. Any thread.
class SpeechLibrary
{
public:
    /// The library looked for by default, through the system's normal library search.
    static const QString kDefaultLibraryName;

    /// Loads libraryName (a file name or path) and resolves the entry points. Any thread.
    explicit SpeechLibrary(const QString &libraryName = kDefaultLibraryName);

    /// True when the library loaded with all the entry points.
    bool available() const { return m_available; }
    /// The entry points; all null unless available().
    const SpeechApi &api() const { return m_api; }
    QString libraryName() const { return m_libraryName; }
    /// Why no voice can be had, one translated line naming the library; empty when available().
    QString problem() const { return m_problem; }

private:
    QString m_libraryName;
    SpeechApi m_api;
    bool m_available = false;
    QString m_problem;
};
