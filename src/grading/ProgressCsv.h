#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "grading/GradedSession.h"
#include "grading/PracticeResult.h"

/// The progress record as CSV (comma-separated, UTF-8, one header line, CR LF line ends),
/// one line per session, oldest first. Columns: graded_at (local time, ISO 8601; empty when
/// the record's time cannot be read), session_kind, lesson_size, character_wpm,
/// effective_wpm, length_minutes (the chosen length), played_seconds (how long it actually
/// ran; empty for sessions recorded before that was kept), sent, copied, correct, wrong,
/// missed, extra, score_percent (one decimal), then three lists whose header names what
/// their entries hold, each entry separated by "; " ("gap" for the word gap, "other" for
/// characters beyond Latin-1):
///   character_errors (character sent/missed/wrong/extra): "k 4/0/1/0" for every character
///     sent or copied as extra;
///   confusions (sent>copied times): "m>k 2", a sent character copied as another;
///   recognition_times (character timed/mean_ms): "k 3/450", characters copied right while
///     listening and their mean recognition time in milliseconds (empty for a copy on paper).
/// When the record holds results of sending practice or drills, each is a line too, among the
/// sessions by its time: its time, its kind's record name as session_kind and its speed as
/// character_wpm, the session columns empty, then three columns only such lines fill:
///   practice_score, the kind's headline figure;
///   practice_details, its further figures as one JSON object;
///   practice_items (expected>answered ms right): "K>K 312 1; DL1ABC>DL1ABD - 0".
/// Without such results the export is as before, without those columns.
/// The columns of earlier exports keep their places; the new ones follow them. Fields holding
/// a comma, a quote or a line break are quoted. Any thread.
QByteArray progressCsv(const std::vector<GradedSession> &sessions,
                       const std::vector<PracticeResult> &practice = {});

/// Writes progressCsv(sessions, practice) to path; the file is replaced only once it is fully
/// written. Returns false with the reason in errorMessage. Main thread only.
bool exportProgressCsv(const std::vector<GradedSession> &sessions, const QString &path,
                       QString *errorMessage = nullptr,
                       const std::vector<PracticeResult> &practice = {});
