#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "audio/PlaybackRing.h"
#include "morse/CharacterList.h"
#include "recording/RecordingNames.h"
#include "session/CopyDisplay.h"
#include "session/EnginePhase.h"
#include "session/EngineProblem.h"
#include "session/LessonSelection.h"
#include "session/PracticeStart.h"
#include "session/SessionState.h"
#include "session/TextFeed.h"
#include "session/TypedCopy.h"
#include "signal/CharacterSynthesis.h"
#include "signal/FadingPhases.h"
#include "signal/ReceiverNoise.h"
#include "signal/SignalControls.h"
#include "signal/StandardTiming.h"
#include "signal/StationPhases.h"
#include "signal/SynthesisStyle.h"
#include "signal/SynthesisSwitches.h"
#include "util/RandomGenerator.h"

class AudioBackend;
class CharacterPlayer;
class Clock;
class LameLibrary;
class PeriodicTimer;
class Recorder;
class RigControl;
class SettingsStore;
class TCWSender;
class WaveOut;

/// The training session, with no widget in sight: Start with its countdown, the session
/// begin, the next-character request that the returned buffers drive, the end of a session,
/// Stop, Finish, the close guard, the 50 ms timer with the clock text, the rig-control lines
/// and the two interfering stations. It owns the master list, the lesson selection, the text
/// feed, the copy display, the playback ring and the recorder. It takes its state from the
/// stored settings when it is made (EngineSettings); the main window keeps controls() in step
/// with its controls and shows what the signals report.
/// Main thread only.
class SessionEngine : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        /// "Callback" as read at program start: the completion route of every voice.
        bool callbackMode = false;
        /// Encoder library for MP3 recordings; may be null (WAV only). Must outlive the engine.
        const LameLibrary *lame = nullptr;
    };

    /// Takes its state from the stored settings (EngineSettings), opens the playback voice on
    /// audio (which must outlive the engine) and reserves the four playback buffers. A voice that
    /// cannot be opened is reported through problemOccurred (NoSoundDevice, with the device's
    /// text). Main thread only.
    SessionEngine(SettingsStore &store, AudioBackend &audio, Options options,
                  QObject *parent = nullptr);
    ~SessionEngine() override;

    // What the engine reads; the window keeps these in step with its controls.

    /// The signal controls, read for every character built. Main thread only.
    SignalControls &controls() { return m_controls; }
    const SignalControls &controls() const { return m_controls; }
    /// The session length in minutes (the setup dialog's spinner), read at every check.
    void setSessionLengthMinutes(int minutes) { m_sessionMinutes = minutes; }
    int sessionLengthMinutes() const { return m_sessionMinutes; }
    /// Seconds the last ended session ran, from its begin to its end-of-session steps (less
    /// than its length when it was stopped early); 0 before any session has ended.
    /// Main thread only.
    int playedSeconds() const { return m_playedSeconds; }
    /// Every buffer of the current (or last) session that came back with a text, in the order
    /// they played, with the time its sound ended: kept only while a copy may be typed
    /// ("Type While Listening" on at the session's begin, in a session of random groups or of
    /// words) or a drill asked for them (keepSoundEndsOfNextSession), else empty. Emptied at
    /// session begin. Main thread only.
    const std::vector<SoundEnd> &soundEnds() const { return m_soundEnds; }
    /// Now on the sound clock, milliseconds: the clock of soundEnds(). Main thread only.
    std::int64_t soundClockMs() const;
    /// The sound clock itself, for timers that must run on it (virtual time in tests).
    /// Main thread only.
    Clock &soundClock() const;
    /// The learning order for the next buildCharacterList.
    void setUseMfj(bool useMfj) { m_useMfj = useMfj; }
    bool useMfj() const { return m_useMfj; }
    /// Replaces the rig-control port (none by default). Main thread only.
    void setRigControl(std::unique_ptr<RigControl> rig);
    /// Closes the sound device as the window closes: the device stops at once, so closing
    /// this and every other voice waits for no audio callback, and buffers still in flight
    /// never come back, so no session step runs after it. Main thread only.
    void closeSoundDevice();

    // Narrow commands: the window changes the engine through these.

    /// The signal controls the window shows, taken for every character from now on (speed
    /// and timing style are the engine's own: chooseCharacterSpeed, applySetup). Main thread
    /// only.
    void setSignalControls(const SignalControls &controls);
    /// What the setup dialog leaves for the engine.
    struct Setup
    {
        bool useMfj = false;
        bool favourRecent = false;
        bool favourWeak = false;
        int sessionMinutes = 5;
        SynthesisStyle style;
    };
    /// Takes the setup dialog's choices (the timing from the next character) and rebuilds
    /// the master list in the order chosen. Main thread only.
    void applySetup(const Setup &setup);
    /// The lesson size as the window's spinner shows it, without rewriting the masks (the
    /// window's loading, a rebuilt master list). Main thread only.
    void setLessonSize(int lessonSize);
    /// The lesson size: how many characters of the master list the lesson holds. Main thread
    /// only.
    int lessonSize() const { return m_lesson->lessonSize(); }
    /// The largest lesson size: the master list's size - 1. Main thread only.
    int maxLessonSize() const { return m_characters.maxLessonSize(); }
    /// The active lesson set as last built, and the character weights it was built with
    /// (empty without "Favour Weak Characters"). Main thread only.
    const ActiveLessonSet &activeLessonSet() const { return m_lesson->activeLessonSet(); }
    const std::vector<int> &characterWeights() const { return m_lesson->characterWeights(); }
    /// The lesson holds every character of the master list. Main thread only.
    bool lessonHoldsEveryCharacter() const;
    /// Where the lesson's character weights come from (LessonSelection::setWeightSource), and
    /// who hears that an active lesson set was built. Main thread only.
    void setLessonWeightSource(std::function<std::vector<int>(const ActiveLessonSet &)> source);
    void setLessonBuiltListener(std::function<void()> listener);
    /// Seeds the generator of every draw (none: from the time), for a repeatable session.
    /// Main thread only.
    void seedRandom(std::optional<std::uint32_t> seed);
    /// One uniform number 0..n-1 from the generator every draw of a session comes from, for
    /// material drawn before a session begins (the word list's cut), so that a seeded session
    /// repeats with it. Main thread only.
    std::int32_t drawBelow(std::int32_t n);
    /// The same generator, lent to code that draws several (a drill's material). Main thread
    /// only; the engine must outlive what it is given to.
    RandomDraws draws() { return RandomDraws(m_random); }
    /// The speed and pitch dither values back to none, as at the window's creation. Main
    /// thread only.
    void resetDither();
    /// The copy display's Save To File; false with the reason in *error. Main thread only.
    bool saveCopy(const QString &path, QString *error);
    /// Single Words Only switched; returns the new state. Main thread only.
    bool toggleSingleWordsOnly();
    /// Clears the copy display. Main thread only.
    void clearCopy();
    /// The display-delay item (0..n) the copy display waits by. Main thread only.
    void setDisplayDelay(int item);
    /// Single Words Only is on in the copy display. Main thread only.
    bool singleWordsOnly() const { return m_copy.singleWordsOnly(); }
    /// The character speed, Spacing and the speed choices as the signal controls hold them.
    /// Main thread only.
    const SpeedState &speed() const { return m_controls.speed; }
    /// Speed dither is offered and its box ticked. Main thread only.
    bool speedDitherOn() const { return m_controls.speedDitherOn(); }
    /// The copy display's text as the window shows it. Main thread only.
    const QString &copyText() const { return m_copy.text(); }
    /// The recorder offers MP3 (the encoder library is there). Main thread only.
    bool mp3Offered() const;
    /// Arms the recording of the next session (see Recorder::arm). Main thread only.
    RecordingNames armRecording(const QString &chosenName, RecordingType type, int mp3BitRateIndex);
    /// A recording is armed or under way. Main thread only.
    bool recordingArmed() const;
    /// The current session's kind takes a copy typed while listening: random groups, or words.
    /// Main thread only.
    bool takesTypedCopy() const;
    /// Whether the session begun last takes a copy typed while listening ("Type While
    /// Listening" on, a kind that takes one); set before sessionBegun. Main thread only.
    bool typedCopyThisSession() const { return m_typedCopyThisSession; }
    /// The next session to begin keeps its sound ends (soundEnds()) whatever its kind and the
    /// settings, without a copy box: a drill that judges its own copy on the sound clock asks
    /// for it just before it starts the session. Main thread only.
    void keepSoundEndsOfNextSession() { m_soundEndsAsked = true; }

    // The parts the engine owns; the const forms are for those that only read them.

    CharacterList &characterList() { return m_characters; }
    const CharacterList &characterList() const { return m_characters; }
    LessonSelection &lesson() { return *m_lesson; }
    TextFeed &textFeed() { return *m_feed; }
    const TextFeed &textFeed() const { return *m_feed; }
    CopyDisplay &copyDisplay() { return m_copy; }
    const CopyDisplay &copyDisplay() const { return m_copy; }
    /// The keying switches the synthesis is handed with every character. Main thread only.
    SynthesisSwitches &synthesisSwitches() { return m_switches; }
    const SynthesisSwitches &synthesisSwitches() const { return m_switches; }
    Recorder &recorder() { return *m_recorder; }
    FadingPhases &fadingPhases() { return m_phases; }
    const FadingPhases &fadingPhases() const { return m_phases; }
    /// Where the practice signal stands in standard timing: whole frames and the fraction of
    /// the next one since the session began.
    const KeyingTimeline &timeline() const { return m_timeline; }
    /// The four playback buffers, to look at (tests, diagnostics).
    const PlaybackRing &playbackRing() const { return *m_ring; }
    /// The two interfering stations (QRM).
    TCWSender &sender(int index);

    // Start-up, as the main window's creation and first show run them.

    /// First show of the window: the window counts as shown (the lesson may now change),
    /// the idle flag goes on, the master list and the active lesson set are built.
    void firstShow();
    /// Rebuilds the master list in the order of useMfj() and then the active lesson set
    /// (after the setup dialog has closed, and at the first show).
    void rebuildCharacters();

    // Commands.

    /// Start: random groups after the "Pause" countdown (or at once when it is 0 or less).
    /// Main thread only.
    void start();
    /// Starts a session of any kind: random groups as start() does; words, QSOs and text
    /// files with the controls of a session, timer on, copy display cleared, the feed reset
    /// and every lesson character enabled. False when no session began (nor a countdown).
    /// Main thread only.
    bool startPractice(const PracticeStart &start);
    /// Stop: winds a running session down, or restores the idle controls at once.
    void stop();
    /// Finish: idle controls and timer off, then asks the window to close (closeRequested).
    void finish();
    /// Close guard: true when the window may close; otherwise stops the session.
    bool mayClose();
    /// Begins a session that is ready to run; false when the active lesson set holds no
    /// character. Main thread only.
    bool beginSession();
    /// The external start command: acted on only while Start is enabled.
    void remoteStart();
    /// The external stop command: always acted on.
    void remoteStop();

    /// Enables every lesson character: the masks become positions 1..N, written at once, and
    /// the lesson changes (lessonChanged). Practice material does this before loading.
    void enableEveryLessonCharacter();
    /// The lesson-size spinner changed (attached after loading): masks rewritten, lesson
    /// changed.
    void changeLessonSize(int lessonSize);
    /// QRMCheckBox clicked: starts the stations during a session, or closes them.
    void setQrm(bool checked);
    /// A character-speed item (0..13) chosen: the speed changes, the effective speed goes back
    /// to full and the lesson is refreshed when the choice asks for it. Returns the new speed
    /// state for the window to show. Main thread only.
    SpeedState chooseCharacterSpeed(int index);
    /// An effective-speed item (0..7) chosen, as above. Main thread only.
    SpeedState chooseEffectiveSpeed(int index);
    /// The weighting box ticked or not: the synthesis takes it at once when an active lesson
    /// set exists, otherwise at the next session begin. Main thread only.
    void setWeighting(bool checked);

    // State the window shows.

    /// No session under way; the window may close.
    bool idle() const { return m_idle; }
    /// Where the engine stands; phaseChanged reports every change. Main thread only.
    EnginePhase phase() const { return m_phase; }
    /// Start is enabled: no session and no countdown under way (the Idle phase).
    bool startEnabled() const { return m_phase == EnginePhase::Idle; }
    SessionState state() const { return m_state; }
    bool randomGroupMode() const { return m_randomGroupMode; }
    int countdown() const { return m_countdown; }
    /// Next-character requests of the session: -2 at its begin (the two priming requests),
    /// then the buffers come back, characters and word gaps alike. Main thread only.
    int sentCounter() const { return m_sentCounter; }
    /// Characters of the session played so far, as the status bar and Check Copy count them:
    /// word gaps are none. Main thread only.
    int charactersSent() const { return m_charactersSent; }
    /// The next of the four playback headers (0..3), carried over between sessions.
    int nextHeader() const;
    /// Playback buffers written to the device and not yet back.
    int buffersInFlight() const;
    /// A session has been started while buffers of the last one were still in flight: it
    /// begins as soon as they have come back.
    bool beginDeferred() const { return m_deferredBegin; }

    /// Plays master positions (0 a word gap) once, outside a session, at the current
    /// character speed and pitch (CharacterPlayer). Refused (false) while a session or its
    /// countdown is under way; Start and Stop end the playing. Main thread only.
    bool playCharacters(const std::vector<int> &positions);
    /// Stops what playCharacters plays. Main thread only.
    void stopPlayingCharacters();
    /// playCharacters is playing.
    bool playingCharacters() const;
    /// The player behind playCharacters (tests).
    const CharacterPlayer &characterPlayer() const { return *m_player; }
    /// The last session ended by itself (its length reached, the end of its text), not by
    /// a command. Main thread only.
    bool endedByItself() const { return m_endedByItself; }

    /// A group or word just sent, as what follows it is asked for: the display texts of its
    /// characters (Latin-1), whether it is a group of random characters (to be spelt) or a
    /// word, and the peak of the practice signal's marks at its signal level.
    struct SentWord
    {
        QByteArray text;
        bool group = false;
        int peak = 0;
    };
    /// Writes what follows a sent word into block (at most capacity bytes of PCM frames,
    /// 4-byte aligned) and returns the bytes written.
    using AfterWord
        = std::function<std::uint32_t(const SentWord &word, char *block, std::uint32_t capacity)>;
    /// What plays after each group or word: it goes into the buffer of the word gap that
    /// follows the word, right after the gap, so that it is timed like a character; after the
    /// session's last word it plays before the session ends. The copy text is not touched.
    /// Empty (the default): nothing. Main thread only; set it before the session begins.
    void setAfterEachWord(AfterWord after) { m_afterWord = std::move(after); }

    /// Renders the entry at position of the active lesson set into the next playback buffer
    /// with the current signal conditions, hands it to the recorder and queues it; a position
    /// outside the set renders and queues nothing. Called by the next-character request.
    /// Main thread only.
    void renderAndQueue(int position);

signals:
    /// The clock label: the countdown ("%d") or the elapsed time ("%02d:%02d").
    void clockTextChanged(const QString &text);
    /// The status bar: "  %d characters sent" (word gaps not counted), or empty before the
    /// first character has played.
    void statusTextChanged(const QString &text);
    /// The phase changed: the window enables its commands as enabledCommands says.
    void phaseChanged(EnginePhase phase);
    /// The input focus should move to the copy display.
    void focusCopyDisplay();
    /// A problem the window shows (as problemMessage words it; the command line prints it).
    void problemOccurred(const EngineProblem &problem);
    /// Finish asks the window to close; the window calls mayClose through its close.
    void closeRequested();
    /// A session has begun (after a countdown, too).
    void sessionBegun();
    /// The end-of-session steps have run: copy revealed, recorders finished, lines dropped.
    void sessionEnded();
    /// The lesson holds every character (show the practice-material commands) or not.
    void practiceCommandsVisible(bool visible);
    /// The lesson changed with this size: the setup dialog updates its character boxes.
    void lessonSizeChanged(int lessonSize);
    /// The master list was rebuilt: the lesson-size maximum is its size - 1.
    void characterListBuilt(int maxLessonSize);
    /// playCharacters began (true) or its playing ended or was stopped (false).
    void playingCharactersChanged(bool playing);
    /// The copy display's whole text was replaced (emptied, the Hide notice).
    void copyTextReset(const QString &text);
    /// text was added at the end of the copy display's text.
    void copyTextAppended(const QString &text);
    /// The tray icon's hint (the copy display's last characters) changed.
    void trayHintChanged(const QString &hint);

private:
    bool startRandomGroups();
    bool startRandomEntrySession(const PracticeKind &kind, QList<QByteArray> entries,
                                 bool wordsFlag, bool qsoFlag);
    bool startTextFileSession(const PracticeKind &kind, QList<QByteArray> lines);
    // Every lesson character enabled when the kind plays with the whole lesson.
    void enableWholeLessonFor(const PracticeKind &kind);
    void onBufferReturned(const std::optional<PlaybackRing::ReturnedBuffer> &returned);
    void onTick();
    void windDownOrRestore();
    void beginNow();
    void endOfSession(const std::optional<QByteArray> &returnedText);
    // With something after each word: holds the end of the session back until what follows
    // the last word has played, keeping the text the end goes with.
    bool holdEndForLastWord(const std::optional<QByteArray> &returnedText);
    std::uint32_t writeAfterWord(char *block, std::uint32_t capacity);
    std::uint32_t addNoiseUnder(char *block, std::uint32_t bytes, std::uint32_t capacity);
    void windDownUnfinishedSession();
    void restoreIdleControls();
    void showSessionControls();
    // The one transition: the phase becomes phase, reported when it changed.
    void setPhase(EnginePhase phase);
    // Outside the Idle phase, the phase of the session as it now stands.
    void followSessionPhase();
    EnginePhase sessionPhase() const;
    bool newStartPending() const;
    int elapsedSeconds() const;
    void reportProblem(const EngineProblem &problem);
    void setUpQrm();
    void closeQrm();
    std::uint32_t renderCharacter(const MorseCharacter &record, int masterPosition, bool joined,
                                  char *block, std::uint32_t capacity);
    void senderMorseSent(TCWSender *sender);
    QString randomQrmText();

    // Implementation detail of the engine; see SessionEngine.cpp.
    SettingsStore &m_store;
    AudioBackend &m_audio;
    Options m_options;
    SignalControls m_controls;
    // Every random number of the program's sessions comes from here, in one order, so that a
    // seeded session repeats exactly; and the keying switches as last handed over.
    RandomGenerator m_random;
    SynthesisSwitches m_switches;
    FadingPhases m_phases;
    // The steady tone and buzz of both interfering stations, one pair for the two.
    StationPhases m_stationPhases;
    // Standard timing: the exact position of the practice signal and its noise.
    KeyingTimeline m_timeline;
    ReceiverNoise m_noise;
    // The sound of the practice signal's characters, made for the style it was made with.
    std::unique_ptr<CharacterSynthesis> m_synthesis;
    SynthesisStyle m_synthesisStyle;
    CharacterList m_characters;
    CopyDisplay m_copy;
    std::unique_ptr<LessonSelection> m_lesson;
    std::unique_ptr<TextFeed> m_feed;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<RigControl> m_rig;
    std::unique_ptr<PlaybackRing> m_ring;
    std::array<std::unique_ptr<TCWSender>, 2> m_senders;
    std::unique_ptr<PeriodicTimer> m_timer;
    std::unique_ptr<CharacterPlayer> m_player;
    std::vector<SoundEnd> m_soundEnds;
    AfterWord m_afterWord;
    // The display texts queued since the last word gap, kept only with m_afterWord.
    QByteArray m_wordSent;
    // The end of a session waiting for what follows its last word, with the text it takes.
    std::optional<std::optional<QByteArray>> m_heldEnd;
    bool m_keepSoundEnds = false;
    bool m_typedCopyThisSession = false;
    bool m_soundEndsAsked = false;
    int m_sessionMinutes = 5;
    bool m_useMfj = false;
    bool m_idle = false;
    EnginePhase m_phase = EnginePhase::Idle;
    bool m_randomGroupMode = true;
    SessionState m_state = SessionState::Running;
    int m_countdown = 0;
    int m_tickCounter = 0;
    std::int64_t m_startMs = 0;
    int m_startMsIntoSecond = 0;
    int m_playedSeconds = 0;
    int m_sentCounter = -2;
    int m_charactersSent = 0;
    int m_effectiveMode = 0;
    bool m_deferredBegin = false;
    // False from a session's begin until its end-of-session steps have run.
    bool m_endStepsRan = true;
    // A command (Stop, the close guard, Setup) has wound the current session down.
    bool m_stopCommanded = false;
    bool m_endedByItself = false;
    bool m_constructed = false;
};
