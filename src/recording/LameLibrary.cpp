/*
 * Loads an MP3 encoder library while the program runs and looks up its functions by name. The
 * constructor does all the work: it collects the function pointers in a local table and copies
 * that table into the object only after every lookup has succeeded, so callers see either the
 * complete set or nulls. On failure the object still exists and holds the reason as text.
 */
#include "recording/LameLibrary.h"

#include <QLibrary>

const QString LameLibrary::kDefaultLibraryName = QStringLiteral("libmp3lame.so.0");

namespace {

// The cast gives the untyped address the signature of target, so name and target must belong
// together: the compiler cannot notice a mismatch. problem keeps the first missing name, because
// later misses find it already filled.
template <typename Function>
bool resolve(QLibrary &library, const char *name, Function &target, QString *problem)
{
    target = reinterpret_cast<Function>(library.resolve(name));
    if (!target && problem->isEmpty())
        *problem = QStringLiteral("entry point %1 missing").arg(QLatin1String(name));
    return target != nullptr;
}

} // namespace

LameLibrary::LameLibrary(const QString &libraryName)
    : m_libraryName(libraryName)
{
    // Never unloaded: a QLibrary going out of scope leaves the library in memory.
    QLibrary library(libraryName);
    if (!library.load()) {
        m_problem = library.errorString();
        return;
    }
    LameApi api;
    bool ok = true;
    // &= does not short-circuit, so the remaining lookups still run after a miss.
    ok &= resolve(library, "lame_init", api.init, &m_problem);
    ok &= resolve(library, "lame_set_in_samplerate", api.setInSamplerate, &m_problem);
    ok &= resolve(library, "lame_set_num_channels", api.setNumChannels, &m_problem);
    ok &= resolve(library, "lame_set_out_samplerate", api.setOutSamplerate, &m_problem);
    ok &= resolve(library, "lame_set_mode", api.setMode, &m_problem);
    ok &= resolve(library, "lame_set_brate", api.setBrate, &m_problem);
    ok &= resolve(library, "lame_set_VBR", api.setVbr, &m_problem);
    ok &= resolve(library, "lame_set_bWriteVbrTag", api.setWriteVbrTag, &m_problem);
    ok &= resolve(library, "lame_set_error_protection", api.setErrorProtection, &m_problem);
    ok &= resolve(library, "lame_set_extension", api.setExtension, &m_problem);
    ok &= resolve(library, "lame_set_copyright", api.setCopyright, &m_problem);
    ok &= resolve(library, "lame_set_original", api.setOriginal, &m_problem);
    ok &= resolve(library, "lame_set_disable_reservoir", api.setDisableReservoir, &m_problem);
    ok &= resolve(library, "lame_set_quality", api.setQuality, &m_problem);
    ok &= resolve(library, "lame_init_params", api.initParams, &m_problem);
    ok &= resolve(library, "lame_get_brate", api.getBrate, &m_problem);
    ok &= resolve(library, "lame_get_out_samplerate", api.getOutSamplerate, &m_problem);
    ok &= resolve(library, "lame_get_version", api.getVersion, &m_problem);
    ok &= resolve(library, "lame_encode_buffer_interleaved", api.encodeBufferInterleaved,
                  &m_problem);
    ok &= resolve(library, "lame_encode_flush", api.encodeFlush, &m_problem);
    ok &= resolve(library, "lame_close", api.close, &m_problem);
    // Returning here leaves m_api all null, even if only one name was missing.
    if (!ok)
        return;
    m_api = api;
    m_available = true;
}
