#include "app/SignalControlsPanel.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/LessonStrip.h"
#include "app/MainFormParts.h"
#include "app/TypedCopyBox.h"
#include "settings/SettingKeys.h"
#include "settings/widgets/CheckBoxState.h"
#include "settings/widgets/RadioGroup.h"
#include "signal/SignalControls.h"
#include "signal/SpeedSelection.h"

// The captions keep the translations they have in the main window's context.

namespace {

/// A spin box whose Page Up and Page Down move by a page step of its own.
class PageStepSpinBox : public QSpinBox
{
public:
    // The page step counts single steps, as stepBy does. With the default single step of 1 it
    // equals the change in value.
    PageStepSpinBox(int pageStep, QWidget *parent)
        : QSpinBox(parent)
        , m_pageStep(pageStep)
    { }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Both keys are handled before the base class sees them, since QSpinBox would move by its
        // own page step of ten. stepBy stays within the range: with a page step of 50 and a
        // maximum of 1500, Page Up goes from 750 to 800 and from 1480 to 1500.
        if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
            stepBy(event->key() == Qt::Key_PageUp ? m_pageStep : -m_pageStep);
            event->accept();
            return;
        }
        QSpinBox::keyPressEvent(event);
    }

private:
    int m_pageStep;
};

/// A radio group drawn as a plain line: its caption as a label in front of the items, without
/// frame or margins. The caption is its accessible name too, or the name given.
class PlainRadioGroup : public RadioGroup
{
public:
    // The base class first lays the items out as usual, with one column for each; the body then
    // rearranges its grid to make room for the caption label.
    PlainRadioGroup(const QString &caption, const QStringList &items, const QString &accessibleName,
                    QWidget *parent)
        : RadioGroup(caption, items, static_cast<int>(items.size()), parent)
    {
        // Set explicitly because the title is emptied next, which would leave a screen reader
        // without a name for the group.
        setAccessibleName(accessibleName.isEmpty() ? caption : accessibleName);
        setTitle(QString());
        setFlat(true);
        // The cast is unchecked and relies on RadioGroup installing a QGridLayout. A different
        // layout there would break this class and the spacing step in buildSettingsRows.
        auto *grid = static_cast<QGridLayout *>(layout());
        for (int i = 0; i < count(); ++i) {
            // Every button moves one column to the right of its index, so column 0 is free for the
            // caption: with two items the caption is in column 0 and the items in columns 1 and 2.
            grid->removeWidget(button(i));
            grid->addWidget(button(i), 0, i + 1);
        }
        m_caption = new QLabel(caption, this);
        m_caption->setObjectName(QStringLiteral("Caption"));
        grid->addWidget(m_caption, 0, 0);
        grid->setContentsMargins(0, 0, 0, 0);
        setContentsMargins(0, 0, 0, 0);
    }

    // Lets buildSettingsRows measure and widen the captions of two groups so that their columns
    // line up.
    QLabel *caption() const { return m_caption; }

    // Just the items: the group box would add room for a frame and a caption.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    // Left empty so that the group box draws neither frame nor title. The label and the buttons
    // are child widgets and still paint themselves.
    void paintEvent(QPaintEvent *) override { }

    void changeEvent(QEvent *event) override
    {
        // The base class has to go first: margins it sets in answer to the event are then
        // overwritten below, not the other way round.
        RadioGroup::changeEvent(event);
        // The group box works out its frame again on these; there is none to make room for.
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            setContentsMargins(0, 0, 0, 0);
    }

private:
    QLabel *m_caption = nullptr;
};

/// A check box of the row of signal switches: its object name, its caption in the main
/// window's context and the setting it is stored in. The engine reads it when the setting has
/// an entry in kSignalControlFields.
struct CheckBoxRow
{
    const char *name;
    const char *caption;
    const IntSetting *setting;
};

constexpr std::array kCheckBoxRows{
    CheckBoxRow{"ChirpCheckBox", QT_TRANSLATE_NOOP("TPaldMainForm", "Chirp"), &Setting::Chirp},
    CheckBoxRow{"HandSentCheckBox", QT_TRANSLATE_NOOP("TPaldMainForm", "Straight Key"),
                &Setting::StraightKey},
    CheckBoxRow{"QRMCheckBox", QT_TRANSLATE_NOOP("TPaldMainForm", "QRM"), &Setting::Qrm},
    CheckBoxRow{"SpeedStepCheckBox", QT_TRANSLATE_NOOP("TPaldMainForm", "Speed Dither"),
                &Setting::SpeedStep},
    CheckBoxRow{"PitchDitherCheckBox", QT_TRANSLATE_NOOP("TPaldMainForm", "Pitch Dither"),
                &Setting::PitchDither},
    CheckBoxRow{"WeightingCheckBox", QT_TRANSLATE_NOOP("TPaldMainForm", "Variable Weight"),
                &Setting::VariableWeighting},
};

// Wraps one widget in a captioned box. Adding the content to the layout makes the new group its
// parent, so the parent it was created with does not matter and the group deletes it.
QGroupBox *titledGroup(const QString &title, QWidget *content, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

} // namespace

template <typename Control> Control *SignalControlsPanel::control(const IntSetting &setting) const
{
    for (const auto &[bound, widget] : m_controls) {
        if (bound == &setting)
            return qobject_cast<Control *>(widget);
    }
    Q_ASSERT_X(false, "SignalControlsPanel::control", setting.name);
    return nullptr;
}

SignalControlsPanel::SignalControlsPanel(SessionEngine &engine, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ClientArea"));
    auto *layout = new QVBoxLayout(this);
    buildSettingsRows(layout);
    buildSpeedRows(layout);
    buildCheckBoxes(layout);
    buildCopyArea(layout, engine);
    m_bindings = makeBindings();
    connectControls();

    // Tighter than the style's dialog spacing, so that the copy display keeps a useful height
    // at the smallest window size.
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    for (QGroupBox *group : findChildren<QGroupBox *>()) {
        if (QLayout *inner = group->layout(); inner && !group->title().isEmpty()) {
            inner->setContentsMargins(6, 2, 6, 4);
            inner->setSpacing(2);
        }
    }
}

void SignalControlsPanel::buildSettingsRows(QVBoxLayout *layout)
{
    // Settings in two lines: the value groups and the fading options, then noise level and
    // signal strength with their items in one line each, so every item keeps its full caption
    // at the smallest window size.
    auto *settings = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    m_clock = new QLabel(QStringLiteral("00:00"), this);
    m_clock->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_clock->font();
    bold.setBold(true);
    m_clock->setFont(bold);
    m_clock->setAlignment(Qt::AlignCenter);
    m_clock->setToolTip(
        QCoreApplication::translate("TPaldMainForm",
                                    "Countdown to the start of a training session or the "
                                    "elapsed time into this session."));
    row->addWidget(
        titledGroup(QCoreApplication::translate("TPaldMainForm", "Time"), m_clock, this));

    m_displayDelay = new QComboBox(this);
    m_displayDelay->setObjectName(QStringLiteral("DisplayDelayComboBox"));
    QStringList delays{QCoreApplication::translate("TPaldMainForm", "Hide")};
    for (int i = 0; i <= 10; ++i)
        delays << QString::number(i);
    delays << QStringLiteral("20");
    m_displayDelay->addItems(delays);
    m_displayDelay->setAccessibleName(
        QCoreApplication::translate("TPaldMainForm", "Display Delay"));
    row->addWidget(titledGroup(QCoreApplication::translate("TPaldMainForm", "Display Delay"),
                               m_displayDelay, this));

    m_pitch = new PageStepSpinBox(50, this);
    m_pitch->setObjectName(QStringLiteral("PitchSpinner"));
    m_pitch->setRange(Setting::Pitch.low, Setting::Pitch.high);
    m_pitch->setValue(Setting::Pitch.defaultValue);
    m_pitch->setAccessibleName(QCoreApplication::translate("TPaldMainForm", "Pitch"));
    row->addWidget(
        titledGroup(QCoreApplication::translate("TPaldMainForm", "Pitch"), m_pitch, this));

    m_lessonSize = new PageStepSpinBox(1, this);
    m_lessonSize->setObjectName(QStringLiteral("CharacterCountSpinEdit"));
    // The largest lesson is known once the master list is built at the first show.
    m_lessonSize->setRange(Setting::Letters.low, Setting::Letters.high);
    m_lessonSize->setAccessibleName(QCoreApplication::translate("TPaldMainForm", "Characters"));
    row->addWidget(titledGroup(QCoreApplication::translate("TPaldMainForm", "Characters"),
                               m_lessonSize, this));

    m_noise
        = new RadioGroup(QCoreApplication::translate("TPaldMainForm", "Noise Level"),
                         {QCoreApplication::translate("TPaldMainForm", "Off"), QStringLiteral("S3"),
                          QStringLiteral("S5"), QStringLiteral("S7"), QStringLiteral("S9")},
                         5, this);
    m_noise->setGroupName(QStringLiteral("NoiseRadioGroup"));

    QStringList signalItems;
    for (int i = 1; i <= 7; ++i)
        signalItems << QStringLiteral("S%1").arg(i);
    signalItems << QStringLiteral("S9");
    m_signal = new RadioGroup(QCoreApplication::translate("TPaldMainForm", "Signal Strength"),
                              signalItems, static_cast<int>(signalItems.size()), this);
    m_signal->setGroupName(QStringLiteral("SignalRadioGroup"));

    auto *qsbGroup = new QGroupBox(QCoreApplication::translate("TPaldMainForm", "QSB"), this);
    qsbGroup->setObjectName(QStringLiteral("QSBGroupBox"));
    auto *qsbLayout = new QGridLayout(qsbGroup);
    m_qsb = new QCheckBox(QCoreApplication::translate("TPaldMainForm", "Enable"), qsbGroup);
    m_qsb->setObjectName(QStringLiteral("QSBCheckBox"));
    m_controls.emplace_back(&Setting::Qsb, m_qsb);
    auto *qsbMode
        = new PlainRadioGroup(QCoreApplication::translate("TPaldMainForm", "Speed"),
                              {QCoreApplication::translate("TPaldMainForm", "Fast"),
                               QCoreApplication::translate("TPaldMainForm", "Slow")},
                              QCoreApplication::translate("TPaldMainForm", "QSB Speed"), qsbGroup);
    m_qsbMode = qsbMode;
    m_qsbMode->setGroupName(QStringLiteral("QSBModeRadioGroup"));
    auto *qsbType
        = new PlainRadioGroup(QCoreApplication::translate("TPaldMainForm", "Type"),
                              {QCoreApplication::translate("TPaldMainForm", "Shallow"),
                               QCoreApplication::translate("TPaldMainForm", "Deep")},
                              QCoreApplication::translate("TPaldMainForm", "QSB Type"), qsbGroup);
    m_qsbType = qsbType;
    m_qsbType->setGroupName(QStringLiteral("QSBTypeRadioGroup"));
    m_qsbMode->setItemIndex(0);
    m_qsbType->setItemIndex(0);
    // The two choices sit as lines beside "Enable", captions and items in aligned columns.
    int captionColumn = 0;
    int firstColumn = 0;
    for (PlainRadioGroup *group : {qsbMode, qsbType}) {
        captionColumn = std::max(captionColumn, group->caption()->sizeHint().width());
        firstColumn = std::max(firstColumn, group->button(0)->sizeHint().width());
    }
    for (PlainRadioGroup *group : {qsbMode, qsbType}) {
        group->caption()->setMinimumWidth(captionColumn);
        group->button(0)->setMinimumWidth(firstColumn);
        // Shown only while fading is on; their room is kept, so the window does not jump.
        QSizePolicy policy = group->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        group->setSizePolicy(policy);
        group->hide();
    }
    qsbLayout->addWidget(m_qsb, 0, 0);
    qsbLayout->addWidget(m_qsbMode, 0, 1);
    qsbLayout->addWidget(m_qsbType, 1, 1);
    qsbLayout->setRowStretch(2, 1);
    qsbLayout->setColumnStretch(2, 1);
    row->addWidget(qsbGroup, 1);

    auto *strengths = new QHBoxLayout;
    strengths->addWidget(m_noise);
    strengths->addWidget(m_signal, 1);
    for (RadioGroup *group : {m_noise, m_signal})
        static_cast<QGridLayout *>(group->layout())->setHorizontalSpacing(2);

    settings->addLayout(row);
    settings->addLayout(strengths);
    layout->addLayout(settings);
}

void SignalControlsPanel::buildSpeedRows(QVBoxLayout *layout)
{
    // Speed rows. m_characterSpeed starts without a selection, so loading the stored speed
    // always runs its handler and the effective items show speeds from the start.
    QStringList speeds;
    for (int i = 0; i < SpeedSelection::kCharacterSpeedCount; ++i)
        speeds << QString::number(SpeedSelection::charSpeedForIndex(i));
    m_characterSpeed = new RadioGroup(
        QCoreApplication::translate("TPaldMainForm", "Actual Character Speed (WPM)"), speeds, 7,
        this);
    m_characterSpeed->setGroupName(QStringLiteral("RadioGroup1"));
    layout->addWidget(m_characterSpeed);
    m_effectiveSpeed = new RadioGroup(
        QCoreApplication::translate("TPaldMainForm", "Effective Code Speed (WPM)"),
        {QCoreApplication::translate("TPaldMainForm", "Full"), QStringLiteral("7/8"),
         QStringLiteral("3/4"), QStringLiteral("5/8"), QStringLiteral("1/2"), QStringLiteral("3/8"),
         QStringLiteral("1/4"), QStringLiteral("1/8")},
        8, this);
    m_effectiveSpeed->setGroupName(QStringLiteral("CodeSpeedRadioGroup"));
    m_effectiveSpeed->setItemIndex(0);
    layout->addWidget(m_effectiveSpeed);
}

void SignalControlsPanel::buildCheckBoxes(QVBoxLayout *layout)
{
    // Check boxes.
    auto *checks = new QHBoxLayout;
    for (const CheckBoxRow &row : kCheckBoxRows) {
        auto *box = new QCheckBox(QCoreApplication::translate("TPaldMainForm", row.caption), this);
        box->setObjectName(QLatin1String(row.name));
        checks->addWidget(box);
        m_controls.emplace_back(row.setting, box);
    }
    checks->addStretch();
    layout->addLayout(checks);
    m_lessonStrip = new LessonStrip(this);
    layout->addWidget(m_lessonStrip);
}

void SignalControlsPanel::buildCopyArea(QVBoxLayout *layout, SessionEngine &engine)
{
    // The copy display.
    m_sent = new QTextEdit(this);
    m_sent->setObjectName(QStringLiteral("Sent"));
    m_sent->setReadOnly(true);
    m_sent->setAcceptRichText(false);
    m_sent->setAcceptDrops(false);
    m_sent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_sent->setToolTip(
        QCoreApplication::translate("TPaldMainForm", "Right-Click here for options."));
    m_sent->setAccessibleName(QCoreApplication::translate("TPaldMainForm", "Sent Morse text"));
    m_sent->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont copyFont(QStringLiteral("Arial"), 10);
    copyFont.setBold(true);
    m_sent->setFont(copyFont);
    // Legacy buttons with the toolbar's actions, in the copy display's place and covered by
    // it, so that "Play Text File" can be shown with the practice commands without taking room.
    auto *copyArea = new QGridLayout;
    auto *legacyRow = new QWidget(this);
    legacyRow->setObjectName(QStringLiteral("LegacyButtons"));
    auto *legacy = new QHBoxLayout(legacyRow);
    legacy->setContentsMargins(0, 0, 0, 0);
    copyArea->addWidget(legacyRow, 0, 0, Qt::AlignBottom);
    copyArea->addWidget(m_sent, 0, 0);
    layout->addLayout(copyArea, 1);
    m_typedCopyBox = new TypedCopyBox(engine, this);
    layout->addWidget(m_typedCopyBox);
    const auto makeButton = [&](const char *name, const QString &caption) {
        auto *button = new QPushButton(caption, legacyRow);
        button->setObjectName(QLatin1String(name));
        // Under the copy display: Tab must not move the focus to a button nobody sees.
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        legacy->addWidget(button);
        return button;
    };
    m_legacyButtons[static_cast<int>(LegacyButton::Start)]
        = makeButton("StartButton", QCoreApplication::translate("TPaldMainForm", "&Start"));
    m_legacyButtons[static_cast<int>(LegacyButton::Stop)]
        = makeButton("StopButton", QCoreApplication::translate("TPaldMainForm", "Sto&p"));
    legacyButton(LegacyButton::Stop).setEnabled(false);
    m_legacyButtons[static_cast<int>(LegacyButton::TextFile)]
        = makeButton("SendFile", QCoreApplication::translate("TPaldMainForm", "Play Text File"));
    m_legacyButtons[static_cast<int>(LegacyButton::Words)]
        = makeButton("CommonWords", QCoreApplication::translate("TPaldMainForm", "Common Words"));
    m_legacyButtons[static_cast<int>(LegacyButton::Qsos)]
        = makeButton("QSOFiles", QCoreApplication::translate("TPaldMainForm", "Sample QSO"));
    m_legacyButtons[static_cast<int>(LegacyButton::Setup)]
        = makeButton("SetupButton", QCoreApplication::translate("TPaldMainForm", "Setu&p"));
    m_legacyButtons[static_cast<int>(LegacyButton::Finish)]
        = makeButton("FinishButton", QCoreApplication::translate("TPaldMainForm", "Finish"));
    m_sent->raise();
}

void SignalControlsPanel::connectControls()
{
    connect(m_characterSpeed, &RadioGroup::itemIndexChanged, this,
            &SignalControlsPanel::characterSpeedChosen);
    connect(m_effectiveSpeed, &RadioGroup::itemIndexChanged, this,
            &SignalControlsPanel::effectiveSpeedChosen);
    connect(m_displayDelay, &QComboBox::currentIndexChanged, this,
            &SignalControlsPanel::displayDelayChosen);
    connect(m_lessonSize, &QSpinBox::valueChanged, this, &SignalControlsPanel::lessonSizeChanged);
    // On every change of state, grayed included: going from grayed to ticked is no toggle.
    // The fading options are shown before the engine hears of the change.
    connect(m_qsb, &QCheckBox::stateChanged, this, &SignalControlsPanel::showFadingOptions);
    for (const SettingBinding &binding : m_bindings) {
        if (binding.watch && signalControlField(*binding.setting))
            binding.watch([this] { emit controlsChanged(); });
    }
    QCheckBox *weighting = control<QCheckBox>(Setting::VariableWeighting);
    connect(weighting, &QCheckBox::stateChanged, this,
            [this, weighting] { emit weightingToggled(MainFormParts::isTicked(weighting)); });
    QCheckBox *qrm = control<QCheckBox>(Setting::Qrm);
    connect(qrm, &QCheckBox::stateChanged, this,
            [this, qrm] { emit qrmToggled(MainFormParts::isTicked(qrm)); });
    for (const BoundControl &bound : m_controls) {
        if (auto *box = qobject_cast<QCheckBox *>(bound.second))
            connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    }
    connect(m_sent, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit copyMenuRequested(m_sent->mapToGlobal(pos)); });
}

void SignalControlsPanel::showFadingOptions()
{
    const bool on = MainFormParts::isTicked(m_qsb);
    m_qsbMode->setVisible(on);
    m_qsbType->setVisible(on);
}

std::vector<SettingBinding> SignalControlsPanel::settingBindings() const
{
    return m_bindings;
}

std::vector<SettingBinding> SignalControlsPanel::makeBindings()
{
    // Each kind of control: how it gives its value, loads a stored one and tells a change. A
    // key the trainer adds is written only once it differs from the stored value
    // (SettingWrite::WhenChanged), so a learner who never uses it keeps the file as it was.
    const auto group = [](RadioGroup *group, const IntSetting &setting,
                          SettingWrite write = SettingWrite::Always) {
        // An index past the last item lands on it; a negative one ("none") clears the group,
        // and the close writes -1 back.
        return SettingBinding{&setting, [group] { return group->itemIndex(); },
                              [group](int index) { group->setItemIndex(index); }, write,
                              [group](const std::function<void()> &changed) {
                                  connect(group, &RadioGroup::itemIndexChanged, group, changed);
                              }};
    };
    const auto check
        = [this](const IntSetting &setting, SettingWrite write = SettingWrite::Always) {
              QCheckBox *box = control<QCheckBox>(setting);
              return SettingBinding{&setting, [box] { return storedCheckState(box); },
                                    [box](int state) { loadCheckState(box, state); }, write,
                                    [box](const std::function<void()> &changed) {
                                        connect(box, &QCheckBox::stateChanged, box, changed);
                                    }};
          };
    const auto combo = [](QComboBox *combo, const IntSetting &setting,
                          SettingWrite write = SettingWrite::Always) {
        return SettingBinding{&setting, [combo] { return combo->currentIndex(); },
                              [combo](int index) {
                                  combo->setCurrentIndex(
                                      index < 0 ? -1 : std::min(index, combo->count() - 1));
                              },
                              write,
                              [combo](const std::function<void()> &changed) {
                                  connect(combo, &QComboBox::currentIndexChanged, combo, changed);
                              }};
    };
    const auto spin
        = [](QSpinBox *spin, const IntSetting &setting, SettingWrite write = SettingWrite::Always) {
              // The spinner clamps a stored value to its range.
              return SettingBinding{&setting, [spin] { return spin->value(); },
                                    [spin](int value) { spin->setValue(value); }, write,
                                    [spin](const std::function<void()> &changed) {
                                        connect(spin, &QSpinBox::valueChanged, spin, changed);
                                    }};
          };
    SettingBinding effective = group(m_effectiveSpeed, Setting::Delay);
    // A new character speed also puts the effective speed back to full.
    effective.watch = [this, watch = effective.watch](const std::function<void()> &changed) {
        watch(changed);
        connect(m_characterSpeed, &RadioGroup::itemIndexChanged, m_effectiveSpeed, changed);
    };
    QTextEdit *sent = m_sent;
    return {
        spin(m_lessonSize, Setting::Letters),
        group(m_characterSpeed, Setting::Speed),
        effective,
        spin(m_pitch, Setting::Pitch),
        combo(m_displayDelay, Setting::Display),
        // The copy display's font is taken at every show and stored when it is chosen.
        {&Setting::FontSize, [sent] { return MainFormParts::fontPointSize(sent->font()); }, {}},
        combo(m_displayDelay, Setting::DisplayDelay),
        group(m_noise, Setting::NoiseLevel),
        check(Setting::Chirp),
        check(Setting::StraightKey),
        check(Setting::Qrm),
        group(m_signal, Setting::SignalLevel),
        check(Setting::Qsb),
        group(m_qsbMode, Setting::QsbMode),
        group(m_qsbType, Setting::QsbType),
        check(Setting::SpeedStep),
        check(Setting::PitchDither),
        check(Setting::VariableWeighting),
    };
}

void SignalControlsPanel::readControls(SignalControls &c) const
{
    // Each control's value as it is stored, read as the engine reads it at creation.
    for (const SettingBinding &binding : m_bindings) {
        if (const SignalControlField *field = signalControlField(*binding.setting))
            field->load(c, binding.value());
    }
}

void SignalControlsPanel::setSpeedDitherOffered(bool offered)
{
    control<QCheckBox>(Setting::SpeedStep)->setEnabled(offered);
}

void SignalControlsPanel::setEffectiveSpeedLabels(
    const std::array<QString, SpeedSelection::kEffectiveSpeedCount> &labels)
{
    for (int i = 0; i < m_effectiveSpeed->count(); ++i)
        m_effectiveSpeed->button(i)->setText(labels.at(i));
}

void SignalControlsPanel::showFullEffectiveSpeed()
{
    {
        const QSignalBlocker blocker(m_effectiveSpeed);
        m_effectiveSpeed->setItemIndex(0);
    }
    m_effectiveSpeed->update();
}

int SignalControlsPanel::effectiveSpeedItem() const
{
    return m_effectiveSpeed->itemIndex();
}

int SignalControlsPanel::effectiveSpeedShown() const
{
    return m_effectiveSpeed->button(std::max(0, m_effectiveSpeed->itemIndex()))->text().toInt();
}

int SignalControlsPanel::lessonSize() const
{
    return m_lessonSize->value();
}

int SignalControlsPanel::largestLessonSize() const
{
    return m_lessonSize->maximum();
}

void SignalControlsPanel::setLargestLessonSize(int size)
{
    // Lowering the maximum below the value lowers the value, which changes the lesson.
    if (size >= m_lessonSize->minimum())
        m_lessonSize->setMaximum(size);
}

void SignalControlsPanel::chooseLessonSize(int size)
{
    if (size == m_lessonSize->value() + 1)
        m_lessonSize->stepUp();
    else
        m_lessonSize->setValue(size);
}

void SignalControlsPanel::setLessonSizeEnabled(bool enabled)
{
    m_lessonSize->setEnabled(enabled);
}

void SignalControlsPanel::setClockText(const QString &text)
{
    m_clock->setText(text);
}

void SignalControlsPanel::focusCopy()
{
    (m_typedCopyBox->taking() ? static_cast<QWidget *>(m_typedCopyBox) : m_sent)->setFocus();
}

QPushButton &SignalControlsPanel::legacyButton(LegacyButton which) const
{
    return *m_legacyButtons.at(static_cast<std::size_t>(which));
}
