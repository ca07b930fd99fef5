#pragma once

#include <QByteArray>
#include <QString>

/// The byte that stands for a character the single-byte practice text cannot hold (anything
/// above U+00FF). It is a control character no one types, so no character of the trainer,
/// built-in or user-defined, begins with it: it is skipped in words and parts words in texts.
inline constexpr char kUnheldCharacter = '\x81';

/// The text of a file's bytes: UTF-8, where every byte that is not part of a well-formed UTF-8
/// sequence is taken as the Latin-1 character of that value (so Latin-1 files, and files that
/// mix the two, read as their writer meant). A byte order mark at the start is dropped.
/// Pure; safe from any thread.
QString decodeText(const QByteArray &bytes);

/// The text as the single bytes the practice list holds: U+0000..U+00FF as the byte of that
/// value (Latin-1), anything above as kUnheldCharacter. Pure ASCII text comes back unchanged.
/// Pure; safe from any thread.
QByteArray toPracticeBytes(const QString &text);

/// A material file's bytes as practice bytes: decodeText, then toPracticeBytes.
/// Pure; safe from any thread.
QByteArray practiceBytesOfFile(const QByteArray &bytes);
