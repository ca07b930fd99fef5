#pragma once

/// The trainer window and the remote commands are a module of their own, loaded only when
/// they are wanted, so that the commands that need no window (render, grade, decode) start
/// without the graphical and network libraries. The program looks for the module beside
/// itself (the build tree) and then where it is installed, relative to the program.
namespace TrainerWindowModule {

/// The module's file name.
inline constexpr char kFileName[] = "pald-trainer-window.so";
/// Its entry points, as C names.
inline constexpr char kRunWindowName[] = "paldRunTrainerWindow";
inline constexpr char kSendRemoteName[] = "paldSendRemoteCommand";

/// Opens the trainer window and runs it until it closes (see runTrainerWindow); returns the
/// exit status. When the module cannot be loaded, says why in one line on stderr and returns
/// 1. Main thread only; call once, before any QCoreApplication exists.
int runWindow(int &argc, char **argv);

/// Sends "start" (start true) or "stop" to the trainer running for this user and returns the
/// exit status, with the outcome on stderr as the command line documents it. Main thread
/// only; call once, before any QCoreApplication exists.
int sendRemoteCommand(int &argc, char **argv, bool start);

} // namespace TrainerWindowModule

extern "C" {
/// The module's entry points (the program calls them through TrainerWindowModule).
using PaldRunTrainerWindow = int (*)(int *argc, char **argv);
using PaldSendRemoteCommand = int (*)(int *argc, char **argv, int start);
}
