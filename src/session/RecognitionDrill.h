#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "morse/MorseCharacter.h"
#include "util/RandomGenerator.h"

class CuePlayer;

/// The answer time a character may take in the recognition drill at an effective speed:
/// 12000 / wpm milliseconds, the time one character of text takes on average at that speed (a
/// word of 50 units of 1200 / wpm ms holds five characters), so a learner within it keeps up
/// with copy at that speed. wpm below 1 counts as 1. Pure; any thread.
constexpr int recognitionLimitMs(int effectiveWpm)
{
    return 12000 / (effectiveWpm < 1 ? 1 : effectiveWpm);
}

/// A character the drill may ask, with its share of the draws (any positive number; 0 or less
/// never drawn).
struct DrillCharacter
{
    MorseCharacter record;
    int weight = 1;
};

/// One answer of the drill.
struct DrillAnswer
{
    /// The character asked, as shown (its display text), and what was typed.
    QString expected;
    QString answered;
    /// The code of the character asked, as sent ("-.-").
    QString code;
    /// From the end of the character's sound to the key press on the sound clock, less the
    /// key-press time; 0 when it came sooner.
    int ms = 0;
    /// The limit it was held to, ms.
    int limitMs = 0;
    bool right = false;

    /// Right and within the limit: the drill moves on; otherwise it asks the character again.
    bool inTime() const { return right && ms <= limitMs; }
};

/// The instant recognition drill: one character at a time, drawn in proportion to its
/// weight, played clean at the given speed and pitch on its own voice. The learner types it
/// the moment it is recognised; the time runs from the end of its sound (its last mark; the
/// gap after it is not played) to the key press, less the learner's own key-press time. A key
/// pressed while the character still sounds counts once the sound has ended, as 0 ms. A wrong
/// answer or one over the limit asks the same character again; a right one in time draws the
/// next; either follows at once. Runs until stopped. Main thread only.
class RecognitionDrill : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        std::vector<DrillCharacter> characters;
        int wpm = 20;
        int pitch = 600;
        int limitMs = recognitionLimitMs(20);
        /// The learner's key-press time, subtracted from every answer, ms.
        int keyPressMs = 0;
    };

    /// player and random must outlive the drill. Main thread only.
    RecognitionDrill(CuePlayer &player, RandomDraws random, QObject *parent = nullptr);
    ~RecognitionDrill() override;

    /// Starts with the first character; false (and not running) when no character can be
    /// drawn or the sound could not be played. Main thread only.
    bool start(Options options);
    /// The learner typed text (one key's text; blanks and empty text are ignored). Main thread
    /// only.
    void answer(const QString &typed);
    /// Ends the drill; nothing more is asked. Main thread only.
    void stop();
    bool running() const { return m_running; }
    /// Every answer given since start, in order.
    const std::vector<DrillAnswer> &answers() const { return m_answers; }
    const Options &options() const { return m_options; }
    /// Index in options().characters of the character asked now; none when not running.
    std::optional<int> current() const;
    /// When the current character's sound ended, ms of the sound clock; none while it sounds.
    std::optional<std::int64_t> soundEndMs() const { return m_endMs; }

signals:
    /// A character is being played (index in options().characters); repeated: asked again.
    void asking(int index, bool repeated);
    /// An answer was judged (the last of answers()).
    void answered(const DrillAnswer &answer);
    /// The sound could not be played: the drill has stopped.
    void soundFailed();

private:
    int draw();
    bool ask(int index, bool repeated);
    void blockEnded(int index, std::int64_t endMs);
    void judge(const QString &typed, std::int64_t pressMs);

    CuePlayer &m_player;
    RandomDraws m_random;
    Options m_options;
    std::vector<DrillAnswer> m_answers;
    int m_current = -1;
    // The end of the current character's sound; none while it sounds.
    std::optional<std::int64_t> m_endMs;
    // A key typed while the character still sounded, judged when it has ended.
    std::optional<QString> m_early;
    bool m_running = false;
};
