/*
 * Builds the page for the key a learner sends with and reads back what is chosen on it.
 * buildKeyTab sets two groups side by side, and the widgets they make are kept in members that the
 * other methods work on. The index of the key source list drives enableKeyDevices, which leaves
 * usable just the controls of the chosen source. The setters keep the lists of MIDI ports and
 * sound inputs in the form, since they are needed both while the page is built and while it is on
 * screen. The getters read the boxes directly, so the page must be built before they are called.
 */
#include "app/widgets/TConfigureForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/widgets/ConfigureFormParts.h"
#include "app/widgets/KeyCaptureButton.h"
#include "settings/widgets/RadioGroup.h"

// The page of the learner's own key: where it is read, the keyer and the sidetone.

using namespace ConfigureFormParts;

namespace {
// Where each device row belongs, by the item of the key source list.
constexpr int kKeyboardSource = 0;
// Item 1, the mouse, has no constant because no row here belongs to it: choosing it disables the
// controls of every other source. The numbers must follow the order of the addItems call in
// buildKeySourceGroup, so an item put in the middle shifts those after it.
constexpr int kSerialSource = 2;
constexpr int kMidiSource = 3;
constexpr int kSoundSource = 4;

void addRow(QGridLayout *grid, const QString &caption, QWidget *control, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(control);
    // Read once, before anything is added: adding the label makes the grid grow, and a second
    // rowCount would put the control one row lower. Rows therefore stand in the order of the
    // addRow calls.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}
} // namespace

// Returns a page without a parent, so the caller has to place it in a window or delete it. The
// stretch under each group takes the spare height, and the equal factors share the width evenly.
QWidget *TConfigureForm::buildKeyTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("KeySetupTab"));
    // Two columns, each group as tall as its controls.
    auto *left = new QVBoxLayout;
    left->addWidget(buildKeySourceGroup(page));
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(buildKeyerGroup(page));
    right->addStretch();
    auto *columns = new QHBoxLayout(page);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    return page;
}

QGroupBox *TConfigureForm::buildKeySourceGroup(QWidget *page)
{
    auto *group = new QGroupBox(tr("Key"), page);
    auto *grid = new QGridLayout(group);

    m_keySource = new QComboBox(group);
    m_keySource->setObjectName(QStringLiteral("KeySourceComboBox"));
    // Filling the empty list makes item 0 current, which would already emit currentIndexChanged;
    // the signal is connected at the end of this method for that reason.
    m_keySource->addItems(
        {tr("Keyboard"), tr("Mouse"), tr("Serial port"), tr("MIDI"), tr("Sound card")});
    m_keySource->setToolTip(tr("Where your key is read when you send."));
    addRow(grid, tr("Key source:"), m_keySource, group);

    const auto keyButton = [group](const char *name, bool allowNone) {
        auto *button = new KeyCaptureButton(allowNone, group);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(tr("Press, then press the key of the keyboard that keys this "
                              "contact; Escape keeps the key it has."));
        return button;
    };
    m_keyboardDitKey = keyButton("KeyboardDitKeyButton", false);
    addRow(grid, tr("Dit key:"), m_keyboardDitKey, group);
    m_keyboardDahKey = keyButton("KeyboardDahKeyButton", false);
    addRow(grid, tr("Dah key:"), m_keyboardDahKey, group);
    // The straight key is the one button made with allowNone set; the dit and dah keys are made
    // without it.
    m_keyboardStraightKey = keyButton("KeyboardStraightKeyButton", true);
    addRow(grid, tr("Straight key:"), m_keyboardStraightKey, group);

    m_keySerialDevice = new QComboBox(group);
    m_keySerialDevice->setObjectName(QStringLiteral("KeySerialDeviceComboBox"));
    // Has to come before the placeholder is set, since a QComboBox has no line edit until it is
    // editable. NoInsert keeps a typed device name from being added to the list when Enter is
    // pressed.
    m_keySerialDevice->setEditable(true);
    m_keySerialDevice->setInsertPolicy(QComboBox::NoInsert);
    m_keySerialDevice->lineEdit()->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    m_keySerialDevice->setToolTip(tr("The serial device of the key: paddles on CTS (dit) and DSR "
                                     "(dah), a straight key on either."));
    addRow(grid, tr("Serial device:"), m_keySerialDevice, group);

    m_keyMidiPort = new QComboBox(group);
    m_keyMidiPort->setObjectName(QStringLiteral("KeyMidiPortComboBox"));
    m_keyMidiPort->setToolTip(tr("The MIDI device of the key adapter."));
    // Filled from whatever list the form holds by now, with an empty name as the choice; a list
    // that comes later goes through setMidiPorts.
    loadDeviceChoice(m_keyMidiPort, tr("First MIDI device"), m_midiPorts, QString());
    addRow(grid, tr("MIDI device:"), m_keyMidiPort, group);

    const auto noteSpin = [group](const char *name, const IntSetting &setting) {
        QSpinBox *spin = spinEdit(QString::fromLatin1(name), setting, group);
        spin->setToolTip(tr("The note number the key adapter sends for this contact."));
        return spin;
    };
    m_keyMidiDitNote = noteSpin("KeyMidiDitNoteSpinEdit", Setting::KeyMidiDitNote);
    m_keyMidiDahNote = noteSpin("KeyMidiDahNoteSpinEdit", Setting::KeyMidiDahNote);
    m_keyMidiStraightNote = noteSpin("KeyMidiStraightNoteSpinEdit", Setting::KeyMidiStraightNote);
    // Each note under its contact's name, so the page stays as narrow as the others.
    auto *notes = new QWidget(group);
    auto *notesGrid = new QGridLayout(notes);
    notesGrid->setContentsMargins(0, 0, 0, 0);
    int column = 0;
    // The pairs need one common type to form a list, which holds because the three note boxes are
    // all QSpinBox. The column moves on after the box is placed: Dit gets 0, Dah 1 and Straight 2,
    // with the label in row 0 and the box in row 1.
    for (const auto &[caption, spin] :
         {std::pair{tr("Dit"), m_keyMidiDitNote}, std::pair{tr("Dah"), m_keyMidiDahNote},
          std::pair{tr("Straight"), m_keyMidiStraightNote}}) {
        auto *label = new QLabel(caption, notes);
        label->setBuddy(spin);
        notesGrid->addWidget(label, 0, column);
        notesGrid->addWidget(spin, 1, column++);
    }
    // After the loop column is 3, an empty column that takes the spare width and keeps the three
    // boxes together on the left.
    notesGrid->setColumnStretch(column, 1);
    addRow(grid, tr("MIDI notes:"), notes, group);

    m_keySoundInput = new QComboBox(group);
    m_keySoundInput->setObjectName(QStringLiteral("KeySoundInputComboBox"));
    m_keySoundInput->setToolTip(tr("The line or microphone input that an oscillator or a rig's "
                                   "sidetone is connected to."));
    loadDeviceChoice(m_keySoundInput, tr("System default"), m_soundInputs, QString());
    addRow(grid, tr("Input device:"), m_keySoundInput, group);

    // Connected last, because the slot uses the device widgets made above and would meet unset
    // pointers earlier. The direct call then sets the state for the item that is already current,
    // for which no signal will come.
    connect(m_keySource, &QComboBox::currentIndexChanged, this, &TConfigureForm::enableKeyDevices);
    enableKeyDevices();
    return group;
}

QGroupBox *TConfigureForm::buildKeyerGroup(QWidget *page)
{
    auto *group = new QGroupBox(tr("Keyer"), page);
    auto *layout = new QVBoxLayout(group);
    m_keyerMode = new RadioGroup(
        tr("Keyer Mode"),
        {tr("Straight key"), tr("Bug"), tr("Iambic A"), tr("Iambic B"), tr("Ultimatic")}, 1, group);
    m_keyerMode->setGroupName(QStringLiteral("KeyerModeRadioGroup"));
    m_keyerMode->setToolTip(tr("How the paddles make dits and dahs; a straight key keys as it is "
                               "pressed."));
    layout->addWidget(m_keyerMode);

    // Made without a parent and filled first; addLayout hands it to the group's layout below. The
    // controls are given the group as their parent in the meantime.
    auto *grid = new QGridLayout;
    m_keyerSpeed = spinEdit(QStringLiteral("KeyerSpeedSpinEdit"), Setting::KeyerWpm, group);
    m_keyerSpeed->setSuffix(QStringLiteral(" WPM"));
    m_keyerSpeed->setToolTip(tr("The speed of the keyer's dits and dahs."));
    addRow(grid, tr("Keyer speed:"), m_keyerSpeed, group);
    m_keyerWeighting
        = spinEdit(QStringLiteral("KeyerWeightingSpinEdit"), Setting::KeyerWeighting, group);
    m_keyerWeighting->setSuffix(QStringLiteral(" %"));
    m_keyerWeighting->setToolTip(
        tr("The share of a dit and its space that sounds: 50 % is standard, more sounds heavier."));
    addRow(grid, tr("Weighting:"), m_keyerWeighting, group);
    layout->addLayout(grid);

    m_swapPaddles = new QCheckBox(tr("Swap paddles"), group);
    m_swapPaddles->setObjectName(QStringLiteral("SwapPaddlesCheckBox"));
    m_swapPaddles->setToolTip(tr("The dit paddle makes dahs and the dah paddle dits."));
    layout->addWidget(m_swapPaddles);
    m_sidetone = new QCheckBox(tr("Sidetone"), group);
    m_sidetone->setObjectName(QStringLiteral("SidetoneCheckBox"));
    m_sidetone->setToolTip(tr("Play a tone while the key is down; switch it off when a rig or "
                              "an oscillator makes its own."));
    layout->addWidget(m_sidetone);
    return group;
}

// Compares the current item with the source constants and sets the state of every device control
// anew, so it can be called at any time after the page is built. With MIDI, index 3, the port and
// the three notes are enabled and the rest disabled.
void TConfigureForm::enableKeyDevices()
{
    const int source = m_keySource->currentIndex();
    for (QWidget *w : {m_keyboardDitKey, m_keyboardDahKey, m_keyboardStraightKey})
        w->setEnabled(source == kKeyboardSource);
    m_keySerialDevice->setEnabled(source == kSerialSource);
    // The casts give the list a single element type, as a combo box and spin boxes have none in
    // common that the compiler would pick by itself.
    for (QWidget *w :
         {static_cast<QWidget *>(m_keyMidiPort), static_cast<QWidget *>(m_keyMidiDitNote),
          static_cast<QWidget *>(m_keyMidiDahNote), static_cast<QWidget *>(m_keyMidiStraightNote)})
        w->setEnabled(source == kMidiSource);
    m_keySoundInput->setEnabled(source == kSoundSource);
}

// Keeps the list in any case but refills the box only while the form is visible. The present
// choice is read before loadDeviceChoice starts to change the box, so it can be passed on as the
// one to select.
void TConfigureForm::setMidiPorts(const QStringList &ports)
{
    m_midiPorts = ports;
    if (isVisible())
        loadDeviceChoice(m_keyMidiPort, tr("First MIDI device"), m_midiPorts, keyMidiPort());
}

void TConfigureForm::setSoundInputDevices(const QStringList &names)
{
    m_soundInputs = names;
    if (isVisible())
        loadDeviceChoice(m_keySoundInput, tr("System default"), m_soundInputs, keySoundInput());
}

// Takes the text and not the item data, because a typed device has no item. Blanks around it are
// cut; an empty field gives an empty string.
QString TConfigureForm::keySerialDevice() const
{
    return m_keySerialDevice->currentText().trimmed();
}

// Reads the data stored with the item and not its caption, so a translated caption such as the
// default's is not taken for a port name.
QString TConfigureForm::keyMidiPort() const
{
    return m_keyMidiPort->currentData().toString();
}

QString TConfigureForm::keySoundInput() const
{
    return m_keySoundInput->currentData().toString();
}
