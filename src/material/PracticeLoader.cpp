/*
 * Turns the file at a path into a PracticeLoad that holds a status, a message and the entries to
 * practise. loadPractice picks a loader by the kind's material source. That loader reads the file,
 * converts it to single bytes and splits it into lines, and for a word list also filters and cuts
 * them. Word and QSO loads are then wrapped by randomEntryLoad, while loadTextFile fills its
 * result itself. No state is kept between calls.
 */
#include "material/PracticeLoader.h"

#include <QCoreApplication>

#include <QDir>

#include "material/MaterialFile.h"
#include "material/TextEncoding.h"
#include "material/TextLines.h"

namespace {

// Expects a read that did not succeed: whatever is not Missing is reported as Unreadable. Missing
// can still turn up after isExistingFile said yes, if the file goes away in between.
PracticeLoad failedRead(const MaterialFileRead &read)
{
    PracticeLoad load;
    load.status = read.status == MaterialFileRead::Status::Missing
        ? PracticeLoad::Status::NoFile
        : PracticeLoad::Status::Unreadable;
    load.message = read.message;
    return load;
}

PracticeLoad randomEntryLoad(PracticeStart::Kind kind, QList<QByteArray> entries)
{
    PracticeLoad load;
    load.start.kind = kind;
    load.start.wordsFlag = practiceKind(kind).material == MaterialSource::WordList;
    load.start.qsoFlag = practiceKind(kind).endsAfterOneEntry;
    load.start.randomEntry = true;
    // Tested before the move below, which leaves the parameter without its entries.
    load.status = entries.isEmpty() ? PracticeLoad::Status::Empty : PracticeLoad::Status::Ready;
    load.start.entries = std::move(entries);
    return load;
}

} // namespace

QList<QByteArray> qsoEntries(const QByteArray &text)
{
    QList<QByteArray> entries = splitLines(text);
    // Trimming never drops an entry: "CQ ", "" and "TU" give "CQ", "" and "TU". A file of blank
    // lines therefore loads as Ready, not Empty.
    for (QByteArray &entry : entries)
        entry = trimEntry(entry);
    return entries;
}

QList<QByteArray> textFileEntries(const QByteArray &text)
{
    return splitLines(text);
}

PracticeLoad loadWordList(const QString &path, const WordListSettings &settings,
                          const RandomDraws &random)
{
    if (!isExistingFile(path))
        return {};
    const MaterialFileRead read = readMaterialFile(path);
    if (read.status != MaterialFileRead::Status::Read)
        return failedRead(read);
    return randomEntryLoad(PracticeStart::Kind::Words,
                           wordListEntries(practiceBytesOfFile(read.bytes), settings, random));
}

PracticeLoad loadQsoFile(const QString &path)
{
    if (!isExistingFile(path))
        return {};
    const MaterialFileRead read = readMaterialFile(path);
    if (read.status != MaterialFileRead::Status::Read)
        return failedRead(read);
    return randomEntryLoad(PracticeStart::Kind::Qso, qsoEntries(practiceBytesOfFile(read.bytes)));
}

PracticeLoad loadCommonWords(const QString &path, bool wordsFlag, const WordListSettings &settings,
                             const RandomDraws &random)
{
    return wordsFlag ? loadWordList(path, settings, random) : loadQsoFile(path);
}

PracticeLoad loadTextFile(const QString &path)
{
    PracticeLoad load;
    load.start.kind = PracticeStart::Kind::TextFile;
    load.start.randomEntry = false;
    // There is no isExistingFile check first, unlike the other loaders, so that a missing file
    // reaches the branch with a message instead of a silent NoFile.
    const MaterialFileRead read = readMaterialFile(path);
    if (read.status == MaterialFileRead::Status::Missing) {
        // A text file was chosen or dropped, so the learner expects it to play: say why not.
        load.status = PracticeLoad::Status::Unreadable;
        load.message
            = QCoreApplication::translate("PracticeLoader",
                                          "The file \"%1\" could not be read: it does not exist.")
                  .arg(QDir::toNativeSeparators(path));
        return load;
    }
    if (read.status == MaterialFileRead::Status::Unreadable) {
        load.status = PracticeLoad::Status::Unreadable;
        load.message = read.message;
        return load;
    }
    // Set without looking at the entries, so an empty file is Ready here, where randomEntryLoad
    // would say Empty.
    load.status = PracticeLoad::Status::Ready;
    load.start.entries = textFileEntries(practiceBytesOfFile(read.bytes));
    return load;
}

PracticeLoad loadPractice(PracticeKindId kind, const QString &path,
                          const WordListSettings &settings, const RandomDraws &random)
{
    PracticeLoad load;
    switch (practiceKind(kind).material) {
    case MaterialSource::None:
        break;
    case MaterialSource::WordList:
        load = loadWordList(path, settings, random);
        break;
    case MaterialSource::QsoFile:
        load = loadQsoFile(path);
        break;
    case MaterialSource::TextFile:
        load = loadTextFile(path);
        break;
    }
    // Kinds may share a source; the session is of the kind asked for, and ends as it does.
    load.start.kind = kind;
    // The flag can be cleared here but never set: a kind that shares the QSO source without ending
    // after one entry loses it.
    if (load.start.qsoFlag)
        load.start.qsoFlag = practiceKind(kind).endsAfterOneEntry;
    return load;
}
