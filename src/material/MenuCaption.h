#pragma once

#include <QString>

/// Caption of a material menu entry for a file name: every "&" doubled, so the menu shows
/// the name as it is instead of taking an "&" for an accelerator mark.
/// Pure; safe from any thread.
QString menuCaptionForFile(const QString &fileName);

/// The plain file name behind a menu caption: the first single "&" (an accelerator mark the
/// menu may have inserted) is removed and every "&&" becomes "&". A caption of a name
/// without "&" thus only loses its first "&".
/// Pure; safe from any thread.
QString fileNameFromCaption(const QString &caption);

/// The stored value for a file chosen from a material menu: "\" + folder + "\" + the plain
/// file name, e.g. "\Word Files\1000 Common Words.txt".
/// Pure; safe from any thread.
QString storedValueForMenuChoice(const QString &folderName, const QString &caption);
