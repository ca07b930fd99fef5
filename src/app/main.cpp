#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <exception>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#endif

#include "app/AppIdentity.h"
#include "app/CommandLineHelp.h"
#include "app/TrainerWindowModule.h"
#include "audio/OutputDevices.h"
#include "render/DecodeCommand.h"
#include "render/GradeCommand.h"
#include "render/RenderCommandLine.h"
#include "render/StopSignals.h"

namespace {

int badUsage(const QString &text)
{
    std::fprintf(stderr, "pald-trainer: %s %s\n", qPrintable(text), qPrintable(seeHelpHint()));
    return 2;
}

// An argument as the program can use it. Qt reads file names as UTF-8; a name in another
// encoding (an old Latin-1 name) would not survive that, so an existing file of such a name
// is reached through a descriptor opened on the raw bytes, kept for the whole run. The raw
// bytes of every argument that does not survive are kept in *bytes under the text returned.
QString argumentText(const char *raw, QHash<QString, QByteArray> *bytes)
{
    const QString text = QFile::decodeName(raw);
    if (QFile::encodeName(text) == raw)
        return text;
#if defined(Q_OS_LINUX)
    const int descriptor = ::open(raw, O_PATH | O_CLOEXEC);
    if (descriptor >= 0) {
        const QString alias = QStringLiteral("/proc/self/fd/%1").arg(descriptor);
        bytes->insert(alias, QByteArray(raw));
        return alias;
    }
#endif
    bytes->insert(text, QByteArray(raw));
    return text;
}

// The commands that need no window (render, grade, decode), on a core application; the remote
// commands come with the window's module.
int runCommand(const QStringList &args, const QHash<QString, QByteArray> &bytes, int &argc,
               char **argv)
{
    QCoreApplication app(argc, argv);
    AppIdentity::applyToApplication();
    const QString &first = args.first();
    if (first == QLatin1String("render"))
        return runRenderCommand(args.mid(1), stdout, stderr, bytes);
    if (first == QLatin1String("grade"))
        return runGradeCommand(args.mid(1), stdout, stderr);
    return runDecodeCommand(args.mid(1), stdout, stderr);
}

// One output device a line, the system's default first: the names the setup dialog offers.
int listDevices(int &argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(QCoreApplication::translate("OutputDevices", "System default")));
    for (const QString &name : OutputDevices::names())
        std::printf("%s\n", qPrintable(name));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A render stopped while it starts says so, as one stopped later does.
    if (argc > 1 && std::strcmp(argv[1], "render") == 0) {
        StopSignals::holdBack();
#if defined(__GLIBC__)
        // A long render takes and frees blocks of a megabyte and more on many threads. With
        // the C library's sliding threshold those come from its heaps after the first is
        // freed, and fragment them, so the render's memory grew with its length; above a
        // fixed threshold each is mapped on its own and given back whole.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    }
    QStringList args;
    QHash<QString, QByteArray> bytes;
    for (int i = 1; i < argc; ++i)
        args << argumentText(argv[i], &bytes);

    if (args.isEmpty()
        || (args.first().startsWith(QLatin1Char('-'))
            && !args.first().startsWith(QLatin1String("--"))))
        // The window; Qt takes its own options (-platform, -style ...) first.
        return TrainerWindowModule::runWindow(argc, argv);

    const QString &first = args.first();
    if (first == QLatin1String("--version") || first == QLatin1String("--help")
        || first == QLatin1String("--list-devices") || first == QLatin1String("--start")
        || first == QLatin1String("--stop")) {
        if (args.size() > 1)
            return badUsage(
                QStringLiteral("%1 takes no arguments, not '%2'").arg(first, args.at(1)));
    }
    if (first == QLatin1String("--version")) {
        std::printf("%s\n", qPrintable(AppIdentity::versionText()));
        return 0;
    }
    if (first == QLatin1String("--help")) {
        std::printf("%s", qPrintable(commandLineHelp()));
        return 0;
    }
    if (first == QLatin1String("--list-devices"))
        return listDevices(argc, argv);
    if (first == QLatin1String("--start") || first == QLatin1String("--stop"))
        return TrainerWindowModule::sendRemoteCommand(argc, argv,
                                                      first == QLatin1String("--start"));
    if (first != QLatin1String("render") && first != QLatin1String("grade")
        && first != QLatin1String("decode")) {
        return badUsage(first.startsWith(QLatin1Char('-'))
                            ? QStringLiteral("unknown option '%1'").arg(first)
                            : QStringLiteral("unknown command '%1'").arg(first));
    }
    try {
        return runCommand(args, bytes, argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pald-trainer: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "pald-trainer: an unexpected error occurred\n");
    }
    return 1;
}
