#include "settings/widgets/CheckBoxState.h"

#include <QCheckBox>

int storedCheckState(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

void loadCheckState(QCheckBox *box, int state)
{
    // Showing grayed makes the box three-state; its owner makes it two-state again once the
    // user clicks it.
    if (state >= 2) {
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setTristate(false);
    box->setChecked(state == 1);
}
