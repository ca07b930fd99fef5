#pragma once

#include <optional>

#include <QString>

#include "material/PracticeLoad.h"
#include "render/RenderOptions.h"
#include "session/PracticeKind.h"

class SettingsStore;

/// The path of a render's material file: as given when it exists; else a bare name
/// ("Q Codes.txt") in the folder of its kind where the window finds its lists, or a stored
/// material path ("Word Files/x.txt") in the material folders; else as given. Render code
/// only.
QString materialPath(PracticeKindId kind, const QString &given);

/// With --callsigns: a word session of callsigns drawn in real formats from the shipped table
/// of call sign series, from a generator seeded with o.seed (by the time without one). Render
/// code only.
PracticeLoad callsignMaterial(const RenderOptions &o);

/// The practice material of o.material read from path with the word-list settings of store;
/// nothing for a kind without material. A file that cannot be played is nothing with a
/// one-line reason in *error (prefixed "render: "). Render code only.
std::optional<PracticeLoad> loadMaterial(const RenderOptions &o, const QString &path,
                                         const SettingsStore &store, QString *error);
