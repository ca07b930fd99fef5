#pragma once

#include <QString>

/// The characters the trainer knows, looked up by their code: the letters, digits and marks
/// of the built-in tables (the same in both learning orders). Constants; any thread.
namespace MorseCodeBook {

/// The character of a code of dots and dashes (".-" gives "a"), or empty for none.
QString textOf(const QString &code);

} // namespace MorseCodeBook
