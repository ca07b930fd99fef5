#pragma once

#include <QString>
#include <QStringList>

/// Folder names of the shipped practice material.
inline constexpr char kWordFilesFolder[] = "Word Files";
inline constexpr char kQsoFilesFolder[] = "QSO Files";

/// Turns a stored material path ("Word Files\1000 Common Words.txt",
/// "\QSO Files\QSO.txt", "Word Files//x.txt") into a relative path with '/' separators:
/// backslashes become '/', leading and doubled separators are dropped.
/// Pure; safe from any thread.
QString relativeMaterialPath(const QString &storedValue);

/// Finds practice material in the folders the trainer looks in, in order: beside the
/// executable first, then the XDG data folders of the application
/// (QStandardPaths::AppDataLocation), then <executable>/../share/Orvan Software/Pald Morse
/// Trainer for an installation under any prefix. Stored values stay relative; only this
/// class joins them to a folder. Main thread only (touches the file system).
class MaterialLocator
{
public:
    /// Looks in defaultRoots(). Needs the QCoreApplication with its organisation and
    /// application names set.
    MaterialLocator();
    /// Looks in the given folders, in order; for tests and tools.
    explicit MaterialLocator(QStringList roots);

    /// The folders searched, in order, as built by the default constructor.
    static QStringList defaultRoots();
    /// The folders this locator searches, in order.
    const QStringList &roots() const { return m_roots; }

    /// Full path of the first file found for a stored value, or an empty string when none of
    /// the folders holds a file there (the caller then does nothing, silently).
    QString resolve(const QString &storedValue) const;

    /// Names (no folder) of the ".txt" files (any letter case) in the named material folder,
    /// over every root; a name found in an earlier root hides the same name later. Hidden
    /// files, folders and special files are left out. Empty when no folder exists.
    QStringList listTextFiles(const QString &folderName) const;

private:
    QStringList m_roots;
};
