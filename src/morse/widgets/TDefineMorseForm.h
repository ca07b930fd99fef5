#pragma once

#include <optional>
#include <vector>

#include <QDialog>

#include "morse/MorseDefinition.h"

class QComboBox;
class QGroupBox;
class QHideEvent;
class QLineEdit;
class QPushButton;
class QShowEvent;
class SettingsStore;

/// The dialog that defines the user's own Morse characters. It reads the definitions from the
/// store each time it opens and writes them back, packed from slot 1, each time it closes,
/// whichever way it is closed. Main thread only.
class TDefineMorseForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxDefinitions = 24;

    explicit TDefineMorseForm(SettingsStore &store, QWidget *parent = nullptr);
    ~TDefineMorseForm() override;

    /// Reads the definitions afresh and selects the first one. Runs when the dialog shows.
    void loadDefinitions();
    /// Writes the definitions back. Runs when the dialog hides or closes.
    void storeDefinitions();
    /// Appends the definition "New" / "-.-.-" and makes it current.
    void addDefinition();
    /// Removes the selected definition and selects the first one left.
    void deleteDefinition();
    /// Makes the selected definition current and shows its texts.
    void selectDefinition();
    /// The current definition takes the display field's text.
    void takeDisplayText();
    /// The current definition takes the code field's text, unchecked.
    void takeCode();
    /// Closes the dialog.
    void finishEditing();

    /// The definitions as edited so far, in slot order.
    const std::vector<MorseDefinition> &definitions() const { return m_definitions; }
    /// Index of the current definition in definitions(), none when there is none.
    std::optional<int> currentDefinition() const { return m_current; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QGroupBox *buildStepOne();
    QGroupBox *buildStepTwo();
    QGroupBox *buildStepThree();
    void refillSelector(int selectIndex);
    void updateNewButton();
    void setEditTexts(const QString &display, const QString &code);

    SettingsStore &m_store;
    std::vector<MorseDefinition> m_definitions;
    std::optional<int> m_current;
    bool m_open = false;
    bool m_settingTexts = false; // the fields are being filled, not edited

    QComboBox *m_definedComboBox = nullptr;
    QLineEdit *m_displayEdit = nullptr;
    QLineEdit *m_contentEdit = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_doneButton = nullptr;
};
