/*
 * Loads the speech library at run time and looks up its functions by name, ending either with a
 * full set of entry points or with one translated line saying what went wrong.
 */
#include "signal/SpeechLibrary.h"

#include <type_traits>

#include <QCoreApplication>
#include <QLibrary>

const QString SpeechLibrary::kDefaultLibraryName = QStringLiteral("libespeak-ng.so.1");

SpeechLibrary::SpeechLibrary(const QString &libraryName)
    : m_libraryName(libraryName)
{
    // Never unloaded: a QLibrary going out of scope leaves the library in memory.
    QLibrary library(libraryName);
    if (!library.load()) {
        m_problem = QCoreApplication::translate("SpeechLibrary",
                                                "the speech library %1 is not installed or "
                                                "cannot be loaded")
                        .arg(libraryName);
        return;
    }
    // Filled locally and copied to m_api only once every lookup has succeeded, so a library
    // lacking one function leaves m_api all null.
    SpeechApi api;
    const char *missing = nullptr;
    const auto find = [&library, &missing](const char *name, auto &target) {
        // target is a reference, which decltype keeps, so it is stripped to get the pointer type
        // to cast to.
        target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(library.resolve(name));
        // Only the first missing name is kept: with espeak_ng_Initialize and espeak_ng_Synthesize
        // both absent, the message names espeak_ng_Initialize.
        if (!target && !missing)
            missing = name;
    };
    // Each name must match its field's function in SpeechApi: the cast hides a mismatch from the
    // compiler.
    find("espeak_ng_InitializePath", api.initializePath);
    find("espeak_ng_Initialize", api.initialize);
    find("espeak_ng_ClearErrorContext", api.clearErrorContext);
    find("espeak_ng_InitializeOutput", api.initializeOutput);
    find("espeak_ng_GetStatusCodeMessage", api.getStatusCodeMessage);
    find("espeak_SetSynthCallback", api.setSynthCallback);
    find("espeak_ng_GetSampleRate", api.getSampleRate);
    find("espeak_ng_SetVoiceByName", api.setVoiceByName);
    find("espeak_ng_Synthesize", api.synthesize);
    find("espeak_ng_Synchronize", api.synchronize);
    if (missing) {
        m_problem = QCoreApplication::translate("SpeechLibrary",
                                                "the speech library %1 lacks its function %2")
                        .arg(libraryName, QLatin1String(missing));
        return;
    }
    m_api = api;
    m_available = true;
}
