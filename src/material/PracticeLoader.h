#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "material/PracticeLoad.h"
#include "material/WordListFilter.h"
#include "util/RandomGenerator.h"

/// The practice list of a QSO file's text: one entry per line in file order, duplicates
/// kept, every entry trimmed; lines that are empty after trimming stay as empty entries.
/// Pure; safe from any thread.
QList<QByteArray> qsoEntries(const QByteArray &text);

/// The practice list of a text file's text: every line exactly as read, empty lines kept.
/// Pure; safe from any thread.
QList<QByteArray> textFileEntries(const QByteArray &text);

// The loaders read a file as UTF-8, taking bytes that are not UTF-8 as Latin-1, and hand the
// entries on as single bytes (see practiceBytesOfFile).

/// Loads a word list for a word session (words flag on, QSO flag off, random entries).
/// NoFile when no file is at path (a folder is no file), Empty when every line was filtered
/// out.
/// Main thread only (reads the file; the size cut draws from random).
PracticeLoad loadWordList(const QString &path, const WordListSettings &settings,
                          const RandomDraws &random);

/// Loads a QSO file for a QSO session (QSO flag on, words flag off, random entries).
/// NoFile when no file is at path (a folder is no file), Empty when the file has no lines.
/// Main thread only (reads the file).
PracticeLoad loadQsoFile(const QString &path);

/// The shared word/QSO loader: the word form when wordsFlag is set, else the QSO form.
/// Main thread only (the word form's size cut draws from random).
PracticeLoad loadCommonWords(const QString &path, bool wordsFlag, const WordListSettings &settings,
                             const RandomDraws &random);

/// Loads the material of a kind from path, as its table entry says (a kind without material
/// loads nothing: NoFile). Main thread only (reads the file; a word list draws from random).
PracticeLoad loadPractice(PracticeKindId kind, const QString &path,
                          const WordListSettings &settings, const RandomDraws &random);

/// Loads a chosen or dropped text file for a sequential session (flags left unchanged).
/// A file with no lines is Ready with an empty list (the session then ends at its first
/// request); a missing or unreadable file is Unreadable with a message for the window.
/// Main thread only (reads the file).
PracticeLoad loadTextFile(const QString &path);
