/*
 * Checks that looking up the LAME encoder ends either available with its entry points set, or
 * unavailable with a problem text.
 */
#include <gtest/gtest.h>

#include "recording/LameLibrary.h"

TEST(LameLibraryTest, InstalledEncoderIsAvailableWithEveryEntryPoint)
{
    const LameLibrary lame;
    EXPECT_EQ(lame.libraryName(), QStringLiteral("libmp3lame.so.0"));
    // Fatal, because the pointer checks below mean nothing without a loaded encoder.
    ASSERT_TRUE(lame.available()) << lame.problem().toStdString();
    EXPECT_TRUE(lame.problem().isEmpty());
    const LameApi &api = lame.api();
    EXPECT_NE(api.init, nullptr);
    EXPECT_NE(api.encodeBufferInterleaved, nullptr);
    EXPECT_NE(api.encodeFlush, nullptr);
    EXPECT_NE(api.close, nullptr);
}

TEST(LameLibraryTest, MissingLibraryOrEntryPointsMeanNoMp3)
{
    // A name that does not exist, and a real library without the encoder's entry points.
    for (const char *name : {"libpald-no-such-encoder.so.0", "libz.so.1"}) {
        const LameLibrary lame(QString::fromLatin1(name));
        EXPECT_FALSE(lame.available()) << name;
        EXPECT_FALSE(lame.problem().isEmpty()) << name;
        // A refused library must not leave a half-filled table that looks usable.
        EXPECT_EQ(lame.api().init, nullptr) << name;
        EXPECT_EQ(lame.api().close, nullptr) << name;
    }
}
