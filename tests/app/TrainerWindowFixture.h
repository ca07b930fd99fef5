#pragma once

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include "app/TPaldMainForm.h"
#include "audio/VirtualBackend.h"
#include "settings/SettingsStore.h"

/// Virtual sound runs at this rate in the window tests.
inline constexpr std::int64_t kFramesPerSecond = 44100;

/// A trainer window's surroundings: a private settings file and material folder in a
/// temporary directory, the virtual sound back end, and the messages the window showed.
class TrainerWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("trainer.ini")));
    }

    /// Window options on this fixture's store, sound and folder; messages land in m_messages.
    TPaldMainForm::Options windowOptions(std::uint32_t seed)
    {
        TPaldMainForm::Options options;
        options.store = m_store.get();
        options.audio = &m_audio;
        options.materialRoots = {m_dir.path()};
        options.messageHandler = [this](const QString &title, const QString &text) {
            m_messages << title + QStringLiteral(": ") + text;
        };
        options.randomSeed = seed;
        return options;
    }

    /// A window on windowOptions(seed) with its progress record at recordPath, shown and
    /// laid out.
    std::unique_ptr<TPaldMainForm> shownWindowWithRecord(std::uint32_t seed,
                                                         const QString &recordPath)
    {
        TPaldMainForm::Options options = windowOptions(seed);
        options.progressRecordPath = recordPath;
        auto window = std::make_unique<TPaldMainForm>(options);
        window->show();
        QApplication::processEvents();
        return window;
    }

    /// The named child of parent; a missing one fails the test.
    template <typename T> static T *child(QObject &parent, const char *name)
    {
        T *found = parent.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    VirtualBackend m_audio;
    QStringList m_messages;
};
