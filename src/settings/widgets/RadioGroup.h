#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

/// A framed group of exclusive radio buttons addressed by item index (0-based, -1 for none),
/// laid out in a given number of columns. Tab reaches the group at its checked item. Main
/// thread only.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    /// Items fill the columns row by row.
    RadioGroup(const QString &caption, const QStringList &items, int columns = 1,
               QWidget *parent = nullptr);

    /// The checked item, or -1 when none is checked.
    int itemIndex() const;
    /// Checks item index; an index past the last item checks the last item, a negative one
    /// clears the group.
    void setItemIndex(int index);
    int count() const;
    /// The button of item index; index must lie in 0..count()-1.
    QRadioButton *button(int index) const;
    /// Names the group and its buttons, so tests and tools can find each item.
    void setGroupName(const QString &name);

signals:
    /// The user or the program changed the checked item.
    void itemIndexChanged(int index);

private:
    void updateTabStop();

    QButtonGroup *m_group;
};
