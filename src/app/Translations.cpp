#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The compiled translations are embedded under this resource folder as pald_<language>.qm.
constexpr char kResourceFolder[] = ":/i18n";

// Loads name for locale from folder into a translator that app owns; nullptr when none fits.
QTranslator *loadInto(QCoreApplication &app, const QLocale &locale, const QString &name,
                      const QString &folder)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(locale, name, QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
        return translator;
    }
    delete translator;
    return nullptr;
}

} // namespace

namespace Translations {

QList<QTranslator *> install(QCoreApplication &app, const QLocale &locale)
{
    QList<QTranslator *> installed;
    // English is the language of the code itself: no translator at all, so the captions
    // stay exactly as written.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return installed;
    QTranslator *own = loadInto(app, locale, QStringLiteral("pald"), kResourceFolder);
    if (!own)
        return installed;
    installed << own;
    if (QTranslator *qt = loadInto(app, locale, QStringLiteral("qtbase"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installed << qt;
    return installed;
}

} // namespace Translations
