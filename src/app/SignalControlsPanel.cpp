/*
 * Builds the panel with the signal settings, the speed choices, the option boxes and the copy
 * display. The constructor runs four build methods that each append to one vertical layout, so the
 * order of the calls is the order on screen, and then tightens the spacing of everything they
 * made. The widgets are kept in members and get object names, and no signals are connected here.
 * The engine and the store are only handed on to the typed copy box. Two local classes adapt a
 * spin box and a radio group to the needs of the settings rows.
 */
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
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/LessonStrip.h"
#include "app/TypedCopyBox.h"
#include "morse/CharacterList.h"
#include "settings/widgets/RadioGroup.h"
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

SignalControlsPanel::SignalControlsPanel(SessionEngine &engine, SettingsStore &store,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ClientArea"));
    auto *layout = new QVBoxLayout(this);
    // Each call appends below the one before. The spacing loop further down must stay after all
    // four, since it only reaches groups that exist by then.
    buildSettingsRows(layout);
    buildSpeedRows(layout);
    buildCheckBoxes(layout);
    buildCopyArea(layout, engine, store);

    // Tighter than the style's dialog spacing, so that the copy display keeps a useful height
    // at the smallest window size.
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    // The search goes through all levels, so the plain radio groups inside the QSB box are found
    // too. Their empty title excludes them, which keeps the zero margins they set for themselves.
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
    ClockLabel = new QLabel(QStringLiteral("00:00"), this);
    // A search by object name has to use this string, not the name of the member.
    ClockLabel->setObjectName(QStringLiteral("Label1"));
    QFont bold = ClockLabel->font();
    bold.setBold(true);
    ClockLabel->setFont(bold);
    ClockLabel->setAlignment(Qt::AlignCenter);
    ClockLabel->setToolTip(
        QCoreApplication::translate("TPaldMainForm",
                                    "Countdown to the start of a training session or the "
                                    "elapsed time into this session."));
    row->addWidget(
        titledGroup(QCoreApplication::translate("TPaldMainForm", "Time"), ClockLabel, this));

    DisplayDelayComboBox = new QComboBox(this);
    DisplayDelayComboBox->setObjectName(QStringLiteral("DisplayDelayComboBox"));
    // The index is not the delay: "Hide" is item 0, the delays 0 to 10 are items 1 to 11, and 20
    // is item 12.
    QStringList delays{QCoreApplication::translate("TPaldMainForm", "Hide")};
    for (int i = 0; i <= 10; ++i)
        delays << QString::number(i);
    delays << QStringLiteral("20");
    DisplayDelayComboBox->addItems(delays);
    DisplayDelayComboBox->setAccessibleName(
        QCoreApplication::translate("TPaldMainForm", "Display Delay"));
    row->addWidget(titledGroup(QCoreApplication::translate("TPaldMainForm", "Display Delay"),
                               DisplayDelayComboBox, this));

    PitchSpinner = new PageStepSpinBox(50, this);
    PitchSpinner->setObjectName(QStringLiteral("PitchSpinner"));
    // The range must come before the value. A new spin box ends at 99, so setting 750 first would
    // leave 99, which the range would then lift to 350.
    PitchSpinner->setRange(350, 1500);
    PitchSpinner->setValue(750);
    PitchSpinner->setAccessibleName(QCoreApplication::translate("TPaldMainForm", "Pitch"));
    row->addWidget(
        titledGroup(QCoreApplication::translate("TPaldMainForm", "Pitch"), PitchSpinner, this));

    CharacterCountSpinEdit = new PageStepSpinBox(1, this);
    CharacterCountSpinEdit->setObjectName(QStringLiteral("CharacterCountSpinEdit"));
    // The largest lesson is known once the master list is built at the first show.
    CharacterCountSpinEdit->setRange(2, CharacterList::kMaxSize - 1);
    CharacterCountSpinEdit->setAccessibleName(
        QCoreApplication::translate("TPaldMainForm", "Characters"));
    row->addWidget(titledGroup(QCoreApplication::translate("TPaldMainForm", "Characters"),
                               CharacterCountSpinEdit, this));

    // Items are picked by index, not by S number: 0 is "Off", 1 is S3 and 4 is S9. The five
    // columns keep them in one line.
    NoiseRadioGroup
        = new RadioGroup(QCoreApplication::translate("TPaldMainForm", "Noise Level"),
                         {QCoreApplication::translate("TPaldMainForm", "Off"), QStringLiteral("S3"),
                          QStringLiteral("S5"), QStringLiteral("S7"), QStringLiteral("S9")},
                         5, this);
    NoiseRadioGroup->setGroupName(QStringLiteral("NoiseRadioGroup"));

    QStringList signalItems;
    // The items run from S1 to S7 and then jump to S9. Index 6 is therefore S7, while index 7 is
    // S9 and not S8.
    for (int i = 1; i <= 7; ++i)
        signalItems << QStringLiteral("S%1").arg(i);
    signalItems << QStringLiteral("S9");
    SignalRadioGroup
        = new RadioGroup(QCoreApplication::translate("TPaldMainForm", "Signal Strength"),
                         signalItems, static_cast<int>(signalItems.size()), this);
    SignalRadioGroup->setGroupName(QStringLiteral("SignalRadioGroup"));

    auto *qsbGroup = new QGroupBox(QCoreApplication::translate("TPaldMainForm", "QSB"), this);
    qsbGroup->setObjectName(QStringLiteral("QSBGroupBox"));
    auto *qsbLayout = new QGridLayout(qsbGroup);
    QSBCheckBox = new QCheckBox(QCoreApplication::translate("TPaldMainForm", "Enable"), qsbGroup);
    QSBCheckBox->setObjectName(QStringLiteral("QSBCheckBox"));
    // The local pointer keeps the derived type, because caption() is needed below and the member
    // it is stored in is used as a plain RadioGroup.
    auto *qsbMode
        = new PlainRadioGroup(QCoreApplication::translate("TPaldMainForm", "Speed"),
                              {QCoreApplication::translate("TPaldMainForm", "Fast"),
                               QCoreApplication::translate("TPaldMainForm", "Slow")},
                              QCoreApplication::translate("TPaldMainForm", "QSB Speed"), qsbGroup);
    QSBModeRadioGroup = qsbMode;
    QSBModeRadioGroup->setGroupName(QStringLiteral("QSBModeRadioGroup"));
    auto *qsbType
        = new PlainRadioGroup(QCoreApplication::translate("TPaldMainForm", "Type"),
                              {QCoreApplication::translate("TPaldMainForm", "Shallow"),
                               QCoreApplication::translate("TPaldMainForm", "Deep")},
                              QCoreApplication::translate("TPaldMainForm", "QSB Type"), qsbGroup);
    QSBTypeRadioGroup = qsbType;
    QSBTypeRadioGroup->setGroupName(QStringLiteral("QSBTypeRadioGroup"));
    // Both groups start with a choice, "Fast" and "Shallow", so a selection exists even while they
    // are hidden.
    QSBModeRadioGroup->setItemIndex(0);
    QSBTypeRadioGroup->setItemIndex(0);
    // The two choices sit as lines beside "Enable", captions and items in aligned columns.
    int captionColumn = 0;
    // Two passes are needed, as the widest entry is known only after both groups are measured. If
    // the first items want 50 and 70 pixels, both get at least 70, and the second items then start
    // at the same position.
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
    qsbLayout->addWidget(QSBCheckBox, 0, 0);
    qsbLayout->addWidget(QSBModeRadioGroup, 0, 1);
    qsbLayout->addWidget(QSBTypeRadioGroup, 1, 1);
    // Row 2 and column 2 are empty and take up the surplus space, which keeps the check box and
    // the two lines together at the top left.
    qsbLayout->setRowStretch(2, 1);
    qsbLayout->setColumnStretch(2, 1);
    // The only group in this row with a stretch factor, so spare width goes here and the value
    // groups stay narrow.
    row->addWidget(qsbGroup, 1);

    auto *strengths = new QHBoxLayout;
    strengths->addWidget(NoiseRadioGroup);
    strengths->addWidget(SignalRadioGroup, 1);
    // Narrower gaps help the five noise items and eight strength items fit beside each other. The
    // cast again relies on RadioGroup using a grid layout.
    for (RadioGroup *group : {NoiseRadioGroup, SignalRadioGroup})
        static_cast<QGridLayout *>(group->layout())->setHorizontalSpacing(2);

    settings->addLayout(row);
    settings->addLayout(strengths);
    layout->addLayout(settings);
}

void SignalControlsPanel::buildSpeedRows(QVBoxLayout *layout)
{
    // Speed rows. CharacterSpeedRadioGroup starts without a selection, so loading the stored speed
    // always runs its handler and the effective items show speeds from the start.
    QStringList speeds;
    // The captions come from charSpeedForIndex in index order, so a selected item's index can be
    // passed back to that function to get its speed.
    for (int i = 0; i < SpeedSelection::kCharacterSpeedCount; ++i)
        speeds << QString::number(SpeedSelection::charSpeedForIndex(i));
    CharacterSpeedRadioGroup = new RadioGroup(
        QCoreApplication::translate("TPaldMainForm", "Actual Character Speed (WPM)"), speeds, 7,
        this);
    CharacterSpeedRadioGroup->setGroupName(QStringLiteral("RadioGroup1"));
    layout->addWidget(CharacterSpeedRadioGroup);
    CodeSpeedRadioGroup = new RadioGroup(
        QCoreApplication::translate("TPaldMainForm", "Effective Code Speed (WPM)"),
        {QCoreApplication::translate("TPaldMainForm", "Full"), QStringLiteral("7/8"),
         QStringLiteral("3/4"), QStringLiteral("5/8"), QStringLiteral("1/2"), QStringLiteral("3/8"),
         QStringLiteral("1/4"), QStringLiteral("1/8")},
        8, this);
    CodeSpeedRadioGroup->setGroupName(QStringLiteral("CodeSpeedRadioGroup"));
    // Unlike the character speeds, this group starts with a selection, "Full", so there is a
    // fraction to work with when the first character speed is set.
    CodeSpeedRadioGroup->setItemIndex(0);
    layout->addWidget(CodeSpeedRadioGroup);
}

void SignalControlsPanel::buildCheckBoxes(QVBoxLayout *layout)
{
    // Check boxes.
    auto *checks = new QHBoxLayout;
    // Creates a box and appends it to the row, so the order of the calls below is the order from
    // left to right. The boxes start unchecked.
    const auto makeCheck = [&](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        checks->addWidget(box);
        return box;
    };
    ChirpCheckBox
        = makeCheck("ChirpCheckBox", QCoreApplication::translate("TPaldMainForm", "Chirp"));
    HandSentCheckBox = makeCheck("HandSentCheckBox",
                                 QCoreApplication::translate("TPaldMainForm", "Straight Key"));
    QRMCheckBox = makeCheck("QRMCheckBox", QCoreApplication::translate("TPaldMainForm", "QRM"));
    SpeedStepCheckBox = makeCheck("SpeedStepCheckBox",
                                  QCoreApplication::translate("TPaldMainForm", "Speed Dither"));
    PitchDitherCheckBox = makeCheck("PitchDitherCheckBox",
                                    QCoreApplication::translate("TPaldMainForm", "Pitch Dither"));
    WeightingCheckBox = makeCheck("WeightingCheckBox",
                                  QCoreApplication::translate("TPaldMainForm", "Variable Weight"));
    // Takes the spare width at the end of the row, so the boxes stay together on the left instead
    // of spreading out.
    checks->addStretch();
    layout->addLayout(checks);
    lessonStrip = new LessonStrip(this);
    layout->addWidget(lessonStrip);
}

void SignalControlsPanel::buildCopyArea(QVBoxLayout *layout, SessionEngine &engine,
                                        SettingsStore &store)
{
    // The copy display.
    Sent = new QTextEdit(this);
    Sent->setObjectName(QStringLiteral("Sent"));
    Sent->setReadOnly(true);
    Sent->setAcceptRichText(false);
    Sent->setAcceptDrops(false);
    // With the bar always present the text keeps its width, so lines do not wrap anew when the
    // copy first grows beyond the visible height.
    Sent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Sent->setToolTip(QCoreApplication::translate("TPaldMainForm", "Right-Click here for options."));
    Sent->setAccessibleName(QCoreApplication::translate("TPaldMainForm", "Sent Morse text"));
    // A right click now only emits customContextMenuRequested and the built-in edit menu stays
    // away. The options promised by the tooltip depend on a slot connected to that signal.
    Sent->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont copyFont(QStringLiteral("Arial"), 10);
    copyFont.setBold(true);
    Sent->setFont(copyFont);
    // Legacy buttons with the toolbar's actions, in the copy display's place and covered by
    // it, so that "Play Text File" can be shown with the practice commands without taking room.
    auto *copyArea = new QGridLayout;
    auto *legacyRow = new QWidget(this);
    legacyRow->setObjectName(QStringLiteral("LegacyButtons"));
    auto *legacy = new QHBoxLayout(legacyRow);
    legacy->setContentsMargins(0, 0, 0, 0);
    // The button row and the copy display share cell 0, 0 on purpose: the grid lets them overlap,
    // so the row takes no height of its own beside the display.
    copyArea->addWidget(legacyRow, 0, 0, Qt::AlignBottom);
    copyArea->addWidget(Sent, 0, 0);
    // The only entry of the panel's layout with a stretch factor, so the copy display receives the
    // height gained when the window grows.
    layout->addLayout(copyArea, 1);
    typedCopyBox = new TypedCopyBox(engine, store, this);
    layout->addWidget(typedCopyBox);
    // Buttons are children of the covered row, not of the panel, and line up in the order of the
    // calls.
    const auto makeButton = [&](const char *name, const QString &caption) {
        auto *button = new QPushButton(caption, legacyRow);
        button->setObjectName(QLatin1String(name));
        // Under the copy display: Tab must not move the focus to a button nobody sees.
        button->setFocusPolicy(Qt::NoFocus);
        // Hidden explicitly, so showing the panel does not bring the button up; it appears only
        // after a call to show it.
        button->hide();
        legacy->addWidget(button);
        return button;
    };
    StartButton = makeButton("StartButton", QCoreApplication::translate("TPaldMainForm", "&Start"));
    StopButton = makeButton("StopButton", QCoreApplication::translate("TPaldMainForm", "Sto&p"));
    // The pair starts in the idle state, with Start enabled and Stop disabled. Code that starts or
    // ends a session has to switch both.
    StopButton->setEnabled(false);
    SendFile
        = makeButton("SendFile", QCoreApplication::translate("TPaldMainForm", "Play Text File"));
    CommonWords
        = makeButton("CommonWords", QCoreApplication::translate("TPaldMainForm", "Common Words"));
    QSOFiles = makeButton("QSOFiles", QCoreApplication::translate("TPaldMainForm", "Sample QSO"));
    SetupButton = makeButton("SetupButton", QCoreApplication::translate("TPaldMainForm", "Setu&p"));
    FinishButton
        = makeButton("FinishButton", QCoreApplication::translate("TPaldMainForm", "Finish"));
    // The button row was created after the display and would lie above it. Raising the display
    // puts it on top, so a button that is shown later stays covered.
    Sent->raise();
}
