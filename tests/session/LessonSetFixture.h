/*
 * Each test gets its own temporary settings directory, and one that changes settings after SetUp
 * has to build the list again itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <QTemporaryDir>

#include "morse/CharacterList.h"
#include "session/LessonSelection.h"
#include "settings/SettingsStore.h"

/// A master list built from a private store, and a lesson selection on both.
class LessonSetFixture : public ::testing::Test
{
protected:
    void SetUp() override { m_list.buildCharacterList(false, m_store); }

    void writeMasks(std::int32_t session1, std::int32_t session2)
    {
        m_store.WriteInteger("Setup", "Session1", session1);
        m_store.WriteInteger("Setup", "Session2", session2);
    }

    static std::vector<int> positions(const ActiveLessonSet &set)
    {
        std::vector<int> p;
        for (int i = 0; i < set.size(); ++i)
            p.push_back(set.masterPosition(i));
        return p;
    }

    // Declared before the store, which takes its path from it, so the directory is built first and
    // destroyed last.
    QTemporaryDir m_dir;
    SettingsStore m_store{m_dir.filePath("lesson.ini")};
    CharacterList m_list;
};
