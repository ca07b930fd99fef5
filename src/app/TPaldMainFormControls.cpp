#include "app/TPaldMainForm.h"

#include "app/SignalControlsPanel.h"
#include "session/CopyDisplay.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"
#include "signal/SpeedSelection.h"

// The signal controls' handlers: each change reaches the session engine.

void TPaldMainForm::connectControls()
{
    connect(m_panel, &SignalControlsPanel::characterSpeedChosen, this,
            &TPaldMainForm::chooseCharacterSpeed);
    connect(m_panel, &SignalControlsPanel::effectiveSpeedChosen, this,
            &TPaldMainForm::chooseEffectiveSpeed);
    // The controls without handlers of their own are read when a character is built: keep the
    // engine's copy of them in step with every change.
    connect(m_panel, &SignalControlsPanel::controlsChanged, this, &TPaldMainForm::syncControls);
    connect(m_panel, &SignalControlsPanel::weightingToggled, this,
            [this](bool on) { m_engine->setWeighting(on); });
    connect(m_panel, &SignalControlsPanel::qrmToggled, this,
            [this](bool on) { m_engine->setQrm(on); });
}

void TPaldMainForm::chooseCharacterSpeed(int index)
{
    if (index < 0)
        return;
    const SpeedState speed = m_engine->chooseCharacterSpeed(index);
    m_panel->setSpeedDitherOffered(speed.speedStepEnabled);
    labelEffectiveItems();
    m_panel->showFullEffectiveSpeed();
    syncControls();
}

void TPaldMainForm::labelEffectiveItems()
{
    const SignalControls &controls = m_engine->controls();
    m_panel->setEffectiveSpeedLabels(
        effectiveSpeedLabels(controls.speed.charSpeed, controls.style.timing));
}

void TPaldMainForm::chooseEffectiveSpeed(int index)
{
    // No item (a stored -1) keeps the spacing and, not being item 0, takes speed dither away.
    const SpeedState speed = m_engine->chooseEffectiveSpeed(index);
    m_panel->setSpeedDitherOffered(speed.speedStepEnabled);
    syncControls();
}

void TPaldMainForm::chooseDisplayDelay(int index)
{
    m_engine->setDisplayDelay(index);
}

void TPaldMainForm::changeLessonSize(int value)
{
    if (m_loadingSettings) {
        // A stored size above the largest lesson is lowered while the window loads; the
        // lesson follows, and the learner's switched-off characters stay as stored.
        m_engine->setLessonSize(value);
        return;
    }
    // Both lesson masks in one rewrite of the settings file.
    const SettingsStore::Batch batch(*m_store);
    m_engine->changeLessonSize(value);
}

void TPaldMainForm::syncControls()
{
    SignalControls c = m_engine->controls();
    m_panel->readControls(c);
    m_engine->setSignalControls(c);
}
