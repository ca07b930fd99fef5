/*
 * Ties the main window's controls to their stored settings. connectSettingWrites reports each
 * change to DeferredSettingWrites, naming the setting but not its value; the value is fetched
 * through closeValue when asked for. closeWriteTable pairs settings with a function that reads the
 * control and, where loading is wanted, one that sets it, so saving and loading share one
 * description. settingChanged holds back reports while settings are being loaded and once the
 * window has closed.
 */
#include "app/TPaldMainForm.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AppTheme.h"
#include "app/LearningLoop.h"
#include "app/LessonStrip.h"
#include "app/MainFormParts.h"
#include "app/SignalControlsPanel.h"
#include "app/StatusNotices.h"
#include "app/TrainerToolBar.h"
#include "app/WindowPlacement.h"
#include "app/widgets/TConfigureForm.h"
#include "audio/AudioBackend.h"
#include "audio/AudioBackendFactory.h"
#include "audio/OutputDevices.h"
#include "grading/CheckCopyContext.h"
#include "grading/LessonWeights.h"
#include "grading/ProgressRecord.h"
#include "grading/widgets/CheckCopyDialog.h"
#include "grading/widgets/ProgressWindow.h"
#include "material/MaterialLocator.h"
#include "material/MenuCaption.h"
#include "recording/LameLibrary.h"
#include "recording/Recorder.h"
#include "session/CopyDisplay.h"
#include "session/SerialRigControl.h"
#include "session/SessionEngine.h"
#include "settings/DeferredSettingWrites.h"
#include "settings/SettingsBinding.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/CheckBoxState.h"
#include "settings/widgets/RadioGroup.h"
#include "signal/SpeedSelection.h"
#include "signal/SynthesisStyle.h"

// The main window's stored values: which control holds which setting, written as they change.

using namespace MainFormParts;

void TPaldMainForm::connectSettingWrites()
{
    // Must exist before any connected control changes, since settingChanged uses it without a
    // check. The callback captures this, so the object must not call it once the window is gone.
    m_settingWrites = std::make_unique<DeferredSettingWrites>(
        *m_store, [this](const IntSetting &setting) { return closeValue(setting); });
    // The returned lambda keeps a reference to the setting, not a copy. Pass only objects that
    // outlive the connections, such as the Setting constants; a temporary would dangle.
    const auto on = [this](const IntSetting &setting) {
        return [this, &setting] {
            settingChanged(setting);
        };
    };
    connect(m_panel->PitchSpinner, &QSpinBox::valueChanged, this, on(Setting::Pitch));
    connect(m_panel->CharacterCountSpinEdit, &QSpinBox::valueChanged, this, on(Setting::Letters));
    // A new character speed also puts the effective speed back to full.
    connect(m_panel->CharacterSpeedRadioGroup, &RadioGroup::itemIndexChanged, this, [this] {
        settingChanged(Setting::Speed);
        settingChanged(Setting::Delay);
    });
    connect(m_panel->CodeSpeedRadioGroup, &RadioGroup::itemIndexChanged, this, on(Setting::Delay));
    connect(m_panel->DisplayDelayComboBox, &QComboBox::currentIndexChanged, this, [this] {
        // One combo box feeds two settings, so both are reported for a single change and receive
        // the same index.
        settingChanged(Setting::Display);
        settingChanged(Setting::DisplayDelay);
    });
    const std::pair<RadioGroup *, const IntSetting *> groups[] = {
        {m_panel->NoiseRadioGroup, &Setting::NoiseLevel},
        {m_panel->SignalRadioGroup, &Setting::SignalLevel},
        {m_panel->QSBModeRadioGroup, &Setting::QsbMode},
        {m_panel->QSBTypeRadioGroup, &Setting::QsbType},
    };
    // on(*setting) is evaluated during the loop and refers to the Setting constant itself, so the
    // local array may go out of scope afterwards.
    for (const auto &[group, setting] : groups)
        connect(group, &RadioGroup::itemIndexChanged, this, on(*setting));
    const std::pair<QCheckBox *, const IntSetting *> boxes[] = {
        {m_panel->ChirpCheckBox, &Setting::Chirp},
        {m_panel->HandSentCheckBox, &Setting::StraightKey},
        {m_panel->QRMCheckBox, &Setting::Qrm},
        {m_panel->QSBCheckBox, &Setting::Qsb},
        {m_panel->SpeedStepCheckBox, &Setting::SpeedStep},
        {m_panel->PitchDitherCheckBox, &Setting::PitchDither},
        {m_panel->WeightingCheckBox, &Setting::VariableWeighting},
    };
    // stateChanged also reports moves into and out of the grayed state, which is stored as a value
    // of its own; toggled would miss the step from grayed to ticked.
    for (const auto &[box, setting] : boxes)
        connect(box, &QCheckBox::stateChanged, this, on(*setting));
    connect(m_singleWordsOnlyAction, &QAction::toggled, this, on(Setting::SingleWordOnly));
}

void TPaldMainForm::settingChanged(const IntSetting &setting)
{
    // Loading sets the controls and so fires these same signals; without the first test it would
    // report values just read as changes. After the close the final values have been written, and
    // a late signal must not queue another write.
    if (m_loadingSettings || m_closed)
        return;
    m_settingWrites->changed(setting);
}

int TPaldMainForm::closeValue(const IntSetting &setting) const
{
    // A setting without a value in the close table falls back to what the store holds, so writing
    // it changes nothing. The store is read in either case, because the argument of value_or is
    // evaluated first.
    return m_closeWrites->value(setting).value_or(m_store->read(setting));
}

// The functions in the table hold plain pointers to widgets and a reference to the engine, so the
// table may be used only while both exist.
std::vector<SettingBinding> TPaldMainForm::closeWriteTable()
{
    SignalControlsPanel &p = *m_panel;
    SessionEngine &engine = *m_engine;
    const auto group = [](RadioGroup *group, const IntSetting &setting) {
        // An index past the last item lands on it; a negative one ("none") clears the group,
        // and the close writes -1 back.
        return SettingBinding{&setting, [group] { return group->itemIndex(); },
                              [group](int index) {
                                  group->setItemIndex(index);
                              }};
    };
    // The state travels as a number and not as a yes or no, so a grayed box is still grayed after
    // saving and loading.
    const auto check = [](QCheckBox *box, const IntSetting &setting) {
        return SettingBinding{&setting, [box] { return storedCheckState(box); },
                              [box](int state) {
                                  loadCheckState(box, state);
                              }};
    };
    const auto combo = [](QComboBox *combo, const IntSetting &setting) {
        return SettingBinding{&setting, [combo] { return combo->currentIndex(); },
                              [combo](int index) {
                                  // In a list of three, a stored 7 becomes 2 and a stored -1 stays
                                  // -1, meaning no selection. In an empty list count() - 1 is -1,
                                  // so any index ends as no selection.
                                  combo->setCurrentIndex(
                                      index < 0 ? -1 : std::min(index, combo->count() - 1));
                              }};
    };
    QSpinBox *letters = p.CharacterCountSpinEdit;
    QSpinBox *pitch = p.PitchSpinner;
    RadioGroup *speed = p.CharacterSpeedRadioGroup;
    QTextEdit *sent = p.Sent;
    QAction *singleWords = m_singleWordsOnlyAction;
    return {
        {&Setting::Letters, [letters] { return letters->value(); },
         [letters](int value) {
             // QSpinBox clamps to its range, so an out-of-range stored value becomes the nearest
             // limit, and that limit is what the close then reads back.
             letters->setValue(value);
         }},
        {&Setting::Speed, [speed] { return speed->itemIndex(); },
         [speed](int index) {
             // Once the controls are connected, setting the speed runs RadioGroup1Click, which
             // puts the effective speed back to item 0. Speed therefore has to be loaded before
             // Delay, as the entries are ordered here; the other way round, the stored effective
             // speed would be lost.
             speed->setItemIndex(index);
         }},
        group(p.CodeSpeedRadioGroup, Setting::Delay),
        {&Setting::Pitch, [pitch] { return pitch->value(); },
         [pitch](int value) {
             pitch->setValue(value);
         }},
        combo(p.DisplayDelayComboBox, Setting::Display),
        // The copy display's font is taken at every show.
        {&Setting::FontSize, [sent] { return fontPointSize(sent->font()); }, {}},
        combo(p.DisplayDelayComboBox, Setting::DisplayDelay),
        group(p.NoiseRadioGroup, Setting::NoiseLevel),
        check(p.ChirpCheckBox, Setting::Chirp),
        check(p.HandSentCheckBox, Setting::StraightKey),
        check(p.QRMCheckBox, Setting::Qrm),
        group(p.SignalRadioGroup, Setting::SignalLevel),
        check(p.QSBCheckBox, Setting::Qsb),
        group(p.QSBModeRadioGroup, Setting::QsbMode),
        group(p.QSBTypeRadioGroup, Setting::QsbType),
        check(p.SpeedStepCheckBox, Setting::SpeedStep),
        check(p.PitchDitherCheckBox, Setting::PitchDither),
        check(p.WeightingCheckBox, Setting::VariableWeighting),
        {&Setting::SingleWordOnly,
         [&engine] { return engine.copyDisplay().singleWordsOnly() ? 1 : 0; },
         [singleWords, &engine](int) {
             // The stored number is ignored and the action mirrors the copy display, so the
             // display must have its state before this runs. Reading goes to the display as well,
             // which makes it the single source for this setting.
             singleWords->setChecked(engine.copyDisplay().singleWordsOnly());
         }},
    };
}

// Control handlers.
