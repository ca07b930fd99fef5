#include <cstdio>
#include <cstring>

#include <QCoreApplication>

#include "PaldVersion.h"

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Version %d.%d.%d\n", PALD_VERSION_MAJOR, PALD_VERSION_MINOR,
                        PALD_VERSION_PATCH);
            return 0;
        }
    }
    QCoreApplication app(argc, argv);
    std::printf("Pald Morse Trainer %s\n", PALD_VERSION_STRING);
    return 0;
}
