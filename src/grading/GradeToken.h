#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

/// One unit of a text as grading sees it: a byte 0..255 (letters folded to lower case), the
/// word gap, or a character that no single-byte text can hold (only a typed copy has those).
using GradeToken = int;

namespace GradeTokens {

/// A run of blanks, tabs, line breaks or other control bytes: one word gap.
inline constexpr GradeToken kGap = 256;
/// A typed character above U+00FF; it never matches anything that was sent.
inline constexpr GradeToken kForeign = 257;
/// Number of distinct tokens, for tables indexed by token.
inline constexpr int kCount = 258;
/// The longest text (in tokens) that is graded; a session of an hour at the highest speed
/// stays well below it. A copy of this length with one error in twenty aligns in about a
/// second; one that has nothing to do with what was sent takes several.
inline constexpr int kMaxLength = 200000;

/// The tokens of a single-byte (Latin-1) text: A..Z fold to a..z and the accented capitals
/// À..Þ to à..þ (other bytes of 128 and above stay as they are), every run of bytes 0..32 becomes
/// one word gap, gaps at either end are dropped, and the run-together marker "^" is dropped because
/// it is never heard. Any thread.
std::vector<GradeToken> fromBytes(const QByteArray &text);

/// The same for typed text: U+0000..U+00FF are taken as the byte of that value, anything
/// above as kForeign. Any thread.
std::vector<GradeToken> fromText(const QString &text);

/// How a list or a table names a token: the character itself (Latin-1), "word gap", or
/// "other" for kForeign. Any thread.
QString displayName(GradeToken token);

/// The same in the user's language, for the windows ("word gap" and "other" translated);
/// files and the command line keep displayName. Any thread.
QString shownName(GradeToken token);

/// The token as single-byte text for plain output: the byte itself, "word gap" or "other".
/// Any thread.
QByteArray displayBytes(GradeToken token);

} // namespace GradeTokens
