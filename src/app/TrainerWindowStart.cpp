#include "app/TrainerWindowStart.h"

#include <cstdio>
#include <exception>

#include <QMessageBox>
#include <QStringList>

#include "app/AppIcon.h"
#include "app/AppIdentity.h"
#include "app/CommandLineHelp.h"
#include "app/RemoteControl.h"
#include "app/TAboutForm.h"
#include "app/TMP3RecordingForm.h"
#include "app/TrainerApplication.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"

TrainerForms::TrainerForms() = default;

TrainerForms::~TrainerForms()
{
    // The dialogs are children of the main window; each goes before its parent.
    remote.reset();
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

int runTrainerWindow(int &argc, char **argv)
{
    TrainerApplication app(argc, argv);
    AppIdentity::applyToApplication();
    const QStringList rest = QCoreApplication::arguments().mid(1);
    if (!rest.isEmpty()) {
        std::fprintf(stderr, "pald-trainer: unknown option '%s' %s\n", qPrintable(rest.first()),
                     qPrintable(seeHelpHint()));
        return 2;
    }
    QApplication::setWindowIcon(appIcon());
    // A settings file that cannot be written is told once; the program goes on.
    SettingsStore::setWriteFailureReporter([](const QString &message) {
        QMessageBox::critical(nullptr, QString::fromLatin1(AppIdentity::kTitle), message);
    });
    try {
        TrainerForms forms;
        buildTrainerForms(forms, {}, RemoteControl::defaultServerName());
        forms.main->show();
        return QApplication::exec();
    } catch (const std::exception &e) {
        TrainerApplication::showFatalError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        TrainerApplication::showFatalError(QStringLiteral("An unexpected error occurred."));
    }
    return 1;
}
