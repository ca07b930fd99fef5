#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "decoding/DecodedCharacter.h"
#include "decoding/KeyingAnalysis.h"
#include "grading/CopyGrade.h"
#include "grading/PracticeResult.h"

/// The three ways of sending practice.
enum class SendMode
{
    /// Send anything; it is decoded as it is sent.
    Free,
    /// Send the prompt shown; graded against it.
    Prompt,
    /// Key back the group the trainer played; graded against it.
    Echo,
};

/// The fixed name the progress record stores for a mode; never change one. Pure.
const char *sendRecordName(SendMode mode);

/// The text of decoded characters as the learner sees it: a blank before each word, "*" for
/// a code that is no character. Pure; any thread.
QString decodedText(const std::vector<DecodedCharacter> &characters);

/// How far a character's marks and the gaps between them were from ideal timing at the
/// decoder's dit length: the mean of |length / ideal - 1| over its marks (ideal 1 and 3 dits)
/// and inner gaps (ideal 1 dit), in percent. 0 for a character without marks. Pure.
double characterTimingError(const DecodedCharacter &character);

/// How one attempt went: the keying analysis of what was decoded and, against a prompt, the
/// grade of the decoded text with the alignment Check Copy uses.
struct SendingOutcome
{
    SendMode mode = SendMode::Free;
    QString prompt;
    QString sent;
    KeyingAnalysis analysis;
    /// The grade against the prompt; none in free sending.
    std::optional<GradeResult> grade;
    /// Each character sent (free sending) or asked (against a prompt), with its timing error.
    std::vector<PracticeItem> items;

    /// The row the progress record keeps: score the timing score, details the figures,
    /// items the characters. Pure.
    PracticeResult record(const QDateTime &at) const;
};

/// Grades an attempt: prompt empty for free sending. Pure; any thread.
SendingOutcome gradeSending(SendMode mode, const QString &prompt,
                            const std::vector<DecodedCharacter> &characters);
