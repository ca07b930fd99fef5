#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "grading/CopyAlignment.h"
#include "grading/GradeToken.h"

/// How one character (or the word gap) fared in a graded copy.
struct CharacterTally
{
    GradeToken token = 0;
    int sent = 0; ///< times it was sent
    int missed = 0; ///< sent but not copied
    int wrong = 0; ///< sent but copied as something else
    int extra = 0; ///< copied where nothing of it was sent

    /// Times it was sent and not copied right.
    int errors() const { return missed + wrong; }
    bool operator==(const CharacterTally &) const = default;
};

/// The counts of a graded copy, and the score that follows from them.
///
/// The score is the share of the sent characters that was copied, less one for every extra
/// character:
///     score = max(0, correct - extra) / sent        (shown as percent)
/// where sent counts the sent characters and correct those of them the copy holds at their
/// place. Word gaps (runs of blanks or line breaks) only separate the characters: they are
/// not counted, and a missed or an extra gap is no error. As sent = correct + wrong + missed,
/// this is 1 less the edit distance of the characters over their number, so it does not
/// depend on which of several equally cheap alignments was chosen. Extra characters lower it,
/// so a copy padded with guesses never scores higher than an honest one; it never falls below
/// 0. An empty sent text scores 0: there was nothing to copy, and it never earns a new
/// character. Upper and lower case count as the same character.
///
/// Records graded before word gaps were left out hold counts with every gap as a character;
/// they are kept as they were graded.
struct GradeCounts
{
    int sent = 0;
    int copied = 0;
    int correct = 0;
    int wrong = 0;
    int missed = 0;
    int extra = 0;

    /// The score in thousandths, 0..1000, truncated (so 899.9 per mille gives 899).
    int scorePermille() const;
    /// True from 90 percent on: the copy is good enough for the next character.
    bool passes() const { return scorePermille() >= 900; }
    bool operator==(const GradeCounts &) const = default;
};

/// A graded copy: the alignment, its counts and the tally of every character that occurs.
struct GradeResult
{
    std::vector<AlignmentStep> steps;
    GradeCounts counts;
    /// One entry per token that was sent or copied as extra, ordered by token; the word gap
    /// has one too, though it never counts towards the score.
    std::vector<CharacterTally> tallies;

    /// The tally of token, or one of zeros.
    CharacterTally tally(GradeToken token) const;
};

/// Grades token sequences (see GradeCounts for the score). Any thread.
GradeResult gradeTokens(const std::vector<GradeToken> &sent, const std::vector<GradeToken> &copy);
/// Grades single-byte texts (a file, the copy display's text). Any thread.
GradeResult gradeCopy(const QByteArray &sent, const QByteArray &copy);
/// Grades a typed copy against single-byte sent text. Any thread.
GradeResult gradeTypedCopy(const QByteArray &sent, const QString &copy);

/// The characters (word gaps left out) sent and not copied right, most errors first (ties:
/// the higher share of errors, then the order of the tokens); at most limit of them.
/// Any thread.
std::vector<CharacterTally> mostMissed(const GradeResult &result, int limit);

/// "93.5%": the score in percent with one decimal, truncated. Any thread.
QString scoreText(int scorePermille);
