#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QJsonObject>
#include <QString>

/// One answer or item of a practice that is not a graded copy: a character recognised, a
/// callsign typed, a character sent.
struct PracticeItem
{
    /// What was asked (a character, a callsign).
    QString expected;
    /// What the learner gave (typed, or decoded from the sending).
    QString answered;
    /// How long it took, ms, where the practice measures it.
    std::optional<int> ms;
    bool right = false;
    /// A figure of the kind's own (points of a call, a character's timing error).
    double value = 0.0;

    bool operator==(const PracticeItem &) const = default;
};

/// The result of a sending practice or a drill, as the progress record keeps it.
struct PracticeResult
{
    /// The row id once stored; 0 before.
    qint64 id = 0;
    QDateTime recordedAt;
    /// The practice kind's fixed record name ("send free", "recognition drill", ...); never
    /// change one once stored.
    QString kind;
    /// The speed it ran at, wpm (for a run of changing speed, its top speed).
    int wpm = 0;
    /// The kind's headline figure (a timing score, points, seconds of solid copy).
    double score = 0.0;
    /// The kind's further figures, by name.
    QJsonObject details;
    std::vector<PracticeItem> items;

    bool operator==(const PracticeResult &) const = default;
};
