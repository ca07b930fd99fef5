/*
 * Runs GUI tests under one QApplication, created after the environment is set.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>

#include "TestEnvironment.h"

int main(int argc, char **argv)
{
    // A platform already set wins; otherwise the tests need no display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    prepareTestEnvironment();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Orvan Software");
    QCoreApplication::setApplicationName("Pald Morse Trainer");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
