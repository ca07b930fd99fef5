#pragma once

#include <QLocale>

class QCoreApplication;

/// The program's own and Qt's translators for one language, embedded in the program.
namespace Translations {

/// Installs the translators that suit locale on app (the program's from its resources, Qt's
/// own where the system has them); English, the captions as written in the code, is what
/// stays when none suits. Returns whether the program's own translation was found. Main
/// thread only, before the windows are made.
bool install(QCoreApplication &app, const QLocale &locale = QLocale::system());

} // namespace Translations
