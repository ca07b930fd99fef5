/*
 * Runs a modal settings dialog whose controls are tied to the store by one table of read and load
 * functions. Each opening loads the controls through that table and then sets the character boxes
 * from the two stored masks; OK writes the table back in one batch and closes. The word filter is
 * held as a bit mask beside its letter boxes, and the lesson size decides which character boxes
 * show. The table needs the controls to exist, so the pages are built before it. Other ways of
 * closing are refused while the dialog is visible.
 */
#include "app/widgets/TConfigureForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/widgets/ConfigureFormParts.h"
#include "app/widgets/KeyCaptureButton.h"
#include "morse/CharacterList.h"
#include "morse/widgets/TDefineMorseForm.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/CheckBoxState.h"
#include "settings/widgets/RadioGroup.h"

using namespace ConfigureFormParts;

// CustomizeWindowHint with nothing but the title hint asks for a title bar without a close button,
// in keeping with reject() and closeEvent(), which refuse to close.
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
    // The index is kept because the page is later shown and hidden by number; hiding a page does
    // not renumber the others.
    m_commonWordsTab = m_pages->addTab(buildCommonWordsTab(), tr("Common Words"));
    m_pages->addTab(buildKeyTab(), tr("Key Setup"));
    m_pages->setCurrentIndex(0);

    m_okayButton = new QPushButton(tr("OK"), this);
    m_okayButton->setObjectName(QStringLiteral("OkayButton"));
    m_okayButton->setToolTip(tr("Finished!"));
    m_okayButton->setDefault(true);
    connect(m_okayButton, &QPushButton::clicked, this, &TConfigureForm::storeAndClose);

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
    // Must come after the four pages are built: the table copies control pointers out of the
    // members while it is made, and until a page fills them those members are null.
    m_okWrites = std::make_unique<SettingsBinding>(okWriteTable());

    buildDialog();
    // The usual width, or the least the controls need; the wrapped notes then take the
    // height they need at that width.
    const int width = std::max(696, minimumSizeHint().width());
    const int height
        = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : sizeHint().height();
    // Fixed once, from the texts and fonts at construction. A least width of 720 gives 720 and one
    // of 600 gives 696; the height never falls below 398.
    setFixedSize(width, std::max(398, height));
}

TConfigureForm::~TConfigureForm() = default;

void TConfigureForm::buildDialog()
{
    m_sessionLength->setValue(m_store.read(Setting::Session));
}

void TConfigureForm::setCommonWordsTabVisible(bool visible)
{
    // Leaves the page before hiding it, so that the first page comes up rather than whichever
    // neighbour the tab widget would pick.
    if (!visible && m_pages->currentIndex() == m_commonWordsTab)
        m_pages->setCurrentIndex(0);
    m_pages->setTabVisible(m_commonWordsTab, visible);
}

bool TConfigureForm::commonWordsTabVisible() const
{
    return m_pages->isTabVisible(m_commonWordsTab);
}

// Only the number of characters is kept here. The character boxes follow when the dialog is shown
// and loadFromStore passes that number to UpdateCharacterBoxes.
void TConfigureForm::prepareForOpening(int lessonSize, int maxLessonSize)
{
    setLessonSize(lessonSize);
    setCommonWordsTabVisible(lessonSize == maxLessonSize);
}

void TConfigureForm::loadFromStore()
{
    // The values OK writes, from the same table; "Session" is deliberately not reloaded: the
    // spinner is the live session length.
    m_okWrites->load(m_store);
    // The table's entries for the two masks have no load function, so the character boxes are
    // brought up to date here, for the lesson size last set.
    UpdateCharacterBoxes(m_lessonSize);
}

void TConfigureForm::loadWordFilter(int stored)
{
    // Set before the boxes, so that when a changed box runs its toggled handler, the handler
    // writes back the bit that is already there. A stored 5, binary 101, checks A and C and clears
    // the other letters. Bits that belong to no box stay as they were stored and are written back
    // by OK.
    m_wordFilter = static_cast<std::uint32_t>(stored);
    for (QCheckBox *box : m_letterBoxes) {
        const int tag = box->property(kTagProperty).toInt();
        box->setText(QString(QLatin1Char(static_cast<char>('A' + tag))));
        box->setChecked((m_wordFilter >> tag) & 1u);
    }
}

void TConfigureForm::loadSerialDevice(QComboBox *list, const QString &stored)
{
    list->clear();
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports)
        list->addItem(port.systemLocation());
    // Comes last because adding the first item to an empty combo box selects it and changes the
    // edit text. Set any earlier, a stored device that is unplugged now would be replaced by the
    // first port found. An empty stored name leaves the field empty.
    list->setEditText(stored);
}

void TConfigureForm::setSoundDevices(const QStringList &names)
{
    m_soundDevices = names;
    // An open dialog rebuilds its list around the choice it shows now, not the stored one, so a
    // choice not yet confirmed by OK survives. A hidden dialog needs nothing here, as the next
    // opening loads the new names.
    if (isVisible())
        loadSoundDevice(soundDevice());
}

void TConfigureForm::loadSoundDevice(const QString &stored)
{
    loadDeviceChoice(m_soundDevice, tr("System default"), m_soundDevices, stored);
}

void TConfigureForm::loadDeviceChoice(QComboBox *list, const QString &none,
                                      const QStringList &names, const QString &stored)
{
    list->clear();
    // The item's data, not its text, is what gets read back and stored. The default entry carries
    // an empty string, and a missing device "USB Audio" reads "USB Audio (not available)" in the
    // list while its data stays "USB Audio". Keep the two apart when changing a caption.
    list->addItem(none, QString());
    for (const QString &name : names)
        list->addItem(name, name);
    if (stored.isEmpty()) {
        list->setCurrentIndex(0);
        return;
    }
    int index = list->findData(stored);
    if (index < 0) {
        // A device that is gone stays chosen, so that OK does not forget it; the default
        // serves meanwhile.
        list->addItem(tr("%1 (not available)").arg(stored), stored);
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
}

QString TConfigureForm::soundDevice() const
{
    return m_soundDevice->currentData().toString();
}

int TConfigureForm::theme() const
{
    // A combo box with nothing selected has index -1, which counts as 0 here.
    return std::max(0, m_theme->currentIndex());
}

// Takes the checks from the stored masks, not from the boxes, so a call while the dialog is open
// drops the character choices that OK has not written yet.
void TConfigureForm::UpdateCharacterBoxes(int count)
{
    m_lessonSize = count;
    // Unsigned, because a mask with bit 31 set is stored as a negative int, and the bits are to be
    // tested by plain right shifts.
    const auto session1 = static_cast<std::uint32_t>(m_store.read(Setting::Session1));
    const auto session2 = static_cast<std::uint32_t>(m_store.read(Setting::Session2));
    for (QCheckBox *box : m_characterBoxes) {
        const int tag = box->property(kTagProperty).toInt();
        if (tag < count && tag < kMaxLessonCharacters) {
            // Tags 0 to 31 are bits of the first mask and 32 to 63 of the second: tag 35 is bit 3
            // of session2. The test above keeps tags of 64 and more out, for which the shift would
            // be too wide.
            const bool enabled = tag < 32 ? (session1 >> tag) & 1u : (session2 >> (tag - 32)) & 1u;
            box->setVisible(true);
            box->setChecked(enabled);
        } else {
            box->setVisible(false);
            box->setChecked(false);
        }
    }
}

void TConfigureForm::SetCharacterCaption(int index, const QString &text)
{
    if (index < 0 || index >= kCharacterBoxes)
        return;
    // Finds the box by its slot in the array, while the other methods go by the tag property, so
    // the box in slot i has to carry tag i. Upper case comes first and the doubling of '&' last,
    // as the latter is only for display.
    m_characterBoxes[index]->setText(literalCaption(text.toUpper()));
}

void TConfigureForm::SetCharacterCaptions(const CharacterList &list)
{
    // Position 0 of the list has no box. Position 1 captions slot 0 and position 70 slot 69;
    // longer lists are cut off by the range check in SetCharacterCaption.
    for (int p = 1; p < list.size(); ++p)
        SetCharacterCaption(p - 1, QString::fromLatin1(list.at(p).display));
}

void TConfigureForm::setCharacterBoxesChecked(bool checked)
{
    for (QCheckBox *box : m_characterBoxes) {
        // isHidden() is true just for boxes hidden on purpose, that is, outside the lesson.
        // isVisible() would also be false for boxes on a page that is not in front.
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

void TConfigureForm::uncheckAllCharacters()
{
    setCharacterBoxesChecked(false);
}

void TConfigureForm::checkAllCharacters()
{
    setCharacterBoxesChecked(true);
}

void TConfigureForm::uncheckAllWordLetters()
{
    setLetterBoxesChecked(false);
}

void TConfigureForm::checkAllWordLetters()
{
    setLetterBoxesChecked(true);
}

void TConfigureForm::takeWordLetterBox(QCheckBox *box)
{
    const int tag = box->property(kTagProperty).toInt();
    // A shift by 32 or more, or by a negative count, is undefined for a 32-bit value, so such a
    // tag is dropped.
    if (tag < 0 || tag > 31)
        return;
    const std::uint32_t bit = 1u << tag;
    // Touches one bit and leaves the rest: with a filter of 7 (A, B and C), unchecking C, tag 2,
    // clears bit value 4 and leaves 3. Setting a bit that is already set changes nothing, so
    // repeated calls do no harm.
    if (box->isChecked())
        m_wordFilter |= bit;
    else
        m_wordFilter &= ~bit;
}

void TConfigureForm::defineCharacters()
{
    // Runs its own event loop and returns when that dialog is closed; this one stays open beneath
    // it.
    m_defineForm->exec();
}

int TConfigureForm::spinValue(const QSpinBox *spin)
{
    bool ok = false;
    // Reads the text instead of value(), so a number still being typed counts even if the spin box
    // has not taken it over yet. cleanText() leaves out any prefix or suffix. With a range of 1 to
    // 60, an empty field gives 1 and a text of 0 is clamped to 1.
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

bool TConfigureForm::useMfj() const
{
    // Compares the state because isChecked() is also true for a grayed box. The table stores the
    // state through storedCheckState instead of this answer.
    return m_mfjOrder->checkState() == Qt::Checked;
}

bool TConfigureForm::introduceNewCharacters() const
{
    return m_introduceCharacters->isChecked();
}

bool TConfigureForm::favourRecent() const
{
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

int TConfigureForm::mp3BitRateIndex() const
{
    // The list has an edit field: only a text that names an item selects it.
    return m_mp3ComboBox->findText(m_mp3ComboBox->currentText(), Qt::MatchFixedString);
}

int TConfigureForm::effectiveMode() const
{
    return m_effectiveSpeed->itemIndex();
}

int TConfigureForm::timing() const
{
    // Anything but item 1 counts as 0, including -1 when no item is chosen.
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

int TConfigureForm::sessionMask(int word) const
{
    // Hidden boxes count as unchecked, so bits above the lesson are cleared.
    std::uint32_t masks[2] = {0, 0};
    for (const QCheckBox *box : m_characterBoxes) {
        const int tag = box->property(kTagProperty).toInt();
        // isHidden() and not isVisible(): when OK is pressed with another page in front, no
        // character box is visible, and the masks would come out as 0. A checked box with tag 35
        // sets bit 35 % 32 = 3 in word 35 / 32 = 1.
        if (tag < kMaxLessonCharacters && !box->isHidden() && box->isChecked())
            masks[tag / 32] |= 1u << (tag % 32);
    }
    return static_cast<int>(masks[word]);
}

std::vector<SettingsBinding::Entry> TConfigureForm::okWriteTable()
{
    // These three helpers hold the control's pointer as it is when the table is made, whereas the
    // functions that capture `this` look the member up at each call. A control replaced later
    // would leave the helpers with the old one.
    const auto group = [](RadioGroup *group) {
        return [group](int index) {
            group->setItemIndex(index);
        };
    };
    const auto check = [](QCheckBox *box) {
        return [box](int state) {
            loadCheckState(box, state);
        };
    };
    const auto spin = [](QSpinBox *spin) {
        return [spin](int value) {
            spin->setValue(value);
        };
    };
    // An entry names the setting, a function that reads the value to store and one that puts a
    // stored value into the control, with a write mode where the default does not serve. An empty
    // load function means the control is filled elsewhere, so opening the dialog does not touch it
    // through the table.
    return {
        SettingBinding{&Setting::Callback, [this] { return callbackChecked() ? 1 : 0; },
                       [this](int value) {
                           // Only a stored 1 checks the box; a stored 2, say, loads as unchecked,
                           // and the read function then gives 0.
                           m_callback->setChecked(value == 1);
                       }},
        // Loaded once, when the dialog is made.
        SettingBinding{&Setting::Session, [this] { return sessionLength(); }, {}},
        SettingBinding{&Setting::Pause, [this] { return startingPause(); }, spin(m_startingPause)},
        SettingBinding{&Setting::Port, [this] { return portIndex(); }, group(m_comPort)},
        SettingBinding{&Setting::UseMfj, [this] { return storedCheckState(m_mfjOrder); },
                       check(m_mfjOrder)},
        SettingBinding{&Setting::SpeedDitherSize, [this] { return speedDitherSize(); },
                       group(m_speedDitherSize)},
        SettingBinding{&Setting::StraightKeyFist, [this] { return straightKeyFist(); },
                       group(m_straightKeyFist)},
        SettingBinding{&Setting::FavourRecent,
                       [this] { return storedCheckState(m_recentAdditions); },
                       check(m_recentAdditions)},
        SettingBinding{&Setting::Mp3BitRate, [this] { return mp3BitRateIndex(); },
                       [this](int index) {
                           // An index outside the list selects nothing. That includes the -1
                           // mp3BitRateIndex gives when the typed text names no item, so such a
                           // value can be stored and loaded again.
                           m_mp3ComboBox->setCurrentIndex(
                               index >= 0 && index < m_mp3ComboBox->count() ? index : -1);
                       }},
        SettingBinding{&Setting::EffectiveMode, [this] { return effectiveMode(); },
                       group(m_effectiveSpeed)},
        // Both masks are loaded by UpdateCharacterBoxes, which the main window calls as well.
        SettingBinding{&Setting::Session1, [this] { return sessionMask(0); }, {}},
        SettingBinding{&Setting::Session2, [this] { return sessionMask(1); }, {}},
        SettingBinding{&Setting::WordFilter, [this] { return static_cast<int>(m_wordFilter); },
                       [this](int value) {
                           loadWordFilter(value);
                       }},
        SettingBinding{&Setting::CommonWordsSize, [this] { return commonWordsSize(); },
                       group(m_commonWordsSize)},
        SettingBinding{&Setting::MaxWordLength, [this] { return maxWordLength(); },
                       spin(m_wordLength)},
        // Our own additions from here on, written only when changed, so the settings of a
        // learner who leaves them alone stay as they were.
        TextSettingBinding{
            &Setting::PortDevice, [this] { return portDevice(); },
            [this](const QString &stored) { loadSerialDevice(m_portDevice, stored); },
            SettingWrite::WhenChanged},
        SettingBinding{&Setting::Timing, [this] { return timing(); },
                       [this](int value) { m_timing->setItemIndex(value == 0 ? 0 : 1); },
                       SettingWrite::WhenChanged},
        // After the timing, which decides whether the edge may be set.
        SettingBinding{&Setting::KeyingEdge, [this] { return keyingEdgeMs(); },
                       [this](int value) {
                           // Set even where the next line disables the spinner. A disabled spinner
                           // still holds its text, so reading it for OK gives the loaded edge and
                           // not the minimum.
                           m_keyingEdge->setValue(value);
                           m_keyingEdge->setEnabled(m_timing->itemIndex() == 1);
                       },
                       SettingWrite::WhenChanged},
        SettingBinding{&Setting::IntroduceNewCharacters,
                       [this] { return introduceNewCharacters() ? 1 : 0; },
                       [this](int value) { m_introduceCharacters->setChecked(value != 0); },
                       SettingWrite::WhenChanged},
        SettingBinding{&Setting::FavourWeak, [this] { return favourWeak() ? 1 : 0; },
                       [this](int value) { m_favourWeak->setChecked(value != 0); },
                       SettingWrite::WhenChanged},
        SettingBinding{&Setting::TypeWhileListening,
                       [this] { return typeWhileListening() ? 1 : 0; },
                       [this](int value) { m_typeWhileListening->setChecked(value != 0); },
                       SettingWrite::WhenChanged},
        TextSettingBinding{&Setting::SoundDevice, [this] { return soundDevice(); },
                           [this](const QString &stored) { loadSoundDevice(stored); },
                           SettingWrite::WhenChanged},
        SettingBinding{&Setting::Theme, [this] { return theme(); },
                       [this](int value) {
                           // A stored number with no matching item falls back to the first one, so
                           // the list always has a selection after loading.
                           m_theme->setCurrentIndex(value >= 0 && value < m_theme->count() ? value
                                                                                           : 0);
                       },
                       SettingWrite::WhenChanged},
        // The learner's own key, the keyer and the sidetone.
        SettingBinding{
            &Setting::KeySource, [this] { return std::max(0, m_keySource->currentIndex()); },
            [this](int value) { m_keySource->setCurrentIndex(value); }, SettingWrite::WhenChanged},
        TextSettingBinding{
            &Setting::KeySerialDevice, [this] { return keySerialDevice(); },
            [this](const QString &stored) { loadSerialDevice(m_keySerialDevice, stored); },
            SettingWrite::WhenChanged},
        TextSettingBinding{&Setting::KeyMidiPort, [this] { return keyMidiPort(); },
                           [this](const QString &stored) {
                               // The port names are looked up when the entry is loaded, not when
                               // the table is made, so names that arrive between two openings are
                               // offered at the next one.
                               loadDeviceChoice(m_keyMidiPort, tr("First MIDI device"), m_midiPorts,
                                                stored);
                           },
                           SettingWrite::WhenChanged},
        SettingBinding{&Setting::KeyMidiDitNote, [this] { return spinValue(m_keyMidiDitNote); },
                       spin(m_keyMidiDitNote), SettingWrite::WhenChanged},
        SettingBinding{&Setting::KeyMidiDahNote, [this] { return spinValue(m_keyMidiDahNote); },
                       spin(m_keyMidiDahNote), SettingWrite::WhenChanged},
        SettingBinding{&Setting::KeyMidiStraightNote,
                       [this] { return spinValue(m_keyMidiStraightNote); },
                       spin(m_keyMidiStraightNote), SettingWrite::WhenChanged},
        SettingBinding{
            &Setting::KeyboardDitScanCode, [this] { return m_keyboardDitKey->scanCode(); },
            [this](int value) { m_keyboardDitKey->setScanCode(value); }, SettingWrite::WhenChanged},
        SettingBinding{
            &Setting::KeyboardDahScanCode, [this] { return m_keyboardDahKey->scanCode(); },
            [this](int value) { m_keyboardDahKey->setScanCode(value); }, SettingWrite::WhenChanged},
        SettingBinding{&Setting::KeyboardStraightScanCode,
                       [this] { return m_keyboardStraightKey->scanCode(); },
                       [this](int value) { m_keyboardStraightKey->setScanCode(value); },
                       SettingWrite::WhenChanged},
        TextSettingBinding{&Setting::KeySoundInputDevice, [this] { return keySoundInput(); },
                           [this](const QString &stored) {
                               loadDeviceChoice(m_keySoundInput, tr("System default"),
                                                m_soundInputs, stored);
                           },
                           SettingWrite::WhenChanged},
        SettingBinding{&Setting::KeyerMode, [this] { return m_keyerMode->itemIndex(); },
                       group(m_keyerMode), SettingWrite::WhenChanged},
        SettingBinding{&Setting::KeyerWpm, [this] { return spinValue(m_keyerSpeed); },
                       spin(m_keyerSpeed), SettingWrite::WhenChanged},
        SettingBinding{&Setting::KeyerWeighting, [this] { return spinValue(m_keyerWeighting); },
                       spin(m_keyerWeighting), SettingWrite::WhenChanged},
        SettingBinding{&Setting::SwapPaddles, [this] { return m_swapPaddles->isChecked() ? 1 : 0; },
                       [this](int value) { m_swapPaddles->setChecked(value != 0); },
                       SettingWrite::WhenChanged},
        SettingBinding{&Setting::SidetoneOn, [this] { return m_sidetone->isChecked() ? 1 : 0; },
                       [this](int value) { m_sidetone->setChecked(value != 0); },
                       SettingWrite::WhenChanged},
    };
}

std::vector<const IntSetting *> TConfigureForm::okWriteOrder() const
{
    return m_okWrites->order();
}

// The inner block ends the batch before accept() runs, so code that reacts to the closing of the
// dialog does not run inside the batch. The write observer does run inside it, once for each value
// written.
void TConfigureForm::storeAndClose()
{
    {
        // Every value in one rewrite of the settings file.
        const SettingsStore::Batch batch(m_store);
        m_okWrites->writeAll(m_store, [this](const char *section, const char *name) {
            if (m_writeObserver)
                m_writeObserver(QString::fromLatin1(section), QString::fromLatin1(name));
        });
    }
    // Where accept() closes the window by way of a close event, closeEvent() lets it through
    // because of this flag. It is lowered again right after, since the same dialog object serves
    // later openings too.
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
    // Only the change from hidden to shown places the dialog. A further call while it is open
    // leaves it where the user has moved it.
    if (visible && !isVisible()) {
        // On the screen, not over the main window: placed here, the dialog is not moved to
        // its owner's centre.
        const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
            // move() sets the corner of the window including its frame, so the frame's rectangle
            // is centred rather than that of the contents. The available geometry leaves out the
            // space taken by panels and docks where the platform reports it.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::setVisible(visible);
}

void TConfigureForm::showEvent(QShowEvent *event)
{
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Loading then would overwrite whatever the user has changed since the dialog was
    // opened. The load comes before the base class call, so the controls hold their values by the
    // time that runs.
    if (!event->spontaneous())
        loadFromStore();
    QDialog::showEvent(event);
}

void TConfigureForm::closeEvent(QCloseEvent *event)
{
    // A visible dialog accepts the event only while storeAndClose is closing it. When it is
    // already hidden there is nothing to keep open, and the event is accepted.
    if (m_closingByOk || !isVisible())
        event->accept();
    else
        event->ignore();
}
