/*
 * Keeps the lesson strip, the status notices and the record action in step with the session
 * engine, and sends choices on the strip back to the engine as requests to play. The refresh
 * methods copy no lesson state: they read the engine and the settings anew, so they can be
 * repeated at any time. Only the recording's name and whether weight notes were shown are
 * remembered between calls.
 */
#include "app/LearningLoop.h"

#include <algorithm>

#include <QAction>

#include "app/LessonStrip.h"
#include "app/StatusNotices.h"
#include "grading/LessonWeights.h"
#include "recording/Recorder.h"
#include "recording/RecordingNames.h"
#include "session/CharacterIntroduction.h"
#include "session/LessonMasks.h"
#include "session/SessionEngine.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

LearningLoop::LearningLoop(SessionEngine &engine, SettingsStore &store, LessonStrip &strip,
                           StatusNotices &notices, QAction &recordAction, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_store(store)
    , m_strip(strip)
    , m_notices(notices)
    , m_recordAction(recordAction)
{
    // setChecked() in refreshRecording() has no effect on an action that is not checkable.
    m_recordAction.setCheckable(true);
    connect(&engine, &SessionEngine::characterListBuilt, this, &LearningLoop::refreshStrip);
    connect(&engine, &SessionEngine::lessonSizeChanged, this, &LearningLoop::refreshStrip);
    connect(&engine, &SessionEngine::sessionBegun, this, [this] {
        m_notices.showSessionEnded(false);
        refreshRecording();
    });
    connect(&engine, &SessionEngine::sessionEnded, this, &LearningLoop::sessionEnded);
    // A plain callback, not a Qt connection: it does not go away with this object, so the
    // destructor has to clear it.
    engine.setLessonBuiltListener([this] { refreshWeightNotes(); });
    // A write failure ends a recording during its session.
    connect(&engine, &SessionEngine::statusTextChanged, this, &LearningLoop::refreshRecording);
    connect(&strip, &LessonStrip::characterChosen, this,
            [this](int position) { m_engine.playCharacters({position}); });
    connect(&strip, &LessonStrip::introductionRequested, this, &LearningLoop::introduceNewest);
}

LearningLoop::~LearningLoop()
{
    m_engine.setLessonBuiltListener({});
}

void LearningLoop::refreshStrip()
{
    m_strip.setEntries(lessonStripEntries(m_engine.characterList(), m_engine.lessonSize(),
                                          LessonMasks::read(m_store)));
}

void LearningLoop::refreshWeightNotes()
{
    // The weights in use come with each build of the active set; without "Favour Weak
    // Characters" there are none and every note is empty.
    const ActiveLessonSet &set = m_engine.activeLessonSet();
    const std::vector<int> &weights = m_engine.characterWeights();
    // Notes given by others stay while no weights were ever shown.
    if (weights.empty() && !m_weightNotesShown)
        return;
    // Remembered so that the first build without weights after one with them still passes the
    // check above and clears the notes; later ones return early.
    m_weightNotesShown = !weights.empty();
    QHash<QString, QString> notes;
    // Entry 0 gets no note, and i indexes the set and the weights alike: a set of size 3 gives
    // notes for 1 and 2.
    for (int i = 1; i < set.size(); ++i) {
        const std::string &display = set.at(i).display;
        // The key has to equal the entry's display text, by which the strip looks up its notes.
        notes.insert(QString::fromLatin1(display.data(), static_cast<qsizetype>(display.size())),
                     LessonWeights::describeCharacter(weights, i));
    }
    m_strip.setCharacterNotes(std::move(notes));
}

void LearningLoop::characterAdded()
{
    if (m_store.read(Setting::IntroduceNewCharacters) != 0)
        introduceNewest();
}

bool LearningLoop::introduceNewest()
{
    // Limited to the largest lesson: a size of 45 with a maximum of 40 introduces 40.
    const int newest = std::min(m_engine.lessonSize(), m_engine.maxLessonSize());
    if (newest < 1)
        return false;
    // The code is shown even when the engine then refuses to play; the result speaks of the
    // playing alone.
    m_strip.showCode(newest);
    return m_engine.playCharacters(CharacterIntroduction::sequence(newest));
}

void LearningLoop::recordingArmed(const QString &audioFile)
{
    // A refused name leaves an earlier recording armed under its own name.
    if (!audioFile.isEmpty())
        m_recordingName = RecordingNaming::fileNamePart(audioFile);
    refreshRecording();
}

void LearningLoop::refreshRecording()
{
    const bool armed = m_engine.recordingArmed();
    m_recordAction.setChecked(armed);
    // The name is kept while nothing is armed, but an empty one is passed.
    m_notices.showRecording(armed ? m_recordingName : QString());
}

void LearningLoop::copyChecked()
{
    m_notices.showSessionEnded(false);
}

void LearningLoop::sessionEnded()
{
    m_notices.showSessionEnded(m_engine.endedByItself());
    refreshRecording();
}
