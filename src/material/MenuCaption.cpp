/*
 * Converts between file names and menu captions, where "&" is special, and builds the stored path
 * for a chosen entry.
 */
#include "material/MenuCaption.h"

QString menuCaptionForFile(const QString &fileName)
{
    QString caption = fileName;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

QString fileNameFromCaption(const QString &caption)
{
    QString name;
    name.reserve(caption.size());
    bool acceleratorRemoved = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (c != QLatin1Char('&')) {
            name.append(c);
            continue;
        }
        // A pair is tested before a single "&", and ++i skips its second half. "R&&D" gives "R&D";
        // "A&B&C" gives "AB&C", since only the first single mark is dropped.
        if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            name.append(c);
            ++i;
            continue;
        }
        if (acceleratorRemoved)
            name.append(c);
        acceleratorRemoved = true;
    }
    return name;
}

QString storedValueForMenuChoice(const QString &folderName, const QString &caption)
{
    return QLatin1Char('\\') + folderName + QLatin1Char('\\') + fileNameFromCaption(caption);
}
