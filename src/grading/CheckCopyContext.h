#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "grading/RecognitionTimes.h"
#include "session/SessionState.h"

class CharacterList;
class CopyDisplay;
struct SpeedState;

/// What the Check Copy dialog needs to know of the session that has just ended.
struct CheckCopyContext
{
    /// What was sent: the copy display's text as single bytes.
    QByteArray sentText;
    SessionKind kind = SessionKind::RandomGroups;
    /// The lesson size (CharacterCountSpinEdit) and its maximum.
    int lessonSize = 0;
    int maxLessonSize = 0;
    /// The character a passing copy would add (upper case); empty when the lesson is full.
    QString nextCharacter;
    /// Character speed and effective speed in wpm, and the chosen session length in minutes.
    int characterWpm = 0;
    int effectiveWpm = 0;
    int lengthMinutes = 0;
    /// Seconds the session actually ran (less than its length when stopped early); none
    /// when not known.
    std::optional<int> playedSeconds;
    /// The copy typed while listening; the dialog opens with it and grades it at once. None
    /// when the copy was not typed during the session.
    std::optional<QString> typedCopy;
    /// Recognition times measured while the copy was typed; stored with the grade.
    std::vector<RecognitionTally> recognition;
    /// The record entry an earlier grade of this same session made; a new grade replaces it,
    /// so one session stays one entry however often it is graded. 0: not recorded yet.
    qint64 recordedId = 0;
};

/// The context from the main window's state after a session: the copy display's text (none
/// while it shows the Hide notice), the lesson size and the master list for the next
/// character, the speeds, the session length in minutes and the seconds it ran. Main thread
/// only.
CheckCopyContext makeCheckCopyContext(const CopyDisplay &display, const CharacterList &list,
                                      int lessonSize, const SpeedState &speed, int lengthMinutes,
                                      std::optional<int> playedSeconds = std::nullopt);
