/*
 * Gathers the state of a finished session into one plain struct, leaving typedCopy and recognition
 * at their empty defaults.
 */
#include "grading/CheckCopyContext.h"

#include "grading/LessonAdvice.h"
#include "morse/CharacterList.h"
#include "session/CopyDisplay.h"
#include "signal/SpeedSelection.h"

CheckCopyContext makeCheckCopyContext(const CopyDisplay &display, const CharacterList &list,
                                      int lessonSize, const SpeedState &speed, int lengthMinutes,
                                      std::optional<int> playedSeconds)
{
    CheckCopyContext context;
    // While the display shows the notice its text is not what was sent, so sentText stays empty.
    if (display.text() != CopyDisplay::hideNotice())
        context.sentText = display.text().toLatin1();
    context.kind = display.sessionKind();
    context.lessonSize = lessonSize;
    context.maxLessonSize = list.maxLessonSize();
    context.nextCharacter = nextCharacterText(list, lessonSize);
    context.characterWpm = speed.charSpeed;
    // Spacing counts in thousandths: 20 wpm at 500 gives 10, rounded down.
    context.effectiveWpm = speed.charSpeed * speed.spacing / 1000;
    context.lengthMinutes = lengthMinutes;
    context.playedSeconds = playedSeconds;
    return context;
}
