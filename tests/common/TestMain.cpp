/*
 * Runs tests that need no GUI under a QCoreApplication, with the XDG folders redirected before it
 * exists.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TestEnvironment.h"

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Orvan Software");
    QCoreApplication::setApplicationName("Pald Morse Trainer");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
