#pragma once

#include <QList>
#include <QLocale>

class QCoreApplication;
class QTranslator;

/// The program's own and Qt's translators for one language, embedded in the program.
namespace Translations {

/// Installs the translators that suit locale on app (the program's from its resources, Qt's
/// own where the system has them); English, the captions as written in the code, is what
/// stays when none suits. Returns the translators installed, owned by app: none when the
/// program has no translation for locale. Main thread only, before the windows are made.
QList<QTranslator *> install(QCoreApplication &app, const QLocale &locale = QLocale::system());

} // namespace Translations
