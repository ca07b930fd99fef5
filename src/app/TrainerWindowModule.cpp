#include "app/TrainerWindowModule.h"

#include <cstdio>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace TrainerWindowModule {
namespace {

// The folder the running program was started from, with a trailing slash; empty if unknown.
std::string programFolder()
{
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    const std::string program(path.data(), static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

// The module's entry point called name, or null with the reason on stderr.
void *entryPoint(const char *name)
{
    const std::string folder = programFolder();
    // Beside the program in the build tree; installed, in the program's own library folder.
    const std::string candidates[] = {
        folder + kFileName,
        folder + PALD_WINDOW_MODULE_FROM_BINDIR "/" + kFileName,
    };
    std::string reason = folder.empty()
        ? std::string("the program's own folder cannot be read")
        : "it is neither in " + folder + " nor in " + folder + PALD_WINDOW_MODULE_FROM_BINDIR;
    for (const std::string &candidate : candidates) {
        if (folder.empty() || ::access(candidate.c_str(), F_OK) != 0)
            continue;
        // Local: the module's own copies of the program's parts stay its own.
        void *module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        void *entry = module ? ::dlsym(module, name) : nullptr;
        if (entry)
            return entry;
        reason = ::dlerror();
        break;
    }
    std::fprintf(stderr,
                 "pald-trainer: cannot load %s, which the window and --start and --stop need: "
                 "%s\n",
                 kFileName, reason.c_str());
    return nullptr;
}

} // namespace

int runWindow(int &argc, char **argv)
{
    const auto run = reinterpret_cast<PaldRunTrainerWindow>(entryPoint(kRunWindowName));
    return run ? run(&argc, argv) : 1;
}

int sendRemoteCommand(int &argc, char **argv, bool start)
{
    const auto send = reinterpret_cast<PaldSendRemoteCommand>(entryPoint(kSendRemoteName));
    return send ? send(&argc, argv, start ? 1 : 0) : 1;
}

} // namespace TrainerWindowModule
