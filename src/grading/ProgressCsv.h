#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "grading/GradedSession.h"

/// The progress record as CSV (comma-separated, UTF-8, one header line, CR LF line ends),
/// one line per session, oldest first. Columns: graded_at (local time, ISO 8601),
/// session_kind, lesson_size, character_wpm, effective_wpm, length_minutes (the chosen
/// length), played_seconds (how long it actually ran; empty for sessions recorded before
/// that was kept), sent, copied,
/// correct, wrong, missed, extra, score_percent (one decimal), character_errors: the
/// characters sent or copied as extra, each as "c sent/missed/wrong/extra" ("gap" for the word
/// gap, "other" for characters beyond Latin-1), separated by "; ". Fields holding a comma, a
/// quote or a line break are quoted. Any thread.
QByteArray progressCsv(const std::vector<GradedSession> &sessions);

/// Writes progressCsv(sessions) to path; the file is replaced only once it is fully
/// written. Returns false with the reason in errorMessage. Main thread only.
bool exportProgressCsv(const std::vector<GradedSession> &sessions, const QString &path,
                       QString *errorMessage = nullptr);
