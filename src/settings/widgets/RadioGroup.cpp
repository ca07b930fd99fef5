/*
 * Builds radio buttons whose ids in the button group are their item indexes, so the checked id is
 * the index callers see. A newly checked button, by click, key or setItemIndex(), goes through the
 * idToggled handler, which moves the tab stop before it emits the signal; clearing the group does
 * both itself.
 */
#include "settings/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, int columns,
                       QWidget *parent)
    : QGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
{
    auto *layout = new QGridLayout(this);
    // At least one column, since perRow divides below; with 3 columns item 4 lands in row 1,
    // column 1.
    const int perRow = columns < 1 ? 1 : columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        m_group->addButton(button, i);
        layout->addWidget(button, i / perRow, i % perRow);
    }
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving the check toggles the old button off and the new one on; ignoring the first
        // leaves one signal per change.
        if (!checked)
            return;
        updateTabStop();
        emit itemIndexChanged(id);
    });
    updateTabStop();
}

void RadioGroup::updateTabStop()
{
    // Tab enters the group at its checked item (the first while none is), so that Space there
    // changes nothing; the arrow keys move between the items and check them.
    QAbstractButton *stop = m_group->checkedButton();
    if (!stop && count() > 0)
        stop = button(0);
    const QList<QAbstractButton *> buttons = m_group->buttons();
    for (QAbstractButton *b : buttons)
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (count() == 0)
        return;
    if (index >= count())
        index = count() - 1;
    if (index < 0) {
        // An exclusive group refuses to uncheck its last checked button.
        if (QAbstractButton *checked = m_group->checkedButton()) {
            m_group->setExclusive(false);
            checked->setChecked(false);
            m_group->setExclusive(true);
            updateTabStop();
            emit itemIndexChanged(-1);
        }
        return;
    }
    // Checking the item that is already checked toggles nothing, so no signal follows.
    m_group->button(index)->setChecked(true);
}

int RadioGroup::count() const
{
    return static_cast<int>(m_group->buttons().size());
}

QRadioButton *RadioGroup::button(int index) const
{
    return static_cast<QRadioButton *>(m_group->button(index));
}

void RadioGroup::setGroupName(const QString &name)
{
    setObjectName(name);
    for (int i = 0; i < count(); ++i)
        button(i)->setObjectName(QStringLiteral("%1Item%2").arg(name).arg(i));
}
