#pragma once

class QCheckBox;

/// The state of a check box as stored: 0 unchecked, 1 checked, 2 grayed. Main thread only.
int storedCheckState(const QCheckBox *box);

/// Shows a stored state: 2 (or more) grayed, 1 checked, anything else unchecked. A box loaded
/// with 0 or 1 becomes a plain two-state box. Main thread only.
void loadCheckState(QCheckBox *box, int state);
