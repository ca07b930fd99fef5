#include "app/TPaldMainForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/MainFormParts.h"
#include "app/SignalControlsPanel.h"
#include "session/CopyDisplay.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/RadioGroup.h"
#include "signal/SpeedSelection.h"
#include "signal/SynthesisStyle.h"

// The signal controls' handlers: each change reaches the session engine.

using namespace MainFormParts;

void TPaldMainForm::connectControls()
{
    connect(m_panel->CharacterSpeedRadioGroup, &RadioGroup::itemIndexChanged, this,
            &TPaldMainForm::RadioGroup1Click);
    connect(m_panel->CodeSpeedRadioGroup, &RadioGroup::itemIndexChanged, this,
            &TPaldMainForm::CodeSpeedRadioGroupClick);
    // On every change of state, grayed included: going from grayed to ticked is no toggle.
    connect(m_panel->QSBCheckBox, &QCheckBox::stateChanged, this, &TPaldMainForm::QSBCheckBoxClick);
    connect(m_panel->ChirpCheckBox, &QCheckBox::stateChanged, this,
            &TPaldMainForm::ChirpCheckBoxClick);
    connect(m_panel->HandSentCheckBox, &QCheckBox::stateChanged, this,
            &TPaldMainForm::ChirpCheckBoxClick);
    connect(m_panel->WeightingCheckBox, &QCheckBox::stateChanged, this,
            &TPaldMainForm::WeightingCheckBoxClick);
    connect(m_panel->QRMCheckBox, &QCheckBox::stateChanged, this, &TPaldMainForm::QRMCheckBoxClick);

    // The controls without handlers are read when a character is built: keep the engine's
    // copy of them in step with every change.
    for (RadioGroup *group : {m_panel->NoiseRadioGroup, m_panel->SignalRadioGroup,
                              m_panel->QSBModeRadioGroup, m_panel->QSBTypeRadioGroup})
        connect(group, &RadioGroup::itemIndexChanged, this, &TPaldMainForm::syncControls);
    for (QCheckBox *box : {m_panel->SpeedStepCheckBox, m_panel->PitchDitherCheckBox})
        connect(box, &QCheckBox::stateChanged, this, &TPaldMainForm::syncControls);
    for (QCheckBox *box : {m_panel->ChirpCheckBox, m_panel->HandSentCheckBox, m_panel->QRMCheckBox,
                           m_panel->QSBCheckBox, m_panel->SpeedStepCheckBox,
                           m_panel->PitchDitherCheckBox, m_panel->WeightingCheckBox})
        connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    connect(m_panel->PitchSpinner, &QSpinBox::valueChanged, this, &TPaldMainForm::syncControls);
}

void TPaldMainForm::RadioGroup1Click(int index)
{
    if (index < 0)
        return;
    const SpeedState speed = m_engine->chooseCharacterSpeed(index);
    m_panel->SpeedStepCheckBox->setEnabled(speed.speedStepEnabled);
    labelEffectiveItems();
    {
        // The effect of selecting the full effective speed is already in the state.
        const QSignalBlocker blocker(m_panel->CodeSpeedRadioGroup);
        m_panel->CodeSpeedRadioGroup->setItemIndex(0);
    }
    m_panel->CodeSpeedRadioGroup->update();
    syncControls();
}

void TPaldMainForm::labelEffectiveItems()
{
    const SignalControls &controls = m_engine->controls();
    const auto labels = effectiveSpeedLabels(controls.speed.charSpeed, controls.style.timing);
    for (int i = 0; i < m_panel->CodeSpeedRadioGroup->count(); ++i)
        m_panel->CodeSpeedRadioGroup->button(i)->setText(labels.at(i));
}

void TPaldMainForm::CodeSpeedRadioGroupClick(int index)
{
    // No item (a stored -1) keeps the spacing and, not being item 0, takes speed dither away.
    const SpeedState speed = m_engine->chooseEffectiveSpeed(index);
    m_panel->SpeedStepCheckBox->setEnabled(speed.speedStepEnabled);
    syncControls();
}

void TPaldMainForm::QSBCheckBoxClick()
{
    const bool on = isTicked(m_panel->QSBCheckBox);
    m_panel->QSBModeRadioGroup->setVisible(on);
    m_panel->QSBTypeRadioGroup->setVisible(on);
    syncControls();
}

void TPaldMainForm::ChirpCheckBoxClick()
{
    // The engine hands the box to the synthesis before every character it builds.
    syncControls();
}

void TPaldMainForm::WeightingCheckBoxClick()
{
    syncControls();
    m_engine->setWeighting(isTicked(m_panel->WeightingCheckBox));
}

void TPaldMainForm::QRMCheckBoxClick()
{
    syncControls();
    m_engine->setQrm(isTicked(m_panel->QRMCheckBox));
}

void TPaldMainForm::DisplayDelayComboBoxChange()
{
    m_engine->setDisplayDelay(m_panel->DisplayDelayComboBox->currentIndex());
}

void TPaldMainForm::CharacterCountSpinEditChange(int value)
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
    c.pitch = m_panel->PitchSpinner->value();
    c.signalIndex = std::max(0, m_panel->SignalRadioGroup->itemIndex());
    c.noiseIndex = std::max(0, m_panel->NoiseRadioGroup->itemIndex());
    c.qsb = isTicked(m_panel->QSBCheckBox);
    c.qsbMode = std::max(0, m_panel->QSBModeRadioGroup->itemIndex());
    c.qsbType = std::max(0, m_panel->QSBTypeRadioGroup->itemIndex());
    c.chirp = isTicked(m_panel->ChirpCheckBox);
    c.straightKey = isTicked(m_panel->HandSentCheckBox);
    c.variableWeight = isTicked(m_panel->WeightingCheckBox);
    c.speedStep = isTicked(m_panel->SpeedStepCheckBox);
    c.pitchDither = isTicked(m_panel->PitchDitherCheckBox);
    c.qrm = isTicked(m_panel->QRMCheckBox);
    m_engine->setSignalControls(c);
}
