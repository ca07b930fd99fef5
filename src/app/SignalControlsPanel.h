#pragma once

#include <array>
#include <utility>
#include <vector>

#include <QWidget>

#include "settings/SettingsBinding.h"
#include "signal/SpeedSelection.h"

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
class TypedCopyBox;
struct SignalControls;

/// The main window's client area: the settings row (time, display delay, pitch, characters,
/// fading), noise and signal strength, the two speed rows, the signal check boxes, the lesson
/// strip, the copy display with the hidden legacy buttons under it, and the typed-copy box.
/// It lays the controls out, gives them their starting values, binds each to its stored
/// setting and tells the window what the learner changed; the window keeps the engine in
/// step. The controls keep the object names the stored settings and tests know. Main thread
/// only.
class SignalControlsPanel : public QWidget
{
    Q_OBJECT

public:
    /// The hidden buttons under the copy display, each running a command of the toolbar.
    enum class LegacyButton
    {
        Start,
        Stop,
        Finish,
        TextFile,
        Words,
        Qsos,
        Setup,
    };

    /// Builds every control; the typed-copy box works on the engine, which must outlive the
    /// panel. Main thread only.
    SignalControlsPanel(SessionEngine &engine, QWidget *parent);

    /// Every stored setting the panel's controls show, bound to its control and watching its
    /// changes, in the order the window writes them when it closes. Main thread only.
    std::vector<SettingBinding> settingBindings() const;
    /// Puts the states of the controls the engine reads at every character (those with an
    /// entry in kSignalControlFields) into controls. Main thread only.
    void readControls(SignalControls &controls) const;

    /// Offers speed dither (its box enabled) or not. Main thread only.
    void setSpeedDitherOffered(bool offered);
    /// Labels the effective-speed items. Main thread only.
    void setEffectiveSpeedLabels(
        const std::array<QString, SpeedSelection::kEffectiveSpeedCount> &labels);
    /// Selects the full effective speed without telling of it (its effect is already in the
    /// engine's state). Main thread only.
    void showFullEffectiveSpeed();
    /// The chosen effective-speed item, -1 for none. Main thread only.
    int effectiveSpeedItem() const;
    /// The speed the chosen effective-speed item shows, in WPM (the first item's for none).
    int effectiveSpeedShown() const;

    /// The lesson size the spinner shows. Main thread only.
    int lessonSize() const;
    /// The largest lesson the spinner offers. Main thread only.
    int largestLessonSize() const;
    /// Lowers or raises the largest lesson; a size below the smallest lesson is ignored, and
    /// a value above it is lowered. Main thread only.
    void setLargestLessonSize(int size);
    /// Shows a lesson size as if the learner had chosen it (one step up when it is the next).
    /// Main thread only.
    void chooseLessonSize(int size);
    /// Lets the learner change the lesson size (only between sessions). Main thread only.
    void setLessonSizeEnabled(bool enabled);

    /// Shows the countdown or the time into the session. Main thread only.
    void setClockText(const QString &text);
    /// The copy display's text area (its font and text; the window mirrors the copy display
    /// into it).
    QTextEdit &copyArea() const { return *m_sent; }
    /// Puts the focus where the copy goes: the typed-copy box while it takes the copy,
    /// otherwise the copy display. Main thread only.
    void focusCopy();
    /// The row of the lesson's characters.
    LessonStrip &lessonStrip() const { return *m_lessonStrip; }
    /// The box that takes the copy typed while listening.
    TypedCopyBox &typedCopyBox() const { return *m_typedCopyBox; }
    /// A hidden button under the copy display.
    QPushButton &legacyButton(LegacyButton which) const;

signals:
    /// A character-speed item chosen (-1: the selection cleared).
    void characterSpeedChosen(int index);
    /// An effective-speed item chosen (-1: the selection cleared).
    void effectiveSpeedChosen(int index);
    /// A display-delay item chosen.
    void displayDelayChosen(int index);
    /// The lesson-size spinner changed.
    void lessonSizeChanged(int size);
    /// One of the controls readControls reads changed.
    void controlsChanged();
    /// Variable weighting or QRM switched (after controlsChanged).
    void weightingToggled(bool on);
    void qrmToggled(bool on);
    /// The copy display's menu asked for, at a global position.
    void copyMenuRequested(const QPoint &globalPos);

private:
    void buildSettingsRows(QVBoxLayout *layout);
    void buildSpeedRows(QVBoxLayout *layout);
    void buildCheckBoxes(QVBoxLayout *layout);
    void buildCopyArea(QVBoxLayout *layout, SessionEngine &engine);
    std::vector<SettingBinding> makeBindings();
    void connectControls();
    /// The control kept for a setting in m_controls, as the kind of control it is.
    template <typename Control> Control *control(const IntSetting &setting) const;
    void showFadingOptions();

    QLabel *m_clock = nullptr;
    QComboBox *m_displayDelay = nullptr;
    QSpinBox *m_pitch = nullptr;
    QSpinBox *m_lessonSize = nullptr;
    RadioGroup *m_noise = nullptr;
    RadioGroup *m_signal = nullptr;
    QCheckBox *m_qsb = nullptr;
    RadioGroup *m_qsbMode = nullptr;
    RadioGroup *m_qsbType = nullptr;
    RadioGroup *m_characterSpeed = nullptr;
    RadioGroup *m_effectiveSpeed = nullptr;
    /// The controls found by the setting they are stored in: every check box ("Enable" of the
    /// fading first), and any control that needs no member of its own.
    using BoundControl = std::pair<const IntSetting *, QWidget *>;
    std::vector<BoundControl> m_controls;
    std::vector<SettingBinding> m_bindings;
    LessonStrip *m_lessonStrip = nullptr;
    QTextEdit *m_sent = nullptr;
    TypedCopyBox *m_typedCopyBox = nullptr;
    std::array<QPushButton *, 7> m_legacyButtons{};
};
