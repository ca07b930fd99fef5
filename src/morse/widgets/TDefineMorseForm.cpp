/*
 * Runs a modal dialog that edits a working copy of the user-defined Morse characters. Showing it
 * reads the copy from the store, and hiding it writes the whole copy back, so there is no way to
 * leave without saving. Row n of the selector is element n of m_definitions, and m_current names
 * the one the edit fields write to. Adding, deleting and loading change the list and then go
 * through refillSelector, which rebuilds the rows and shows the selected definition in the fields.
 */
#include "morse/widgets/TDefineMorseForm.h"

#include <algorithm>

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "settings/SettingsStore.h"

namespace {

// Six Latin-1 characters are six bytes, so a text typed here stays within the 10 bytes that
// readUserCharacters keeps.
constexpr int kDisplayMaxLength = 6;
constexpr int kFieldPointSize = 16;
constexpr char kNewDisplay[] = "New";
// Must not be empty: a slot with an empty code counts as unused, so a new definition left as it is
// would be gone at the next read.
constexpr char kNewCode[] = "-.-.-";

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLineEdit *largeEdit(const QString &name, const QString &hint, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    QFont font = edit->font();
    font.setPointSize(kFieldPointSize);
    font.setBold(true);
    edit->setFont(font);
    return edit;
}

QPushButton *button(const QString &name, const QString &caption, const QString &hint,
                    QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    // Push buttons in a QDialog are auto-default otherwise, and Enter in an edit field could then
    // click New or Delete.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Keeps a reference to the store, which must outlive the dialog. Nothing is read here; the fields
// and selector stay empty until the first showEvent.
TDefineMorseForm::TDefineMorseForm(SettingsStore &store, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_store(store)
{
    setWindowTitle(tr("Define New Morse Characters"));
    setModal(true);

    m_newButton
        = button(QStringLiteral("NewButton"), tr("New"), tr("Define a new Morse character"), this);
    m_deleteButton = button(QStringLiteral("DeleteButton"), tr("Delete"),
                            tr("Delete currently displayed Morse definition"), this);
    m_doneButton = button(QStringLiteral("DoneButton"), tr("Finish"),
                          tr("Finished defining Morse characters"), this);
    connect(m_newButton, &QPushButton::clicked, this, &TDefineMorseForm::addDefinition);
    connect(m_deleteButton, &QPushButton::clicked, this, &TDefineMorseForm::deleteDefinition);
    connect(m_doneButton, &QPushButton::clicked, this, &TDefineMorseForm::finishEditing);

    auto *steps = new QVBoxLayout;
    steps->addWidget(buildStepOne());
    steps->addWidget(buildStepTwo());
    steps->addWidget(buildStepThree());

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_newButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    buttons->addWidget(m_doneButton);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(steps, 1);
    layout->addLayout(buttons);

    // Taken once the layout is complete, so the hint covers all the texts. Each dimension grows on
    // its own: a hint of 500 by 400 gives 500 by 420.
    setFixedSize(sizeHint().expandedTo(QSize(480, 420)));
}

TDefineMorseForm::~TDefineMorseForm() = default;

QGroupBox *TDefineMorseForm::buildStepOne()
{
    auto *group = new QGroupBox(tr("Step One"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    m_definedComboBox = new QComboBox(group);
    m_definedComboBox->setObjectName(QStringLiteral("DefinedComboBox"));
    // Keeps rows from being typed in, which would break the match between row numbers and
    // m_definitions.
    m_definedComboBox->setEditable(false);
    m_definedComboBox->setToolTip(tr("Select the Morse definition to work on"));
    // Only the user's choice counts as a selection; refilling selects through the handler.
    connect(m_definedComboBox, &QComboBox::activated, this, &TDefineMorseForm::selectDefinition);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Select"), group));
    row->addWidget(m_definedComboBox, 1);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(
        wrappedLabel(tr("Select the character you wish to modfy or delete from the dropdown "
                        "list. To create a new character click on the 'New' button"),
                     group));
    layout->addLayout(row);
    return group;
}

QGroupBox *TDefineMorseForm::buildStepTwo()
{
    auto *group = new QGroupBox(tr("Step Two"), this);
    group->setObjectName(QStringLiteral("GroupBox2"));
    m_displayEdit
        = largeEdit(QStringLiteral("DisplayEdit"),
                    tr("Enter the visual representation of the Morse Character here"), group);
    m_displayEdit->setMaxLength(kDisplayMaxLength);
    // textChanged also fires when the program sets the text, hence the m_settingTexts test in the
    // handler.
    connect(m_displayEdit, &QLineEdit::textChanged, this, &TDefineMorseForm::takeDisplayText);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Displayed Character"), group));
    row->addWidget(m_displayEdit, 1);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(wrappedLabel(tr("In the box below type in the characters(s) "
                                      "that you want to see when the Morse is "
                                      "generated"),
                                   group));
    layout->addLayout(row);
    return group;
}

QGroupBox *TDefineMorseForm::buildStepThree()
{
    auto *group = new QGroupBox(tr("Step Three"), this);
    group->setObjectName(QStringLiteral("GroupBox3"));
    m_contentEdit
        = largeEdit(QStringLiteral("ContentEdit"),
                    tr("Enter the dots and dashes here to sound out the character here"), group);
    connect(m_contentEdit, &QLineEdit::textChanged, this, &TDefineMorseForm::takeCode);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Code To Generate (use . and - only)"), group));
    row->addWidget(m_contentEdit, 1);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(
        wrappedLabel(tr("In the box below enter the Morse code for the new character, use minus "
                        "for a dash and full stop (period) for a dot"),
                     group));
    layout->addLayout(row);
    return group;
}

void TDefineMorseForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A return from minimised is no new opening.
    if (event->spontaneous() || m_open)
        return;
    // Centres the window with its frame, since move() places the frame's corner and not that of
    // the client area.
    if (const QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    loadDefinitions();
}

// Reached however the dialog closes, be it Finish, Escape or the window's close button, so each of
// them saves. The m_open test keeps a hide without a preceding load from writing a list that was
// never read.
void TDefineMorseForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous() || !m_open)
        return;
    storeDefinitions();
}

void TDefineMorseForm::loadDefinitions()
{
    m_open = true;
    m_definitions = readMorseDefinitions(m_store);
    // An index left from the previous opening may not fit the list just read.
    m_current.reset();
    refillSelector(0);
}

void TDefineMorseForm::storeDefinitions()
{
    m_open = false;
    // Slots are written packed, so definitions read from slots 1 and 3 go back to slots 1 and 2.
    // One whose code was cleared is skipped at the next read.
    writeMorseDefinitions(m_store, m_definitions);
}

void TDefineMorseForm::addDefinition()
{
    if (static_cast<int>(m_definitions.size()) >= kMaxDefinitions)
        return;
    m_definitions.push_back({kNewDisplay, kNewCode});
    // Selects the new definition, which is the last row: with three before it, row 3.
    refillSelector(static_cast<int>(m_definitions.size()) - 1);
}

void TDefineMorseForm::deleteDefinition()
{
    const int index = m_definedComboBox->currentIndex();
    // With no definitions the current index is -1 and nothing is erased.
    if (index >= 0 && index < static_cast<int>(m_definitions.size()))
        m_definitions.erase(m_definitions.begin() + index);
    // Erasing moves the later definitions up by one, so the old index could now name a different
    // one.
    m_current.reset();
    refillSelector(0);
}

// Makes the selector's current row the one being edited. With an empty list both fields are
// blanked and m_current is unset, so that typing changes nothing.
void TDefineMorseForm::selectDefinition()
{
    const int index = m_definedComboBox->currentIndex();
    if (m_definitions.empty()) {
        m_current.reset();
        setEditTexts(QString(), QString());
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_definitions.size()))
        return;
    m_current = index;
    setEditTexts(m_definitions[index].display, m_definitions[index].code);
}

// Runs at every change of the field, so the working copy is always up to date and needs no
// separate apply step before saving.
void TDefineMorseForm::takeDisplayText()
{
    if (m_settingTexts || !m_current)
        return;
    const QString text = m_displayEdit->text();
    m_definitions[*m_current].display = text;
    // The selector shows the new text on the entry being edited; it must not jump to another
    // entry that happens to carry the same text, or Delete would remove the wrong definition.
    if (*m_current < m_definedComboBox->count())
        m_definedComboBox->setItemText(*m_current, text);
}

void TDefineMorseForm::takeCode()
{
    if (m_settingTexts || !m_current)
        return;
    m_definitions[*m_current].code = m_contentEdit->text();
}

// Saving is left to hideEvent, which accept() triggers by hiding the dialog.
void TDefineMorseForm::finishEditing()
{
    accept();
}

void TDefineMorseForm::refillSelector(int selectIndex)
{
    m_definedComboBox->clear();
    for (const MorseDefinition &definition : m_definitions)
        m_definedComboBox->addItem(definition.display);
    // An empty list gives -1, no selection, even when row 0 is asked for.
    m_definedComboBox->setCurrentIndex(selectIndex < m_definedComboBox->count() ? selectIndex : -1);
    // Setting the index from code does not emit activated, so the handler has to be called
    // directly.
    selectDefinition();
    updateNewButton();
}

void TDefineMorseForm::updateNewButton()
{
    m_newButton->setEnabled(static_cast<int>(m_definitions.size()) < kMaxDefinitions);
}

void TDefineMorseForm::setEditTexts(const QString &display, const QString &code)
{
    // Lowering the limit below can shorten the text still in the field and emit textChanged while
    // m_current already names the new definition. Without this flag, takeDisplayText would store
    // the old text there.
    m_settingTexts = true;
    // A stored text longer than the field's limit (edited outside the program) is shown whole;
    // the limit holds again for the next definition.
    m_displayEdit->setMaxLength(std::max<int>(kDisplayMaxLength, display.size()));
    // Comes after the limit, because setText cuts to the limit in force. A stored text of 8
    // characters sets it to 8, one of 3 leaves it at 6.
    m_displayEdit->setText(display);
    m_contentEdit->setText(code);
    m_settingTexts = false;
}
