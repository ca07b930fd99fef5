#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "../app/AppTestSupport.h"

/// A render test's scratch folder, with the test environment's settings emptied before and
/// after each test so that every render starts from the stored defaults.
class RenderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        clearUserSettings();
    }

    void TearDown() override { clearUserSettings(); }

    static void clearUserSettings()
    {
        QSettings settings = userSettings();
        settings.clear();
        settings.sync();
    }

    QTemporaryDir m_dir;
};
