/*
 * Builds three pages of the setup dialog: the general settings, the characters to train and the
 * common words. Helpers make the groups of the general page; most return the box they made, while
 * the timing and rig-control helpers leave it in a member because the radio group is itself the
 * box. Controls needed after the build are kept in members, and the check boxes of the other two
 * pages also carry a tag equal to their place in the member array. Button clicks and letter
 * changes go on to slots of the form. Each page is returned without a parent, for the caller to
 * place.
 */
#include "app/widgets/TConfigureForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/ConfigureFormParts.h"
#include "app/widgets/WarningNote.h"
#include "settings/widgets/CheckBoxState.h"
#include "settings/widgets/RadioGroup.h"

// The pages of the setup dialog, built once when it is made.

using namespace ConfigureFormParts;

QWidget *TConfigureForm::buildGeneralTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("GeneralSetupTab"));

    // Made in the order Tab visits them.
    m_straightKeyFist = new RadioGroup(tr("Straight key Fist"), {tr("Good"), tr("Bad")}, 2, page);
    m_straightKeyFist->setGroupName(QStringLiteral("StraightKeyFistRadioGroup"));

    m_speedDitherSize = new RadioGroup(
        tr("Speed Dither"), {QStringLiteral("5 WPM"), QStringLiteral("10 WPM")}, 2, page);
    m_speedDitherSize->setGroupName(QStringLiteral("SpeedDitherSize"));

    // Made third but placed fifth in the left column: Qt's default Tab order follows the order in
    // which widgets are made, not where a layout puts them. Moving this call changes the keyboard
    // order and leaves the picture as it is.
    QGroupBox *mp3Group = buildMp3Group(page);

    m_effectiveSpeed
        = new RadioGroup(tr("Effective Speed"), {tr("Words"), tr("Characters")}, 2, page);
    m_effectiveSpeed->setGroupName(QStringLiteral("EffectiveSpeedRadioGroup"));

    // Returns nothing but sets m_timing, which the left column needs below; buildRigControlGroup
    // does the same with m_comPort for the right one. Both must run before the layouts are filled.
    buildTimingGroup(page);
    QGroupBox *orderGroup = buildLearningOrderGroup(page);
    buildRigControlGroup(page);
    QGroupBox *sessionGroup = buildSessionLengthGroup(page);
    QGroupBox *pauseGroup = buildStartingDelayGroup(page);
    QGroupBox *soundGroup = buildSoundCardGroup(page);

    // The choices and the learning order in a column on the left; on the right the two
    // timings side by side over the rig-control port and the sound-card note.
    auto *left = new QVBoxLayout;
    left->addWidget(m_straightKeyFist);
    left->addWidget(m_speedDitherSize);
    left->addWidget(m_effectiveSpeed);
    left->addWidget(m_timing);
    left->addWidget(mp3Group);
    left->addWidget(orderGroup);
    left->addStretch();
    auto *right = new QGridLayout;
    right->addWidget(sessionGroup, 0, 0);
    right->addWidget(pauseGroup, 0, 1);
    // Spans both columns, so the port box is as wide as the session and delay groups together. The
    // sound and appearance groups do the same.
    right->addWidget(m_comPort, 1, 0, 1, 2);
    right->addWidget(soundGroup, 2, 0, 1, 2);
    // Made here, after the other groups, which puts the theme box last in the Tab order of this
    // page.
    right->addWidget(buildAppearanceGroup(page), 3, 0, 1, 2);
    // Row 4 holds no widget; its stretch takes the spare height, so the groups above are not
    // pulled apart. A group added in a new row has to move this number on.
    right->setRowStretch(4, 1);
    auto *columns = new QHBoxLayout(page);
    columns->addLayout(left);
    // Only the right side has a stretch factor, so extra width goes there and the left column
    // keeps the width it asks for.
    columns->addLayout(right, 1);
    // Closer than the style's dialog spacing, so that the page keeps near its usual height.
    for (QGroupBox *group : page->findChildren<QGroupBox *>()) {
        if (QLayout *inner = group->layout()) {
            inner->setContentsMargins(8, 4, 8, 6);
            inner->setSpacing(4);
        }
    }
    left->setSpacing(4);
    right->setSpacing(4);
    return page;
}

QGroupBox *TConfigureForm::buildMp3Group(QWidget *page)
{
    auto *mp3Group = new QGroupBox(tr("MP3 Recording Bit Rate"), page);
    m_mp3ComboBox = new QComboBox(mp3Group);
    m_mp3ComboBox->setObjectName(QStringLiteral("MP3ComboBox"));
    // Editable, so a rate outside the list can be typed. With NoInsert such an entry stays in the
    // edit field and does not become a new item.
    m_mp3ComboBox->setEditable(true);
    m_mp3ComboBox->setInsertPolicy(QComboBox::NoInsert);
    m_mp3ComboBox->addItems({QStringLiteral("16 Kbps"), QStringLiteral("32 Kbps"),
                             QStringLiteral("48 Kbps"), QStringLiteral("64 Kbps"),
                             QStringLiteral("80Kbps"), QStringLiteral("96 Kbps"),
                             QStringLiteral("112 Kbps"), QStringLiteral("128 Kbps")});
    (new QVBoxLayout(mp3Group))->addWidget(m_mp3ComboBox);
    return mp3Group;
}

void TConfigureForm::buildTimingGroup(QWidget *page)
{
    // Our own addition: the timing and keying of the practice signal.
    m_timing = new RadioGroup(tr("Timing"), {tr("Classic"), tr("Standard")}, 2, page);
    m_timing->setGroupName(QStringLiteral("TimingRadioGroup"));
    m_timing->setToolTip(tr("Classic: the trainer's own sound. Standard: exact PARIS speeds, "
                            "Farnsworth spacing for slower effective speeds, click-free keying and "
                            "receiver-like noise."));
    auto *edgeLabel = new QLabel(tr("Keying edge (ms)"), m_timing);
    m_keyingEdge = spinEdit(QStringLiteral("KeyingEdgeSpinEdit"), Setting::KeyingEdge, m_timing);
    m_keyingEdge->setToolTip(tr(
        "Rise and fall of every mark in Standard timing: shorter sounds crisper, longer softer."));
    edgeLabel->setBuddy(m_keyingEdge);
    // The cast is unchecked and relies on RadioGroup arranging its buttons in a QGridLayout. A
    // change of layout there must be followed here and in buildRigControlGroup.
    auto *timingGrid = static_cast<QGridLayout *>(m_timing->layout());
    // Taken once before the label is added, so label and box share the new row under the buttons.
    // Asking again after the first addWidget would give the next row.
    const int edgeRow = timingGrid->rowCount();
    timingGrid->addWidget(edgeLabel, edgeRow, 0);
    timingGrid->addWidget(m_keyingEdge, edgeRow, 1);
    // Index 1 is Standard, the timing the edge applies to; with Classic, index 0, the box is
    // disabled. Reordering the captions of m_timing means changing this number too.
    connect(m_timing, &RadioGroup::itemIndexChanged, this,
            [this](int index) { m_keyingEdge->setEnabled(index == 1); });
}

QGroupBox *TConfigureForm::buildLearningOrderGroup(QWidget *page)
{
    auto *orderGroup = new QGroupBox(tr("Learning Order"), page);
    m_mfjOrder = optionBox(QStringLiteral("MFJOrderCheckBox"), tr("Use MFJ 418 Learning Order"),
                           kMfjOrderTag, orderGroup);
    m_recentAdditions
        = optionBox(QStringLiteral("RecentAdditionsCheckBox"),
                    tr("Favour Recently Added Characters"), kRecentAdditionsTag, orderGroup);
    // A plain check box, as is the one for weak characters below; the two above come from
    // optionBox and are given a tag.
    m_introduceCharacters = new QCheckBox(tr("Introduce New Characters"), orderGroup);
    m_introduceCharacters->setObjectName(QStringLiteral("IntroduceCharactersCheckBox"));
    m_introduceCharacters->setToolTip(
        tr("Play a character added after Check Copy alone and in a short group before the next "
           "session."));
    auto *orderLayout = new QVBoxLayout(orderGroup);
    orderLayout->addWidget(m_mfjOrder);
    orderLayout->addWidget(m_recentAdditions);
    orderLayout->addWidget(m_introduceCharacters);
    m_favourWeak = new QCheckBox(tr("Favour Weak Characters"), orderGroup);
    m_favourWeak->setObjectName(QStringLiteral("FavourWeakCheckBox"));
    m_favourWeak->setToolTip(tr("Random groups bring the characters you got wrong lately more "
                                "often; every character still comes up."));
    orderLayout->addWidget(m_favourWeak);
    return orderGroup;
}

void TConfigureForm::buildRigControlGroup(QWidget *page)
{
    // Off comes first, so the index of a button equals its COM number: 0 is off and 3 is COM3. A
    // caption put in between would break that match.
    m_comPort = new RadioGroup(tr("Rig Control Port"),
                               {tr("Off"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                                QStringLiteral("COM3"), QStringLiteral("COM4")},
                               3, page);
    m_comPort->setGroupName(QStringLiteral("ComPortRadioGroup"));
    m_comPort->setToolTip(tr("Select a COM port to provide the rig control sginal."));
    // Any other serial device (a USB adapter, say) can be named here; it wins over the COM
    // buttons when set.
    auto *deviceLabel = new QLabel(tr("Port Device"), m_comPort);
    m_portDevice = new QComboBox(m_comPort);
    m_portDevice->setObjectName(QStringLiteral("PortDeviceComboBox"));
    // Must precede the placeholder text below, as lineEdit() gives null for a combo box that is
    // not editable.
    m_portDevice->setEditable(true);
    m_portDevice->setInsertPolicy(QComboBox::NoInsert);
    m_portDevice->setToolTip(tr("A serial device for the rig control signal, for "
                                "example /dev/ttyUSB0. Leave it empty to use the "
                                "COM port above."));
    m_portDevice->lineEdit()->setPlaceholderText(tr("(as the COM port)"));
    deviceLabel->setBuddy(m_portDevice);
    auto *portGrid = static_cast<QGridLayout *>(m_comPort->layout());
    const int deviceRow = portGrid->rowCount();
    portGrid->addWidget(deviceLabel, deviceRow, 0);
    // The label takes column 0 and the box columns 1 and 2, so the row is three columns wide, like
    // the 3 given to the radio group above.
    portGrid->addWidget(m_portDevice, deviceRow, 1, 1, 2);
}

QGroupBox *TConfigureForm::buildSessionLengthGroup(QWidget *page)
{
    auto *sessionGroup = new QGroupBox(tr("Session Length"), page);
    m_sessionLength
        = spinEdit(QStringLiteral("SessionLengthSpinEdit"), Setting::Session, sessionGroup);
    m_sessionLength->setToolTip(tr("Set the length of the training sessions"));
    auto *sessionLayout = new QGridLayout(sessionGroup);
    sessionLayout->addWidget(m_sessionLength, 0, 0);
    sessionLayout->addWidget(new QLabel(tr("Minutes"), sessionGroup), 0, 1);
    auto *sessionNote = new QLabel(tr("5 Minutes is the recommended study interval"), sessionGroup);
    // Without wrapping, the sentence would set the least width of this group, and as it stands
    // beside the starting delay it would widen the whole dialog. The note of that group is wrapped
    // for the same reason.
    sessionNote->setWordWrap(true);
    sessionLayout->addWidget(sessionNote, 1, 0, 1, 2);
    m_typeWhileListening = new QCheckBox(tr("Type while listening"), sessionGroup);
    m_typeWhileListening->setObjectName(QStringLiteral("TypeWhileListeningCheckBox"));
    m_typeWhileListening->setToolTip(tr("Type your copy in a box under the copy display while "
                                        "random groups or words play; it is checked when the "
                                        "session ends."));
    sessionLayout->addWidget(m_typeWhileListening, 2, 0, 1, 2);
    return sessionGroup;
}

QGroupBox *TConfigureForm::buildStartingDelayGroup(QWidget *page)
{
    auto *pauseGroup = new QGroupBox(tr("Starting Delay"), page);
    m_startingPause = spinEdit(QStringLiteral("StartingPauseSpinEdit"), Setting::Pause, pauseGroup);
    m_startingPause->setToolTip(tr("Set the time you need to get ready before the Morse starts."));
    auto *pauseLayout = new QGridLayout(pauseGroup);
    pauseLayout->addWidget(m_startingPause, 0, 0);
    pauseLayout->addWidget(new QLabel(tr("Seconds"), pauseGroup), 0, 1);
    auto *pauseNote = new QLabel(tr("Delay after Clicking Start before Morse Starts"), pauseGroup);
    pauseNote->setWordWrap(true);
    pauseLayout->addWidget(pauseNote, 1, 0, 1, 2);
    return pauseGroup;
}

QGroupBox *TConfigureForm::buildSoundCardGroup(QWidget *page)
{
    auto *soundGroup = new QGroupBox(tr("Sound Card Setup"), page);
    m_callback = optionBox(QStringLiteral("CallbackCheckBox"), tr("Use Windows Callbacks"),
                           kCallbackTag, soundGroup);
    m_callback->setToolTip(
        tr("Change this setting if you cannot hear Morse or there are clicks in the audio."));
    auto *soundNote
        = new WarningNote(tr("Change the setting of this box and restart the application if you "
                             "only hear a couple of Morse characters after pressing the Start "
                             "button or you get clicks on the audio or you get an error in "
                             "RichEdit.DLL."),
                          soundGroup);
    soundNote->setObjectName(QStringLiteral("SoundCardNote"));
    auto *soundLayout = new QVBoxLayout(soundGroup);
    soundLayout->addWidget(m_callback);
    soundLayout->addWidget(soundNote);
    // Has to be made before loadSoundDevice is called, as that fills this box. It also comes after
    // the callback box, so Tab reaches it second.
    m_soundDevice = new QComboBox(soundGroup);
    m_soundDevice->setObjectName(QStringLiteral("SoundDeviceComboBox"));
    // Filled now, so that the dialog, sized once when it is made, is wide enough for the
    // default's caption in the language it speaks.
    loadSoundDevice(QString());
    auto *soundDeviceLabel = new QLabel(tr("Output device:"), soundGroup);
    soundDeviceLabel->setBuddy(m_soundDevice);
    auto *soundDeviceRow = new QHBoxLayout;
    soundDeviceRow->addWidget(soundDeviceLabel);
    // The stretch gives the box all the width the label leaves, which makes room for long device
    // names.
    soundDeviceRow->addWidget(m_soundDevice, 1);
    soundLayout->addLayout(soundDeviceRow);
    return soundGroup;
}

QGroupBox *TConfigureForm::buildAppearanceGroup(QWidget *parent)
{
    auto *group = new QGroupBox(tr("Appearance"), parent);
    m_theme = new QComboBox(group);
    m_theme->setObjectName(QStringLiteral("ThemeComboBox"));
    // The order fixes the indexes, 0 for System, 1 for Light and 2 for Dark; code that reads or
    // sets the theme by index depends on it.
    m_theme->addItems({tr("System"), tr("Light"), tr("Dark")});
    m_theme->setToolTip(tr("System follows the desktop's light or dark preference."));
    auto *label = new QLabel(tr("Theme:"), group);
    label->setBuddy(m_theme);
    auto *layout = new QHBoxLayout(group);
    layout->addWidget(label);
    layout->addWidget(m_theme, 1);
    return group;
}

// Makes the whole set of boxes at once, and keeps each by its tag so that captions and visibility
// can be changed later without building the page again. The slots behind the buttons are in the
// form.
QWidget *TConfigureForm::buildCharacterTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("MorseCharacterSetupTab"));

    auto *group = new QGroupBox(tr("Morse Characters"), page);
    group->setObjectName(QStringLiteral("MorseCharactersGroupBox"));
    group->setToolTip(tr("Uncheck a character to exclude it from a training session."));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(
        boldLabel(tr("Uncheck characters here to remove them from a training session."), group));
    auto *boxes = new QGridLayout;
    for (int tag = 0; tag < kCharacterBoxes; ++tag) {
        // Until the master list names the characters, a box shows its number.
        auto *box = new QCheckBox(QString::number(tag + 1), group);
        // Object names count from 1 and tags from 0: the first box is CheckBox1 with tag 0, and
        // CheckBox40 has tag 39. Code that goes from one to the other must allow for the
        // difference.
        box->setObjectName(QStringLiteral("CheckBox%1").arg(tag + 1));
        box->setProperty(kTagProperty, tag);
        box->setChecked(true);
        // Boxes from tag 40 on, CheckBox41 and up, exist but start hidden. The explicit hide()
        // matters, because a child that was not hidden itself appears together with its page. They
        // are checked like the others, so being checked does not mean being visible.
        if (tag >= 40)
            box->hide();
        // The division gives the row and the remainder the column, so the boxes fill the grid row
        // by row. A hidden box keeps its cell and the others do not move up.
        boxes->addWidget(box, tag / kCharactersPerRow, tag % kCharactersPerRow);
        m_characterBoxes[tag] = box;
    }
    groupLayout->addLayout(boxes);
    groupLayout->addStretch();

    auto *uncheck = new QPushButton(tr("Uncheck All"), page);
    uncheck->setObjectName(QStringLiteral("UncheckButton"));
    uncheck->setToolTip(tr("Turn off all characters from the session"));
    connect(uncheck, &QPushButton::clicked, this, &TConfigureForm::uncheckAllCharacters);
    auto *check = new QPushButton(tr("Check All"), page);
    check->setObjectName(QStringLiteral("CheckButton"));
    check->setToolTip(tr("Turn on all characters in the session"));
    connect(check, &QPushButton::clicked, this, &TConfigureForm::checkAllCharacters);
    auto *define = new QPushButton(tr("Define"), page);
    define->setObjectName(QStringLiteral("BitBtn2"));
    define->setToolTip(tr("Define new Morse Characters"));
    define->setAutoDefault(false);
    connect(define, &QPushButton::clicked, this, &TConfigureForm::defineCharacters);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of these instead of the dialog's own default button. Define has been switched off above.
    for (QPushButton *b : {uncheck, check})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(uncheck);
    buttons->addWidget(check);
    buttons->addStretch();
    buttons->addWidget(define);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    return page;
}

// Lays out one box per starting letter, two buttons that set them together, and below them the
// limits on the number and the length of words. Unlike the character boxes, a letter box reports
// each change at once.
QWidget *TConfigureForm::buildCommonWordsTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("CommonWordsTab"));

    auto *group = new QGroupBox(tr("Starting Letter of Words"), page);
    group->setToolTip(tr("Uncheck a character to exclude it from a training session."));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(
        boldLabel(tr("Uncheck the starting letter of words you do not want in the lesson"), group));
    auto *boxes = new QGridLayout;
    for (int tag = 0; tag < kLetterBoxes; ++tag) {
        // The caption is counted up from A: tag 0 gives A, tag 4 gives E and tag 25 gives Z. A
        // higher tag would leave the alphabet, so kLetterBoxes must not exceed 26.
        auto *box = new QCheckBox(QString(QLatin1Char(static_cast<char>('A' + tag))), group);
        box->setObjectName(QStringLiteral("RzCheckBox%1").arg(tag + 1));
        box->setProperty(kTagProperty, tag);
        // The box is captured by value, so each connection hands over its own box and not the last
        // one of the loop. The boxes are left unchecked here, so the slot is not called during the
        // build, before all of m_letterBoxes is filled.
        connect(box, &QCheckBox::toggled, this, [this, box] { takeWordLetterBox(box); });
        boxes->addWidget(box, tag / kLettersPerRow, tag % kLettersPerRow);
        m_letterBoxes[tag] = box;
    }
    groupLayout->addLayout(boxes);

    auto *uncheck = new QPushButton(tr("Uncheck All"), group);
    uncheck->setObjectName(QStringLiteral("CommonWordsUncheckAllButton"));
    uncheck->setToolTip(tr("Turn off all characters from the session"));
    uncheck->setAutoDefault(false);
    connect(uncheck, &QPushButton::clicked, this, &TConfigureForm::uncheckAllWordLetters);
    auto *check = new QPushButton(tr("Check All"), group);
    check->setObjectName(QStringLiteral("Button2"));
    check->setToolTip(tr("Turn on all characters in the session"));
    check->setAutoDefault(false);
    connect(check, &QPushButton::clicked, this, &TConfigureForm::checkAllWordLetters);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(uncheck);
    buttons->addWidget(check);
    buttons->addStretch();
    groupLayout->addLayout(buttons);

    // The index is a place in this list and not a number of words: 0 stands for all, 1 for 500, 2
    // for 250 and 3 for 100.
    m_commonWordsSize = new RadioGroup(
        tr("Number of Words"),
        {tr("All"), QStringLiteral("500"), QStringLiteral("250"), QStringLiteral("100")}, 1, page);
    m_commonWordsSize->setGroupName(QStringLiteral("CommonWordsGroupBox"));

    auto *lengthLabel = new QLabel(tr("Maximum Word Length"), page);
    m_wordLength = spinEdit(QStringLiteral("WordLengthSpinEdit"), Setting::MaxWordLength, page);
    lengthLabel->setBuddy(m_wordLength);
    auto *lengthLayout = new QVBoxLayout;
    lengthLayout->addWidget(lengthLabel);
    lengthLayout->addWidget(m_wordLength);
    // The radio group beside it is taller; the stretch keeps the label and its box together at the
    // top instead of spreading them over that height.
    lengthLayout->addStretch();

    auto *lower = new QHBoxLayout;
    lower->addWidget(m_commonWordsSize);
    lower->addLayout(lengthLayout);
    lower->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addLayout(lower);
    // Takes the height left over, so both parts stay at the top of a page that is taller than they
    // need.
    layout->addStretch();
    return page;
}
