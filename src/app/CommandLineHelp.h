#pragma once

#include <QString>

/// The text "pald-trainer --help" prints: every form of the command line and the options of
/// "render". Pure; any thread.
QString commandLineHelp();

/// The one line that points at the help, for the end of an error message.
QString seeHelpHint();
