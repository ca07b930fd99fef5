// The entry points of the trainer window's module (TrainerWindowModule loads it). Everything
// else in the module is the program's own code, linked in; its symbols stay inside but for
// these two and the initialisers of Qt's resources.

#include <cstdio>
#include <exception>

#include <QCoreApplication>
#include <QString>

#include "app/AppIdentity.h"
#include "app/RemoteControl.h"
#include "app/TrainerWindowModule.h"
#include "app/TrainerWindowStart.h"

namespace {

int sendCommand(const char *command)
{
    switch (RemoteControl::send(QString::fromLatin1(command))) {
    case RemoteControl::SendResult::Answered:
        return 0;
    case RemoteControl::SendResult::Refused:
        std::fprintf(stderr,
                     "pald-trainer: nothing sent: %s is not this user's own (another user may "
                     "have taken the name)\n",
                     qPrintable(RemoteControl::defaultServerName()));
        return 1;
    case RemoteControl::SendResult::NoTrainer:
        break;
    }
    std::fprintf(stderr, "pald-trainer: no trainer is running\n");
    return 1;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int paldRunTrainerWindow(int *argc, char **argv)
{
    return runTrainerWindow(*argc, argv);
}

__attribute__((visibility("default"))) int paldSendRemoteCommand(int *argc, char **argv, int start)
{
    try {
        QCoreApplication app(*argc, argv);
        AppIdentity::applyToApplication();
        return sendCommand(start ? RemoteControl::kStartCommand : RemoteControl::kStopCommand);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pald-trainer: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "pald-trainer: an unexpected error occurred\n");
    }
    return 1;
}

} // extern "C"

// The types the program calls through must match these definitions.
[[maybe_unused]] constexpr PaldRunTrainerWindow kRunWindowMatches = &paldRunTrainerWindow;
[[maybe_unused]] constexpr PaldSendRemoteCommand kSendRemoteMatches = &paldSendRemoteCommand;
