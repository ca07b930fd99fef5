#pragma once

#include <QString>

/// The names the program goes by: QSettings organisation and application, the title the
/// desktop shows, the project's web pages and the version text.
namespace AppIdentity {

inline constexpr char kOrganisation[] = "Orvan Software";
inline constexpr char kApplication[] = "Pald Morse Trainer";
/// The application title, on the program's own message boxes. It is not the application's
/// display name, which the desktop would append to every window caption.
inline constexpr char kTitle[] = "Orvan Morse Trainer";
/// The executable's name, as the command line and the desktop file use it.
inline constexpr char kExecutable[] = "pald-trainer";
/// The page describing the training method, written without its scheme as the About box
/// shows it; a click puts kWebScheme in front.
inline constexpr char kMethodAddress[] = "pald-trainer.example.org/method";
inline constexpr char kWebScheme[] = "https://";
/// Where comments and bug reports go, as the About box pictures it.
inline constexpr char kIssueTrackerAddress[] = "pald-trainer.example.org/issues";

/// "Version %d.%d.%d" of the program's own version, built in from the project version.
/// Any thread.
QString versionText();

/// Sets organisation, application name and version on the running application (the window
/// adds its desktop file name). Main thread only, once the QCoreApplication exists.
void applyToApplication();

} // namespace AppIdentity
