#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QStringList>

#include "settings/SettingKeys.h"
#include "settings/SettingsBinding.h"

class KeyCaptureButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class CharacterList;
class RadioGroup;
class SettingsStore;
class TDefineMorseForm;

/// The setup dialog "Configure Codes": session length, starting delay, sound-device mode,
/// rig-control port, learning order, dither and fist sizes, MP3 bit rate, effective-speed
/// mode, the enabled characters of the lesson, the word-list filters and the learner's own key
/// (its source and device, the keyer, the sidetone). Created once at
/// program start and shown modally by the main window; its only way out is OK, which writes
/// every value back to the store. Main thread only.
class TConfigureForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCharacterBoxes = 70;
    static constexpr int kLetterBoxes = 26;
    /// A lesson holds at most 64 characters, so boxes from this tag on never show.
    static constexpr int kMaxLessonCharacters = 64;

    /// Reads "Session" into the session length (once; later openings keep the live value).
    /// The store must outlive the dialog. Creates the define dialog as well.
    explicit TConfigureForm(SettingsStore &store, QWidget *parent = nullptr);
    ~TConfigureForm() override;

    // What the main window does around an opening.

    /// Sets the number of characters of the current lesson; the next opening shows as many
    /// character boxes. Does not touch the boxes themselves.
    void setLessonSize(int count) { m_lessonSize = count; }
    int lessonSize() const { return m_lessonSize; }
    /// Shows or hides the "Common Words" tab (shown only while the lesson holds every
    /// character).
    void setCommonWordsTabVisible(bool visible);
    bool commonWordsTabVisible() const;
    /// Both of the above at once: lessonSize characters, and the "Common Words" tab only
    /// when lessonSize equals the largest lesson size.
    void prepareForOpening(int lessonSize, int maxLessonSize);

    /// Sets the lesson size and refreshes the character boxes from "Session1" and
    /// "Session2": boxes with tag below count show, checked by their mask bit; the others
    /// hide unchecked. Called on every opening and by the main window when the lesson changes.
    void UpdateCharacterBoxes(int count);
    /// Gives the character box with tag index (master position index + 1) the caption text
    /// in upper case. Indexes outside 0..69 are ignored.
    void SetCharacterCaption(int index, const QString &text);
    /// SetCharacterCaption(p - 1, display text of entry p) for every position p from 1 to
    /// list.size() - 1; what the master list's build listener calls.
    void SetCharacterCaptions(const CharacterList &list);

    // The live values, read by the rest of the program and copied back after the dialog closes.

    /// Session length in minutes (1..60), as the spinner shows it now.
    int sessionLength() const;
    /// Starting delay in seconds (1..60).
    int startingPause() const;
    /// True when "Use MFJ 418 Learning Order" is checked (a grayed box counts as unchecked).
    bool useMfj() const;
    /// True when "Favour Recently Added Characters" is checked.
    bool favourRecent() const;
    /// True when "Introduce New Characters" is checked.
    bool introduceNewCharacters() const;
    /// True when "Favour Weak Characters" is checked.
    bool favourWeak() const;
    /// True when "Type while listening" is checked.
    bool typeWhileListening() const;
    /// Allowed starting letters of words: bit n for the n-th letter (A = bit 0).
    std::uint32_t wordFilter() const { return m_wordFilter; }
    /// Longest word used, in characters (2..100).
    int maxWordLength() const;
    bool callbackChecked() const;
    /// Rig-control port index: 0 off, n = COMn; -1 when none is chosen.
    int portIndex() const;
    /// The serial device typed or chosen for the rig control, trimmed; empty when none.
    QString portDevice() const;
    /// The sound output devices offered after "System default", by name. Main thread only.
    void setSoundDevices(const QStringList &names);
    /// The chosen sound output device by name; empty for the system default.
    QString soundDevice() const;
    /// The chosen theme: 0 as the desktop prefers, 1 light, 2 dark.
    int theme() const;
    int speedDitherSize() const;
    int straightKeyFist() const;
    /// Item index of the MP3 bit rate list; -1 when the typed text is no item.
    int mp3BitRateIndex() const;
    int effectiveMode() const;
    int commonWordsSize() const;
    /// "Timing": 0 Classic, 1 Standard.
    int timing() const;
    /// "Keying Edge": the rise and fall of a mark in Standard timing, ms (2..10).
    int keyingEdgeMs() const;
    /// The MIDI input ports offered after "First MIDI device", by name. Main thread only.
    void setMidiPorts(const QStringList &ports);
    /// The sound input devices offered after "System default", by name. Main thread only.
    void setSoundInputDevices(const QStringList &names);
    /// The serial device of the key, trimmed; empty when none.
    QString keySerialDevice() const;
    /// The chosen MIDI port of the key; empty for the first one offered.
    QString keyMidiPort() const;
    /// The chosen sound input of the key; empty for the system default.
    QString keySoundInput() const;

    /// The define-characters dialog that the Define button opens.
    TDefineMorseForm *defineForm() const { return m_defineForm; }

    /// Called after each value OK writes, with its section and name, in writing order.
    /// For diagnostics and tests; empty by default.
    void setWriteObserver(std::function<void(const QString &section, const QString &name)> f)
    {
        m_writeObserver = std::move(f);
    }
    /// The settings OK writes first, from its table, in that order. Main thread only.
    std::vector<const IntSetting *> okWriteOrder() const;

    // What the dialog's buttons and boxes run.

    /// Loads the controls from the store; runs on every opening.
    void loadFromStore();
    /// Writes every value in the fixed order, then closes the dialog with Accepted.
    void storeAndClose();
    void uncheckAllCharacters();
    void checkAllCharacters();
    void uncheckAllWordLetters();
    void checkAllWordLetters();
    void takeWordLetterBox(QCheckBox *box);
    /// Opens the define-characters dialog modally.
    void defineCharacters();

    /// Never closes the dialog: only OK does.
    void reject() override;
    /// Centres the dialog on the screen of the window that opens it at every opening.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildDialog();
    QWidget *buildGeneralTab();
    QWidget *buildCharacterTab();
    QWidget *buildCommonWordsTab();
    void setCharacterBoxesChecked(bool checked);
    void setLetterBoxesChecked(bool checked);
    // Lists the serial devices there are in list and shows stored as its text.
    static void loadSerialDevice(QComboBox *list, const QString &stored);
    // The group boxes of the general page, each with its controls.
    QGroupBox *buildMp3Group(QWidget *page);
    void buildTimingGroup(QWidget *page);
    QGroupBox *buildLearningOrderGroup(QWidget *page);
    void buildRigControlGroup(QWidget *page);
    QGroupBox *buildSessionLengthGroup(QWidget *page);
    QGroupBox *buildStartingDelayGroup(QWidget *page);
    QGroupBox *buildSoundCardGroup(QWidget *page);
    QGroupBox *buildAppearanceGroup(QWidget *parent);
    void loadSoundDevice(const QString &stored);
    // A device list of none (stored as empty) and names; stored chosen, shown as not
    // available when it is not among them.
    void loadDeviceChoice(QComboBox *list, const QString &none, const QStringList &names,
                          const QString &stored);
    // The key page: the key source and its devices, the keyer and the sidetone.
    QWidget *buildKeyTab();
    QGroupBox *buildKeySourceGroup(QWidget *page);
    QGroupBox *buildKeyerGroup(QWidget *page);
    // Only the devices of the chosen key source can be changed.
    void enableKeyDevices();
    // The word filter and the letter boxes that show it.
    void loadWordFilter(int stored);
    /// A spin edit's value; a text that is no number reads as the minimum.
    static int spinValue(const QSpinBox *spin);
    // The lesson mask of stored word 0 ("Session1") or 1 ("Session2") as the boxes show it.
    int sessionMask(int word) const;
    // Each setting OK writes bound to its control, in the order of the writes; opening loads
    // the controls from it in the same order.
    std::vector<SettingsBinding::Entry> okWriteTable();

    SettingsStore &m_store;
    std::unique_ptr<SettingsBinding> m_okWrites;
    int m_lessonSize = 0;
    std::uint32_t m_wordFilter = 0;
    bool m_closingByOk = false;
    std::function<void(const QString &, const QString &)> m_writeObserver;

    QTabWidget *m_pages = nullptr;
    int m_commonWordsTab = -1;
    QPushButton *m_okayButton = nullptr;

    RadioGroup *m_straightKeyFist = nullptr;
    RadioGroup *m_speedDitherSize = nullptr;
    QComboBox *m_mp3ComboBox = nullptr;
    RadioGroup *m_effectiveSpeed = nullptr;
    RadioGroup *m_timing = nullptr;
    QSpinBox *m_keyingEdge = nullptr;
    QCheckBox *m_mfjOrder = nullptr;
    QCheckBox *m_recentAdditions = nullptr;
    QCheckBox *m_introduceCharacters = nullptr;
    QCheckBox *m_favourWeak = nullptr;
    QCheckBox *m_typeWhileListening = nullptr;
    RadioGroup *m_comPort = nullptr;
    QComboBox *m_portDevice = nullptr;
    QSpinBox *m_sessionLength = nullptr;
    QSpinBox *m_startingPause = nullptr;
    QCheckBox *m_callback = nullptr;
    QComboBox *m_soundDevice = nullptr;
    QStringList m_soundDevices;
    QComboBox *m_theme = nullptr;

    std::array<QCheckBox *, kCharacterBoxes> m_characterBoxes{};
    std::array<QCheckBox *, kLetterBoxes> m_letterBoxes{};
    RadioGroup *m_commonWordsSize = nullptr;
    QSpinBox *m_wordLength = nullptr;

    QComboBox *m_keySource = nullptr;
    QComboBox *m_keySerialDevice = nullptr;
    QComboBox *m_keyMidiPort = nullptr;
    QStringList m_midiPorts;
    QSpinBox *m_keyMidiDitNote = nullptr;
    QSpinBox *m_keyMidiDahNote = nullptr;
    QSpinBox *m_keyMidiStraightNote = nullptr;
    KeyCaptureButton *m_keyboardDitKey = nullptr;
    KeyCaptureButton *m_keyboardDahKey = nullptr;
    KeyCaptureButton *m_keyboardStraightKey = nullptr;
    QComboBox *m_keySoundInput = nullptr;
    QStringList m_soundInputs;
    RadioGroup *m_keyerMode = nullptr;
    QSpinBox *m_keyerSpeed = nullptr;
    QSpinBox *m_keyerWeighting = nullptr;
    QCheckBox *m_swapPaddles = nullptr;
    QCheckBox *m_sidetone = nullptr;

    TDefineMorseForm *m_defineForm = nullptr;
};
