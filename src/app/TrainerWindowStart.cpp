#include "app/TrainerWindowStart.h"

#include <cstdio>
#include <exception>
#include <memory>

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QStringList>
#include <QTimer>

#include "app/AppIcon.h"
#include "app/AppIdentity.h"
#include "app/CommandLineHelp.h"
#include "app/RemoteControl.h"
#include "app/RuntimeFolder.h"
#include "app/TAboutForm.h"
#include "app/TMP3RecordingForm.h"
#include "app/TrainerApplication.h"
#include "app/Translations.h"
#include "render/StopSignals.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"

// Defined here because the header only forward-declares most of the form types, and unique_ptr
// needs them complete to delete them.
TrainerForms::TrainerForms() = default;

TrainerForms::~TrainerForms()
{
    // The dialogs are children of the main window; each goes before its parent.
    remote.reset();
    // A parent widget deletes the children it still has, so resetting the parent first would leave
    // this pointer to delete its dialog a second time.
    mp3.reset();
    about.reset();
    main.reset();
}

void buildTrainerForms(TrainerForms &forms, TPaldMainForm::Options options,
                       const QString &serverName)
{
    forms.main = std::make_unique<TPaldMainForm>(std::move(options));
    forms.about = std::make_unique<TAboutForm>(nullptr, forms.main.get());
    forms.mp3 = std::make_unique<TMP3RecordingForm>(forms.about.get());
    forms.about->setMp3Form(forms.mp3.get());
    TAboutForm *about = forms.about.get();
    forms.main->setAboutHandler([about] { about->exec(); });

    // The remote handlers keep this raw pointer, which is why the destructor resets the server
    // before the main window.
    SessionEngine *engine = &forms.main->engine();
    forms.remote = std::make_unique<RemoteControlServer>();
    forms.remote->setHandlers({[engine] { engine->remoteStart(); },
                               [engine] {
                                   engine->remoteStop();
                               }});
    QString error;
    if (!forms.remote->listen(serverName, &error))
        std::fprintf(stderr, "pald-trainer: remote commands are off: %s\n", qPrintable(error));
}

namespace {

// Closes the window once its session has wound down: the close of a window with a session
// under way only stops the session.
void closeWhenIdle(TPaldMainForm *window, int status)
{
    if (window->close()) {
        QCoreApplication::exit(status);
        return;
    }
    SessionEngine *engine = &window->engine();
    // The close was refused but no session is left, so no sessionEnded may follow to wait for; try
    // again from the event loop.
    if (engine->idle()) {
        QTimer::singleShot(0, window, [window, status] { closeWhenIdle(window, status); });
        return;
    }
    // Single-shot, because a further refusal connects anew; lasting connections would pile up with
    // each round.
    QObject::connect(
        engine, &SessionEngine::sessionEnded, window,
        [window, status] {
            // The zero timer lets the other receivers of sessionEnded finish before the window
            // closes.
            QTimer::singleShot(0, window, [window, status] { closeWhenIdle(window, status); });
        },
        Qt::SingleShotConnection);
}

} // namespace

void closeOnStopSignals(const StopSignals &stopSignals, TPaldMainForm &window, int *status)
{
    TPaldMainForm *target = &window;
    QObject::connect(&stopSignals, &StopSignals::caught, target, [target, status](int signal) {
        // A non-zero status means an earlier signal is being handled. After INT has set 130, a
        // TERM ends the loop at once, still with 130.
        if (*status != 0) {
            QCoreApplication::exit(*status);
            return;
        }
        *status = StopSignals::exitStatus(signal);
        closeWhenIdle(target, *status);
    });
}

namespace {

// The application object, made while Qt has a runtime folder to look in.
std::unique_ptr<TrainerApplication> makeApplication(int &argc, char **argv)
{
    const RuntimeFolder::LentToQt runtime;
    return std::make_unique<TrainerApplication>(argc, argv);
}

} // namespace

int runTrainerWindow(int &argc, char **argv)
{
    const std::unique_ptr<TrainerApplication> application = makeApplication(argc, argv);
    TrainerApplication &app = *application;
    AppIdentity::applyToApplication();
    // No display name: the desktop would add it to every window's caption, and the captions
    // are to read exactly as the windows set them. The title goes on message boxes instead.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::kExecutable));
    Translations::install(app);
    const QStringList rest = QCoreApplication::arguments().mid(1);
    if (!rest.isEmpty()) {
        std::fprintf(stderr, "pald-trainer: unknown option '%s' %s\n", qPrintable(rest.first()),
                     qPrintable(seeHelpHint()));
        return 2;
    }
    QApplication::setWindowIcon(appIcon());
    // A settings file that cannot be written is told once; the program goes on. The box is
    // shown from the event loop: the store may notice in the middle of a read.
    SettingsStore::setWriteFailureReporter([](const QString &message) {
        QMetaObject::invokeMethod(
            qApp,
            [message] {
                QMessageBox::critical(nullptr, QString::fromLatin1(AppIdentity::kTitle), message);
            },
            Qt::QueuedConnection);
    });
    try {
        TrainerForms forms;
        buildTrainerForms(forms, {}, RemoteControl::defaultServerName());
        const StopSignals stopSignals;
        int stopStatus = 0;
        closeOnStopSignals(stopSignals, *forms.main, &stopStatus);
        forms.main->show();
        const int status = QApplication::exec();
        return stopStatus != 0 ? stopStatus : status;
    } catch (const std::exception &e) {
        TrainerApplication::showFatalError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        TrainerApplication::showFatalError(
            QCoreApplication::translate("TrainerWindowStart", "An unexpected error occurred."));
    }
    return 1;
}
