#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QVBoxLayout;
class LessonStrip;
class RadioGroup;
class SessionEngine;
class SettingsStore;
class TypedCopyBox;

/// The main window's client area: the settings row (time, display delay, pitch, characters,
/// fading), noise and signal strength, the two speed rows, the signal check boxes, the lesson
/// strip, the copy display with the hidden legacy buttons under it, and the typed-copy box.
/// It lays the controls out and gives them their starting values; the window connects them.
/// The controls keep the object names the stored settings and tests know. Main thread only.
class SignalControlsPanel : public QWidget
{
    Q_OBJECT

public:
    /// Builds every control; the typed-copy box works on the engine and the store, which
    /// must outlive the panel. Main thread only.
    SignalControlsPanel(SessionEngine &engine, SettingsStore &store, QWidget *parent);

    // The controls, owned by the panel (the window reads and connects them).

    QLabel *ClockLabel = nullptr;
    QComboBox *DisplayDelayComboBox = nullptr;
    QSpinBox *PitchSpinner = nullptr;
    QSpinBox *CharacterCountSpinEdit = nullptr;
    RadioGroup *NoiseRadioGroup = nullptr;
    RadioGroup *SignalRadioGroup = nullptr;
    QCheckBox *QSBCheckBox = nullptr;
    RadioGroup *QSBModeRadioGroup = nullptr;
    RadioGroup *QSBTypeRadioGroup = nullptr;
    RadioGroup *CharacterSpeedRadioGroup = nullptr;
    RadioGroup *CodeSpeedRadioGroup = nullptr;
    QCheckBox *ChirpCheckBox = nullptr;
    QCheckBox *HandSentCheckBox = nullptr;
    QCheckBox *QRMCheckBox = nullptr;
    QCheckBox *SpeedStepCheckBox = nullptr;
    QCheckBox *PitchDitherCheckBox = nullptr;
    QCheckBox *WeightingCheckBox = nullptr;
    LessonStrip *lessonStrip = nullptr;
    QTextEdit *Sent = nullptr;
    TypedCopyBox *typedCopyBox = nullptr;

    // Legacy buttons, hidden under the copy display.
    QPushButton *StartButton = nullptr;
    QPushButton *StopButton = nullptr;
    QPushButton *SendFile = nullptr;
    QPushButton *CommonWords = nullptr;
    QPushButton *QSOFiles = nullptr;
    QPushButton *SetupButton = nullptr;
    QPushButton *FinishButton = nullptr;

private:
    void buildSettingsRows(QVBoxLayout *layout);
    void buildSpeedRows(QVBoxLayout *layout);
    void buildCheckBoxes(QVBoxLayout *layout);
    void buildCopyArea(QVBoxLayout *layout, SessionEngine &engine, SettingsStore &store);
};
