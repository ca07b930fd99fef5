/*
 * Opens each drill in its own window, held by a QPointer that turns null once the window is
 * destroyed. An open call builds the window if there is none, and place() then shows it or brings
 * it forward.
 */
#include "app/DrillCommands.h"

#include <utility>

#include "app/CallsignLadderWindow.h"
#include "app/ProficiencyTestWindow.h"

DrillCommands::DrillCommands(SessionEngine &engine, AudioBackend &audio, SettingsStore &store,
                             const MaterialLocator &locator,
                             std::function<ProgressRecord &()> record, QWidget &window)
    : m_engine(engine)
    , m_audio(audio)
    , m_store(store)
    , m_locator(locator)
    , m_record(std::move(record))
    , m_window(window)
{ }

DrillCommands::~DrillCommands()
{
    // Deleting null does nothing, so a drill that is closed needs no check here.
    delete m_ladder.data();
    delete m_test.data();
}

void DrillCommands::openCallsignLadder()
{
    if (!m_ladder)
        m_ladder = new CallsignLadderWindow(m_engine, m_audio, m_store, m_record(), &m_window);
    place(m_ladder);
}

void DrillCommands::openProficiencyTest()
{
    if (!m_test)
        m_test = new ProficiencyTestWindow(m_engine, m_store, m_locator, m_record(), &m_window);
    place(m_test);
}

CallsignLadderWindow *DrillCommands::callsignLadder() const
{
    return m_ladder;
}

ProficiencyTestWindow *DrillCommands::proficiencyTest() const
{
    return m_test;
}

void DrillCommands::place(QWidget *drill)
{
    if (drill->isVisible()) {
        drill->raise();
        drill->activateWindow();
        return;
    }
    // Closing destroys the window and so clears its QPointer; the next open call builds a fresh
    // one.
    drill->setAttribute(Qt::WA_DeleteOnClose);
    drill->setWindowModality(Qt::WindowModal);
    drill->show();
}
