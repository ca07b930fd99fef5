#pragma once

#include <memory>

#include "app/TPaldMainForm.h"

class RemoteControlServer;
class StopSignals;
class TAboutForm;
class TMP3RecordingForm;

/// The windows of a running trainer and the remote commands, in the order they are made:
/// the main window (which makes the setup dialog and, through it, the define dialog), the
/// about box, the MP3 information dialog, then the remote-command server. Torn down in
/// reverse order. Main thread only.
struct TrainerForms
{
    std::unique_ptr<TPaldMainForm> main;
    std::unique_ptr<TAboutForm> about;
    std::unique_ptr<TMP3RecordingForm> mp3;
    std::unique_ptr<RemoteControlServer> remote;

    TrainerForms();
    ~TrainerForms();
    TrainerForms(const TrainerForms &) = delete;
    TrainerForms &operator=(const TrainerForms &) = delete;
};

/// Makes the forms, binds "About" to the about box and the remote "start" and "stop" to the
/// session engine, and listens for remote commands on serverName (when another trainer
/// already listens there, this one runs without them and says so on stderr). The windows
/// stay hidden. Main thread only, with a QApplication.
void buildTrainerForms(TrainerForms &forms, TPaldMainForm::Options options,
                       const QString &serverName);

/// Ends the trainer in order when stopSignals catches TERM, INT or HUP, as closing the window
/// does: a session under way is stopped, its recording finished (tag, copy text) when it has
/// wound down, and then the window closes. *status then holds 128 + N and the event loop is
/// asked to end with it. A second signal ends the event loop at once. Main thread only; both
/// objects must outlive the event loop.
void closeOnStopSignals(const StopSignals &stopSignals, TPaldMainForm &window, int *status);

/// Opens the trainer window and runs it until it closes: the application with its names,
/// title and icon, then buildTrainerForms on the current user's remote-command name.
/// Arguments left after Qt's own options are an error (one line on stderr, status 2). An
/// exception during start-up or in the event loop is shown in a message box and ends the
/// program (status 1); TERM, INT and HUP close it in order (closeOnStopSignals). Returns the exit
/// status. Main thread only; call once, before any QCoreApplication exists.
int runTrainerWindow(int &argc, char **argv);
