/*
 * Maps stored relative paths to real files by trying an ordered list of root folders. Both lookups
 * normalise their argument with relativeMaterialPath() and join it to a root: resolve() stops at
 * the first root that holds the file, while listTextFiles() visits every root and keeps the first
 * of equal names. The root order therefore decides which copy wins.
 */
#include "material/MaterialLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include "material/MaterialFile.h"

QString relativeMaterialPath(const QString &storedValue)
{
    QString path = storedValue;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Skipping empty parts removes leading and doubled separators: "\QSO Files\QSO.txt" becomes
    // "QSO Files/QSO.txt".
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

MaterialLocator::MaterialLocator()
    : m_roots(defaultRoots())
{ }

MaterialLocator::MaterialLocator(QStringList roots)
    : m_roots(std::move(roots))
{ }

QStringList MaterialLocator::defaultRoots()
{
    QStringList roots;
    const auto add = [&roots](const QString &folder) {
        if (folder.isEmpty())
            return;
        // Cleaning comes before the duplicate test so that two spellings of one folder compare
        // equal; "/usr/bin/../share" becomes "/usr/share".
        const QString clean = QDir::cleanPath(folder);
        if (!roots.contains(clean))
            roots.append(clean);
    };
    const QString programFolder = QCoreApplication::applicationDirPath();
    add(programFolder);
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
        add(folder);
    if (!programFolder.isEmpty()) {
        add(programFolder + QStringLiteral("/../share/") + QCoreApplication::organizationName()
            + QLatin1Char('/') + QCoreApplication::applicationName());
    }
    return roots;
}

QString MaterialLocator::resolve(const QString &storedValue) const
{
    const QString relative = relativeMaterialPath(storedValue);
    // A value made only of separators is empty by now as well, and would otherwise name the root
    // itself.
    if (relative.isEmpty())
        return {};
    for (const QString &root : m_roots) {
        const QString candidate = root + QLatin1Char('/') + relative;
        if (isExistingFile(candidate))
            return candidate;
    }
    return {};
}

QStringList MaterialLocator::listTextFiles(const QString &folderName) const
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &root : m_roots) {
        const QDir folder(root + QLatin1Char('/') + relativeMaterialPath(folderName));
        if (!folder.exists())
            continue;
        // No QDir::Hidden and no QDir::System: hidden and special files stay out of the menu.
        const QStringList found = folder.entryList({QStringLiteral("*.txt")}, QDir::Files,
                                                   QDir::Name | QDir::IgnoreCase);
        for (const QString &name : found) {
            // The comparison is case-sensitive, so "A.txt" and "a.txt" are both listed. Names are
            // sorted within each root, not across roots.
            if (seen.contains(name))
                continue;
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}
