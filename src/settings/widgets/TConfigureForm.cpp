/*
 * Builds a modal dialog of three pages and carries its values between the controls and the
 * settings store. The constructor makes the controls, FormShow() loads them from the store at each
 * opening, and OkayButtonClick() writes them back in one batch and closes the dialog. The session
 * length is the exception: it is loaded once, at construction. Character boxes and letter boxes
 * stand for bits of stored masks, found through each box's tag; m_lessonSize decides which
 * character boxes are shown and m_wordFilter follows the letter boxes as they change.
 */
#include "settings/widgets/TConfigureForm.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "morse/CharacterList.h"
#include "morse/widgets/TDefineMorseForm.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/CheckBoxState.h"
#include "settings/widgets/RadioGroup.h"

namespace {

constexpr int kCallbackTag = 100;
constexpr int kMfjOrderTag = 101;
constexpr int kRecentAdditionsTag = 102;
constexpr std::uint32_t kAllLetters = 0x3FFFFFF;
constexpr int kCharactersPerRow = 10;
// The alphabet in two rows, A to M and N to Z.
constexpr int kLettersPerRow = 13;

// Names the dynamic property with a box's number; for character and letter boxes that number is
// also the bit in the stored mask.
const char kTagProperty[] = "tag";

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// The range also guards loading: QSpinBox clamps a stored value outside it, so 90 in a box of 1 to
// 60 shows as 60.
QSpinBox *spinEdit(const QString &name, int minimum, int maximum, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    return spin;
}

QCheckBox *optionBox(const QString &name, const QString &caption, int tag, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Bound to clicked, which setCheckState() does not emit, so loading a grayed state leaves the
    // box grayed until the user acts.
    box->setProperty(kTagProperty, tag);
    // A stored state of 2 shows grayed; once the user clicks, the box is a plain two-state box.
    QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    return box;
}

// Captions take '&' as a shortcut marker; a character's text must show as it is.
QString literalCaption(const QString &text)
{
    QString caption = text;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

} // namespace

// The order matters: the pages must exist before the word tab can be hidden and before
// FormCreate() fills the session spin box, and the size is worked out last, once all controls are
// in the layout. The window flags leave out a close button.
TConfigureForm::TConfigureForm(SettingsStore &store, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_store(store)
{
    setWindowTitle(tr("Configure Codes"));
    setModal(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_pages->addTab(buildGeneralTab(), tr("General Setup"));
    m_pages->addTab(buildCharacterTab(), tr("Morse Character Setup"));
    // The index is kept because the tab is later shown, hidden and tested by its position.
    m_commonWordsTab = m_pages->addTab(buildCommonWordsTab(), tr("Common Words"));
    m_pages->setCurrentIndex(0);

    m_okayButton = new QPushButton(tr("OK"), this);
    m_okayButton->setObjectName(QStringLiteral("OkayButton"));
    m_okayButton->setToolTip(tr("Finished!"));
    m_okayButton->setDefault(true);
    connect(m_okayButton, &QPushButton::clicked, this, &TConfigureForm::OkayButtonClick);

    auto *side = new QVBoxLayout;
    side->addWidget(m_okayButton);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(side);

    // The lesson starts below the full set, so the word options stay out of sight until the
    // main window says otherwise.
    setCommonWordsTabVisible(false);

    m_defineForm = new TDefineMorseForm(m_store, this);

    FormCreate();
    // The usual width, or the least the controls need; the wrapped notes then take the
    // height they need at that width.
    const int width = std::max(696, minimumSizeHint().width());
    // Word-wrapped labels make the height depend on the width, so it is asked for at the final
    // width. A layout needing 430 pixels gives 430; one needing 350 gives 398.
    const int height
        = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : sizeHint().height();
    setFixedSize(width, std::max(398, height));
}

TConfigureForm::~TConfigureForm() = default;

// Runs once, from the constructor, because later openings must keep what the session spin box
// shows.
void TConfigureForm::FormCreate()
{
    m_sessionLength->setValue(m_store.read(Setting::Session));
}

// The page starts without a parent; the tab widget takes ownership when the constructor adds it.
// Most controls hold no stored value until FormShow(). For the radio groups and the bit rate list
// the position of an item is the number stored, so reordering or inserting items changes what
// existing settings mean.
QWidget *TConfigureForm::buildGeneralTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("GeneralSetupTab"));

    m_straightKeyFist
        = new RadioGroup(QStringLiteral("Straight key Fist"), {tr("Good"), tr("Bad")}, 2, page);
    m_straightKeyFist->setGroupName(QStringLiteral("StraightKeyFistRadioGroup"));

    m_speedDitherSize = new RadioGroup(
        tr("Speed Dither"), {QStringLiteral("5 WPM"), QStringLiteral("10 WPM")}, 2, page);
    m_speedDitherSize->setGroupName(QStringLiteral("SpeedDitherSize"));

    auto *mp3Group = new QGroupBox(tr("MP3 Recording Bit Rate"), page);
    m_mp3ComboBox = new QComboBox(mp3Group);
    m_mp3ComboBox->setObjectName(QStringLiteral("MP3ComboBox"));
    // The list is editable, but NoInsert keeps typed text from becoming an item, so the positions
    // stored as bit rates stay fixed.
    m_mp3ComboBox->setEditable(true);
    m_mp3ComboBox->setInsertPolicy(QComboBox::NoInsert);
    m_mp3ComboBox->addItems({QStringLiteral("16 Kbps"), QStringLiteral("32 Kbps"),
                             QStringLiteral("48 Kbps"), QStringLiteral("64 Kbps"),
                             QStringLiteral("80Kbps"), QStringLiteral("96 Kbps"),
                             QStringLiteral("112 Kbps"), QStringLiteral("128 Kbps")});
    (new QVBoxLayout(mp3Group))->addWidget(m_mp3ComboBox);

    m_effectiveSpeed
        = new RadioGroup(tr("Effective Speed"), {tr("Words"), tr("Characters")}, 2, page);
    m_effectiveSpeed->setGroupName(QStringLiteral("EffectiveSpeedRadioGroup"));

    // Our own addition: the timing and keying of the practice signal.
    m_timing = new RadioGroup(tr("Timing"), {tr("Classic"), tr("Standard")}, 2, page);
    m_timing->setGroupName(QStringLiteral("TimingRadioGroup"));
    m_timing->setToolTip(tr("Classic: the trainer's own sound. Standard: exact PARIS speeds, "
                            "Farnsworth spacing for slower effective speeds, click-free keying and "
                            "receiver-like noise."));
    auto *edgeLabel = new QLabel(tr("Keying edge (ms)"), m_timing);
    m_keyingEdge = spinEdit(QStringLiteral("KeyingEdgeSpinEdit"), Setting::kShortestKeyingEdgeMs,
                            Setting::kLongestKeyingEdgeMs, m_timing);
    m_keyingEdge->setToolTip(tr(
        "Rise and fall of every mark in Standard timing: shorter sounds crisper, longer softer."));
    edgeLabel->setBuddy(m_keyingEdge);
    // The cast relies on RadioGroup laying out its buttons in a QGridLayout. Two items in two
    // columns fill row 0, so rowCount() is 1 and the edge setting goes into the row below the
    // buttons.
    auto *timingGrid = static_cast<QGridLayout *>(m_timing->layout());
    const int edgeRow = timingGrid->rowCount();
    timingGrid->addWidget(edgeLabel, edgeRow, 0);
    timingGrid->addWidget(m_keyingEdge, edgeRow, 1);
    // The edge length applies to Standard timing, item 1, and is grayed out for Classic.
    connect(m_timing, &RadioGroup::itemIndexChanged, this,
            [this](int index) { m_keyingEdge->setEnabled(index == 1); });

    auto *orderGroup = new QGroupBox(tr("Learning Order"), page);
    m_mfjOrder = optionBox(QStringLiteral("MFJOrderCheckBox"), tr("Use MFJ 418 Learning Order"),
                           kMfjOrderTag, orderGroup);
    m_recentAdditions
        = optionBox(QStringLiteral("RecentAdditionsCheckBox"),
                    tr("Favour Recently Added Characters"), kRecentAdditionsTag, orderGroup);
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
    m_portDevice->setEditable(true);
    m_portDevice->setInsertPolicy(QComboBox::NoInsert);
    m_portDevice->setToolTip(tr("A serial device for the rig control signal, for "
                                "example /dev/ttyUSB0. Leave it empty to use the "
                                "COM port above."));
    m_portDevice->lineEdit()->setPlaceholderText(tr("(as the COM port)"));
    deviceLabel->setBuddy(m_portDevice);
    auto *portGrid = static_cast<QGridLayout *>(m_comPort->layout());
    // Five ports in three columns fill rows 0 and 1, so the device goes into row 2, its field
    // spanning the last two columns.
    const int deviceRow = portGrid->rowCount();
    portGrid->addWidget(deviceLabel, deviceRow, 0);
    portGrid->addWidget(m_portDevice, deviceRow, 1, 1, 2);

    auto *sessionGroup = new QGroupBox(tr("Session Length"), page);
    m_sessionLength = spinEdit(QStringLiteral("SessionLengthSpinEdit"), 1, 60, sessionGroup);
    m_sessionLength->setToolTip(tr("Set the length of the training sessions"));
    auto *sessionLayout = new QGridLayout(sessionGroup);
    sessionLayout->addWidget(m_sessionLength, 0, 0);
    sessionLayout->addWidget(new QLabel(tr("Minutes"), sessionGroup), 0, 1);
    auto *sessionNote = new QLabel(tr("5 Minutes is the recommended study interval"), sessionGroup);
    sessionNote->setWordWrap(true);
    sessionLayout->addWidget(sessionNote, 1, 0, 1, 2);
    m_typeWhileListening = new QCheckBox(tr("Type while listening"), sessionGroup);
    m_typeWhileListening->setObjectName(QStringLiteral("TypeWhileListeningCheckBox"));
    m_typeWhileListening->setToolTip(tr("Type your copy in a box under the copy display while "
                                        "random groups or words play; it is checked when the "
                                        "session ends."));
    sessionLayout->addWidget(m_typeWhileListening, 2, 0, 1, 2);

    auto *pauseGroup = new QGroupBox(tr("Starting Delay"), page);
    m_startingPause = spinEdit(QStringLiteral("StartingPauseSpinEdit"), 1, 60, pauseGroup);
    m_startingPause->setToolTip(tr("Set the time you need to get ready before the Morse starts."));
    auto *pauseLayout = new QGridLayout(pauseGroup);
    pauseLayout->addWidget(m_startingPause, 0, 0);
    pauseLayout->addWidget(new QLabel(tr("Seconds"), pauseGroup), 0, 1);
    auto *pauseNote = new QLabel(tr("Delay after Clicking Start before Morse Starts"), pauseGroup);
    pauseNote->setWordWrap(true);
    pauseLayout->addWidget(pauseNote, 1, 0, 1, 2);

    auto *soundGroup = new QGroupBox(tr("Sound Card Setup"), page);
    m_callback = optionBox(QStringLiteral("CallbackCheckBox"), tr("Use Windows Callbacks"),
                           kCallbackTag, soundGroup);
    m_callback->setToolTip(
        tr("Change this setting if you cannot hear Morse or there are clicks in the audio."));
    auto *soundNote
        = boldLabel(tr("Change the setting of this box and restart the application if you only "
                       "hear a couple of Morse characters after pressing the Start button or you "
                       "get clicks on the audio or you get an error in RichEdit.DLL."),
                    soundGroup);
    soundNote->setStyleSheet(QStringLiteral("color: red;"));
    auto *soundLayout = new QVBoxLayout(soundGroup);
    soundLayout->addWidget(m_callback);
    soundLayout->addWidget(soundNote);
    m_soundDevice = new QComboBox(soundGroup);
    m_soundDevice->setObjectName(QStringLiteral("SoundDeviceComboBox"));
    auto *soundDeviceLabel = new QLabel(tr("Output device:"), soundGroup);
    soundDeviceLabel->setBuddy(m_soundDevice);
    auto *soundDeviceRow = new QHBoxLayout;
    soundDeviceRow->addWidget(soundDeviceLabel);
    soundDeviceRow->addWidget(m_soundDevice, 1);
    soundLayout->addLayout(soundDeviceRow);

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
    right->addWidget(m_comPort, 1, 0, 1, 2);
    right->addWidget(soundGroup, 2, 0, 1, 2);
    right->addWidget(buildAppearanceGroup(page), 3, 0, 1, 2);
    right->setRowStretch(4, 1);
    auto *columns = new QHBoxLayout(page);
    columns->addLayout(left);
    columns->addLayout(right, 1);
    // Closer than the style's dialog spacing, so that the page keeps near its usual height.
    for (QGroupBox *group : page->findChildren<QGroupBox *>()) {
        // The search is recursive and RadioGroup is a QGroupBox, so the radio groups are tightened
        // too. It has to run after every group has been built with its layout, or a late one would
        // keep the style's margins.
        if (QLayout *inner = group->layout()) {
            inner->setContentsMargins(8, 4, 8, 6);
            inner->setSpacing(4);
        }
    }
    left->setSpacing(4);
    right->setSpacing(4);
    return page;
}

// The item positions are the stored theme numbers: 0 System, 1 Light, 2 Dark.
QGroupBox *TConfigureForm::buildAppearanceGroup(QWidget *parent)
{
    auto *group = new QGroupBox(tr("Appearance"), parent);
    m_theme = new QComboBox(group);
    m_theme->setObjectName(QStringLiteral("ThemeComboBox"));
    m_theme->addItems({tr("System"), tr("Light"), tr("Dark")});
    m_theme->setToolTip(tr("System follows the desktop's light or dark preference."));
    auto *label = new QLabel(tr("Theme:"), group);
    label->setBuddy(m_theme);
    auto *layout = new QHBoxLayout(group);
    layout->addWidget(label);
    layout->addWidget(m_theme, 1);
    return group;
}

// Creates all the character boxes once; UpdateCharacterBoxes() later shows as many as the lesson
// has and SetCharacterCaptions() names them. A box's tag is its index in m_characterBoxes and its
// bit number across the two session masks.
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
        box->setObjectName(QStringLiteral("CheckBox%1").arg(tag + 1));
        box->setProperty(kTagProperty, tag);
        box->setChecked(true);
        // Only the first 40 boxes start out shown; UpdateCharacterBoxes() replaces this with the
        // lesson's own size.
        if (tag >= 40)
            box->hide();
        // Ten boxes to a row: tag 23 goes to row 2, column 3.
        boxes->addWidget(box, tag / kCharactersPerRow, tag % kCharactersPerRow);
        m_characterBoxes[tag] = box;
    }
    groupLayout->addLayout(boxes);
    groupLayout->addStretch();

    auto *uncheck = new QPushButton(tr("Uncheck All"), page);
    uncheck->setObjectName(QStringLiteral("UncheckButton"));
    uncheck->setToolTip(tr("Turn off all characters from the session"));
    connect(uncheck, &QPushButton::clicked, this, &TConfigureForm::UncheckButtonClick);
    auto *check = new QPushButton(tr("Check All"), page);
    check->setObjectName(QStringLiteral("CheckButton"));
    check->setToolTip(tr("Turn on all characters in the session"));
    connect(check, &QPushButton::clicked, this, &TConfigureForm::CheckButtonClick);
    auto *define = new QPushButton(tr("Define"), page);
    define->setObjectName(QStringLiteral("BitBtn2"));
    define->setToolTip(tr("Define new Morse Characters"));
    // In a dialog a push button with focus would otherwise become the default button, and Enter
    // would press it instead of OK.
    define->setAutoDefault(false);
    connect(define, &QPushButton::clicked, this, &TConfigureForm::BitBtn2Click);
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

// The letter boxes keep m_wordFilter current through their handler, while the word count and the
// maximum length are read from their controls when needed.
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
        auto *box = new QCheckBox(QString(QLatin1Char(static_cast<char>('A' + tag))), group);
        box->setObjectName(QStringLiteral("RzCheckBox%1").arg(tag + 1));
        box->setProperty(kTagProperty, tag);
        // Bound to toggled rather than clicked, so that changes made by the program, such as Check
        // All, reach the word filter as well as the user's clicks.
        connect(box, &QCheckBox::toggled, this, [this, box] { RzCheckBox1Click(box); });
        boxes->addWidget(box, tag / kLettersPerRow, tag % kLettersPerRow);
        m_letterBoxes[tag] = box;
    }
    groupLayout->addLayout(boxes);

    auto *uncheck = new QPushButton(tr("Uncheck All"), group);
    uncheck->setObjectName(QStringLiteral("CommonWordsUncheckAllButton"));
    uncheck->setToolTip(tr("Turn off all characters from the session"));
    uncheck->setAutoDefault(false);
    connect(uncheck, &QPushButton::clicked, this,
            &TConfigureForm::CommonWordsUncheckAllButtonClick);
    auto *check = new QPushButton(tr("Check All"), group);
    check->setObjectName(QStringLiteral("Button2"));
    check->setToolTip(tr("Turn on all characters in the session"));
    check->setAutoDefault(false);
    connect(check, &QPushButton::clicked, this, &TConfigureForm::Button2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(uncheck);
    buttons->addWidget(check);
    buttons->addStretch();
    groupLayout->addLayout(buttons);

    // The stored number is the item's position, not the word count: 0 means all words and 2 means
    // 250.
    m_commonWordsSize = new RadioGroup(
        tr("Number of Words"),
        {tr("All"), QStringLiteral("500"), QStringLiteral("250"), QStringLiteral("100")}, 1, page);
    m_commonWordsSize->setGroupName(QStringLiteral("CommonWordsGroupBox"));

    auto *lengthLabel = new QLabel(tr("Maximum Word Length"), page);
    m_wordLength = spinEdit(QStringLiteral("WordLengthSpinEdit"), 2, 100, page);
    lengthLabel->setBuddy(m_wordLength);
    auto *lengthLayout = new QVBoxLayout;
    lengthLayout->addWidget(lengthLabel);
    lengthLayout->addWidget(m_wordLength);
    lengthLayout->addStretch();

    auto *lower = new QHBoxLayout;
    lower->addWidget(m_commonWordsSize);
    lower->addLayout(lengthLayout);
    lower->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addLayout(lower);
    layout->addStretch();
    return page;
}

void TConfigureForm::setCommonWordsTabVisible(bool visible)
{
    // Leaves the word page before its tab disappears, so that the general page comes forward and
    // not whichever tab Qt would pick.
    if (!visible && m_pages->currentIndex() == m_commonWordsTab)
        m_pages->setCurrentIndex(0);
    m_pages->setTabVisible(m_commonWordsTab, visible);
}

bool TConfigureForm::commonWordsTabVisible() const
{
    return m_pages->isTabVisible(m_commonWordsTab);
}

// Sets the lesson size and offers the word page only at exactly the full size: with a maximum of
// 40, a lesson of 40 shows it and one of 39 hides it.
void TConfigureForm::prepareForOpening(int lessonSize, int maxLessonSize)
{
    setLessonSize(lessonSize);
    setCommonWordsTabVisible(lessonSize == maxLessonSize);
}

// Loads the controls from the store, replacing whatever they showed before. Stored numbers may be
// out of range, and each kind of control deals with that in its own way: spin boxes clamp, radio
// groups take the last item for a number too high and clear themselves for a negative one, and the
// lists are checked here.
void TConfigureForm::FormShow()
{
    // Only 1 checks this box. A stored 2 shows unchecked here, while the two learning-order boxes
    // show it grayed.
    m_callback->setChecked(m_store.read(Setting::Callback) == 1);
    m_comPort->setItemIndex(m_store.read(Setting::Port));
    m_startingPause->setValue(m_store.read(Setting::Pause));
    loadCheckState(m_mfjOrder, m_store.read(Setting::UseMfj));
    m_speedDitherSize->setItemIndex(m_store.read(Setting::SpeedDitherSize));
    m_straightKeyFist->setItemIndex(m_store.read(Setting::StraightKeyFist));
    loadCheckState(m_recentAdditions, m_store.read(Setting::FavourRecent));
    m_introduceCharacters->setChecked(m_store.read(Setting::IntroduceNewCharacters) != 0);
    m_favourWeak->setChecked(m_store.read(Setting::FavourWeak) != 0);
    m_typeWhileListening->setChecked(m_store.read(Setting::TypeWhileListening) != 0);
    const int bitRate = m_store.read(Setting::Mp3BitRate);
    // A number outside the list selects nothing and leaves the field empty; mp3BitRateIndex() then
    // gives -1 again until a listed rate is chosen.
    m_mp3ComboBox->setCurrentIndex(bitRate >= 0 && bitRate < m_mp3ComboBox->count() ? bitRate : -1);
    m_effectiveSpeed->setItemIndex(m_store.read(Setting::EffectiveMode));
    // Any value but 0 means Standard, even a negative one, which setItemIndex() alone would take
    // as no choice.
    m_timing->setItemIndex(m_store.read(Setting::Timing) == 0 ? 0 : 1);
    m_keyingEdge->setValue(m_store.read(Setting::KeyingEdge));
    m_keyingEdge->setEnabled(m_timing->itemIndex() == 1);
    UpdateCharacterBoxes(m_lessonSize);
    m_commonWordsSize->setItemIndex(m_store.read(Setting::CommonWordsSize));
    // Set before the letter boxes, since each box that changes below calls RzCheckBox1Click(),
    // which edits this mask. The boxes are set from the same bits, so the mask comes out
    // unchanged, and bits without a box keep their stored value.
    m_wordFilter = static_cast<std::uint32_t>(m_store.read(Setting::WordFilter));
    m_wordLength->setValue(m_store.read(Setting::MaxWordLength));
    for (QCheckBox *box : m_letterBoxes) {
        const int tag = box->property(kTagProperty).toInt();
        box->setText(QString(QLatin1Char(static_cast<char>('A' + tag))));
        // Bit 0 is A, so a filter of 5 checks A and C only.
        box->setChecked((m_wordFilter >> tag) & 1u);
    }
    // The list is filled before the text is set, because clearing and adding items changes the
    // text of an editable box and would overwrite the stored device.
    refreshPortDevices();
    m_portDevice->setEditText(m_store.read(Setting::PortDevice));
    loadSoundDevice(m_store.read(Setting::SoundDevice));
    const int theme = m_store.read(Setting::Theme);
    m_theme->setCurrentIndex(theme >= 0 && theme < m_theme->count() ? theme : 0);
    // "Session" is deliberately not reloaded: the spinner is the live session length.
}

// Looks up the serial ports afresh, so an adapter plugged in since the last opening is listed. The
// caller has to set the edit text afterwards.
void TConfigureForm::refreshPortDevices()
{
    m_portDevice->clear();
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports)
        m_portDevice->addItem(port.systemLocation());
}

// While the dialog is open the list is rebuilt around the current choice, which is read before the
// old items are cleared. When it is closed, keeping the names is enough, as FormShow() builds the
// list at the next opening.
void TConfigureForm::setSoundDevices(const QStringList &names)
{
    m_soundDevices = names;
    if (isVisible())
        loadSoundDevice(soundDevice());
}

// Rebuilds the list and selects the stored device. Each item carries the stored name as its data,
// apart from its caption, so the lookup does not depend on translated text; the system default
// carries an empty name.
void TConfigureForm::loadSoundDevice(const QString &stored)
{
    m_soundDevice->clear();
    m_soundDevice->addItem(tr("System default"), QString());
    for (const QString &name : m_soundDevices)
        m_soundDevice->addItem(name, name);
    if (stored.isEmpty()) {
        m_soundDevice->setCurrentIndex(0);
        return;
    }
    int index = m_soundDevice->findData(stored);
    if (index < 0) {
        // A device that is gone stays chosen, so that OK does not forget it; the default
        // plays meanwhile.
        m_soundDevice->addItem(tr("%1 (not available)").arg(stored), stored);
        // The added item is the last: with two known devices, items 0 to 2 are taken and it gets
        // index 3.
        index = m_soundDevice->count() - 1;
    }
    m_soundDevice->setCurrentIndex(index);
}

// Returns the item's data and not its caption, so the "not available" note never reaches the
// store.
QString TConfigureForm::soundDevice() const
{
    return m_soundDevice->currentData().toString();
}

// A list with no selection has index -1, which counts as System.
int TConfigureForm::theme() const
{
    return std::max(0, m_theme->currentIndex());
}

// Shows the first count boxes and checks them from the stored session masks, so changes in the
// dialog not yet written are lost. Boxes past the lesson are hidden and unchecked. Calling it also
// changes the lesson size that the next FormShow() uses.
void TConfigureForm::UpdateCharacterBoxes(int count)
{
    m_lessonSize = count;
    const auto session1 = static_cast<std::uint32_t>(m_store.read(Setting::Session1));
    const auto session2 = static_cast<std::uint32_t>(m_store.read(Setting::Session2));
    for (QCheckBox *box : m_characterBoxes) {
        const int tag = box->property(kTagProperty).toInt();
        if (tag < count && tag < kMaxLessonCharacters) {
            // The first mask holds characters 0 to 31 and the second the rest from its bit 0: tag
            // 37 is bit 5 of the second mask.
            const bool enabled = tag < 32 ? (session1 >> tag) & 1u : (session2 >> (tag - 32)) & 1u;
            box->setVisible(true);
            box->setChecked(enabled);
        } else {
            box->setVisible(false);
            box->setChecked(false);
        }
    }
}

// An index without a box is ignored, so a longer character list does no harm.
void TConfigureForm::SetCharacterCaption(int index, const QString &text)
{
    if (index < 0 || index >= kCharacterBoxes)
        return;
    m_characterBoxes[index]->setText(literalCaption(text.toUpper()));
}

// Position 0 of the list has no box: position 1 names box 0, position 2 box 1, and so on.
void TConfigureForm::SetCharacterCaptions(const CharacterList &list)
{
    for (int p = 1; p < list.size(); ++p)
        SetCharacterCaption(p - 1, QString::fromLatin1(list.at(p).display));
}

void TConfigureForm::setCharacterBoxesChecked(bool checked)
{
    for (QCheckBox *box : m_characterBoxes) {
        // Boxes past the lesson are left alone, so Check All cannot turn on characters that are
        // not offered. isHidden() is asked because isVisible() is also false for a box whose tab
        // is not in front.
        if (box->property(kTagProperty).toInt() < kCharacterBoxes && !box->isHidden())
            box->setChecked(checked);
    }
}

void TConfigureForm::setLetterBoxesChecked(bool checked)
{
    // Each change reaches the word filter through the boxes' toggled handler.
    for (QCheckBox *box : m_letterBoxes) {
        if (!box->isHidden())
            box->setChecked(checked);
    }
}

void TConfigureForm::UncheckButtonClick()
{
    setCharacterBoxesChecked(false);
}

void TConfigureForm::CheckButtonClick()
{
    setCharacterBoxesChecked(true);
}

void TConfigureForm::CommonWordsUncheckAllButtonClick()
{
    setLetterBoxesChecked(false);
}

void TConfigureForm::Button2Click()
{
    setLetterBoxesChecked(true);
}

// Copies one box's state into the live word filter, which reaches the store only with OK. The box
// for C has tag 2, so it sets or clears the value 4 and leaves the other bits as they are.
void TConfigureForm::RzCheckBox1Click(QCheckBox *box)
{
    const int tag = box->property(kTagProperty).toInt();
    // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so such tags
    // are refused.
    if (tag < 0 || tag > 31)
        return;
    const std::uint32_t bit = 1u << tag;
    if (box->isChecked())
        m_wordFilter |= bit;
    else
        m_wordFilter &= ~bit;
}

void TConfigureForm::BitBtn2Click()
{
    // Blocks until the definition dialog is closed; this dialog stays open behind it.
    m_defineForm->exec();
}

// Reads the text in the field rather than value(), so a number still being typed counts. Text that
// is no number, such as an emptied field, gives the minimum, and the rest is clamped: in a range
// of 1 to 60, an empty field gives 1 and 0 gives 1.
int TConfigureForm::spinValue(const QSpinBox *spin)
{
    bool ok = false;
    const int value = spin->cleanText().trimmed().toInt(&ok);
    if (!ok)
        return spin->minimum();
    return std::clamp(value, spin->minimum(), spin->maximum());
}

int TConfigureForm::sessionLength() const
{
    return spinValue(m_sessionLength);
}

int TConfigureForm::startingPause() const
{
    return spinValue(m_startingPause);
}

// A grayed box counts as off here, while okWriteTable() stores its state as 2, so OK does not turn
// grayed into unchecked.
bool TConfigureForm::useMfj() const
{
    return m_mfjOrder->checkState() == Qt::Checked;
}

bool TConfigureForm::introduceNewCharacters() const
{
    return m_introduceCharacters->isChecked();
}

bool TConfigureForm::favourRecent() const
{
    // Grayed counts as off, as in useMfj().
    return m_recentAdditions->checkState() == Qt::Checked;
}

int TConfigureForm::maxWordLength() const
{
    return spinValue(m_wordLength);
}

bool TConfigureForm::callbackChecked() const
{
    return m_callback->checkState() == Qt::Checked;
}

int TConfigureForm::portIndex() const
{
    return m_comPort->itemIndex();
}

// Trimmed, so a field holding only spaces counts as empty, which stands for the COM port buttons.
QString TConfigureForm::portDevice() const
{
    return m_portDevice->currentText().trimmed();
}

int TConfigureForm::speedDitherSize() const
{
    return m_speedDitherSize->itemIndex();
}

int TConfigureForm::straightKeyFist() const
{
    return m_straightKeyFist->itemIndex();
}

// The whole text has to match, but case does not matter: "32 kbps" gives 1, while "32" or an empty
// field gives -1, and OK stores that -1.
int TConfigureForm::mp3BitRateIndex() const
{
    // The list has an edit field: only a text that names an item selects it.
    return m_mp3ComboBox->findText(m_mp3ComboBox->currentText(), Qt::MatchFixedString);
}

int TConfigureForm::effectiveMode() const
{
    return m_effectiveSpeed->itemIndex();
}

// Gives 0 for Classic and also when no item is checked, so the result is always 0 or 1.
int TConfigureForm::timing() const
{
    return m_timing->itemIndex() == 1 ? 1 : 0;
}

int TConfigureForm::keyingEdgeMs() const
{
    return spinValue(m_keyingEdge);
}

int TConfigureForm::commonWordsSize() const
{
    return m_commonWordsSize->itemIndex();
}

bool TConfigureForm::favourWeak() const
{
    return m_favourWeak->isChecked();
}

bool TConfigureForm::typeWhileListening() const
{
    return m_typeWhileListening->isChecked();
}

// Builds both session masks from the boxes and returns the one asked for; word must be 0 or 1. Tag
// 35 sets bit 3 of mask 1, which is 8. The lesson limit must not exceed 64 characters, or tag / 32
// would point past the two masks.
int TConfigureForm::sessionMask(int word) const
{
    // Hidden boxes count as unchecked, so bits above the lesson are cleared.
    std::uint32_t masks[2] = {0, 0};
    // isHidden() tells boxes outside the lesson from boxes that are merely on another tab, which
    // still have to count.
    for (const QCheckBox *box : m_characterBoxes) {
        const int tag = box->property(kTagProperty).toInt();
        if (tag < kMaxLessonCharacters && !box->isHidden() && box->isChecked())
            masks[tag / 32] |= 1u << (tag % 32);
    }
    // With bit 31 set the result is negative; UpdateCharacterBoxes() casts it back to unsigned and
    // gets the same bits.
    return static_cast<int>(masks[word]);
}

// Pairs settings with functions that read their controls when called, not when the table is built.
// The functions capture this, so the table must not outlive the dialog. The entries have no
// loader, as FormShow() does the loading, and keep the default rule of always being written.
std::vector<SettingBinding> TConfigureForm::okWriteTable() const
{
    const auto bind = [](const IntSetting &setting, std::function<int()> value) {
        return SettingBinding{&setting, std::move(value), {}};
    };
    return {
        bind(Setting::Callback, [this] { return callbackChecked() ? 1 : 0; }),
        bind(Setting::Session, [this] { return sessionLength(); }),
        bind(Setting::Pause, [this] { return startingPause(); }),
        bind(Setting::Port, [this] { return portIndex(); }),
        bind(Setting::UseMfj, [this] { return storedCheckState(m_mfjOrder); }),
        bind(Setting::SpeedDitherSize, [this] { return speedDitherSize(); }),
        bind(Setting::StraightKeyFist, [this] { return straightKeyFist(); }),
        bind(Setting::FavourRecent, [this] { return storedCheckState(m_recentAdditions); }),
        bind(Setting::Mp3BitRate, [this] { return mp3BitRateIndex(); }),
        bind(Setting::EffectiveMode, [this] { return effectiveMode(); }),
        bind(Setting::Session1, [this] { return sessionMask(0); }),
        bind(Setting::Session2, [this] { return sessionMask(1); }),
        bind(Setting::WordFilter, [this] { return static_cast<int>(m_wordFilter); }),
        bind(Setting::CommonWordsSize, [this] { return commonWordsSize(); }),
        bind(Setting::MaxWordLength, [this] { return maxWordLength(); }),
    };
}

// Stores the value first and then tells the observer, if one is set, so an observer that reads the
// store finds the new value.
void TConfigureForm::writeInteger(const IntSetting &setting, int value)
{
    m_store.write(setting, value);
    if (m_writeObserver)
        m_writeObserver(QString::fromLatin1(setting.section), QString::fromLatin1(setting.name));
}

// Written only when changed, so that a settings file gains these keys only by a choice.
void TConfigureForm::writeIfChanged(const StringSetting &setting, const QString &value)
{
    // A key not yet in the store reads as its default, so a control left at the default adds
    // nothing and the observer hears nothing.
    if (m_store.read(setting) == value)
        return;
    m_store.write(setting, value);
    if (m_writeObserver)
        m_writeObserver(QString::fromLatin1(setting.section), QString::fromLatin1(setting.name));
}

void TConfigureForm::writeIfChanged(const IntSetting &setting, int value)
{
    if (m_store.read(setting) != value)
        writeInteger(setting, value);
}

// Writes the dialog's values and closes it. The inner block ends the batch before accept() runs,
// so the settings file has been rewritten, or the failure reported, by the time code waiting for
// the dialog goes on.
void TConfigureForm::OkayButtonClick()
{
    {
        // Every value in one rewrite of the settings file.
        const SettingsStore::Batch batch(m_store);
        SettingsBinding(okWriteTable()).writeAll([this](const IntSetting &setting, int value) {
            writeInteger(setting, value);
        });
        // Written even when empty, so that clearing the field really replaces a device stored
        // earlier.
        m_store.write(Setting::PortDevice, portDevice());
        if (m_writeObserver)
            m_writeObserver(QString::fromLatin1(Setting::PortDevice.section),
                            QString::fromLatin1(Setting::PortDevice.name));
        writeInteger(Setting::Timing, timing());
        writeInteger(Setting::KeyingEdge, keyingEdgeMs());
        writeInteger(Setting::IntroduceNewCharacters, introduceNewCharacters() ? 1 : 0);
        // Written only when changed, so the settings of a learner who leaves them alone stay
        // as they were.
        for (const auto &[setting, value] :
             {std::pair{&Setting::FavourWeak, favourWeak() ? 1 : 0},
              std::pair{&Setting::TypeWhileListening, typeWhileListening() ? 1 : 0}}) {
            if (m_store.read(*setting) != value)
                writeInteger(*setting, value);
        }
        // These compare with the store as well; a device marked as not available gives back its
        // stored name, so it causes no write.
        writeIfChanged(Setting::SoundDevice, soundDevice());
        writeIfChanged(Setting::Theme, theme());
    }
    // Raised only around accept(), so that closeEvent() lets through a close that comes with it;
    // lowered again because the same dialog object can be opened again.
    m_closingByOk = true;
    accept();
    m_closingByOk = false;
}

void TConfigureForm::reject()
{
    // No way out but OK: Escape and the window manager's close are ignored.
}

void TConfigureForm::setVisible(bool visible)
{
    // Only a change from hidden to shown places the dialog; showing it again while it is open
    // leaves it where the user moved it.
    if (visible && !isVisible()) {
        // On the screen, not over the main window: placed here, the dialog is not moved to
        // its owner's centre.
        const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        // Uses the screen the owner's window is on, or the primary one without an owner; with no
        // screen at all the dialog is not moved.
        if (QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            // The available area leaves out task bars. In an area of 1920 by 1040 at the origin, a
            // frame of 696 by 398 gets its top left corner at 612, 321.
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::setVisible(visible);
}

void TConfigureForm::showEvent(QShowEvent *event)
{
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Reloading then would throw away the changes made since the dialog was opened.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TConfigureForm::closeEvent(QCloseEvent *event)
{
    // While the dialog is shown, a close passes only when OK has asked for it; when it is already
    // hidden there is nothing left to hold open.
    if (m_closingByOk || !isVisible())
        event->accept();
    else
        event->ignore();
}
