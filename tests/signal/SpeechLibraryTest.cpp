#include <gtest/gtest.h>

#include "signal/SpeechLibrary.h"

// The installed library gives every entry point. A name that does not load, and a real library
// without eSpeak NG's entry points, give no voice but one line naming the library (and what it
// lacks), instead of a crash on first use.
TEST(SpeechLibraryTest, InstalledLibraryLoadsAndAnyOtherIsNamedInOneLine)
{
    struct Case
    {
        QString name;
        const char *named; ///< in the problem; null when the library is usable
    };
    const Case cases[] = {
        {SpeechLibrary().libraryName(), nullptr},
        {QStringLiteral("libpald-no-such-speech.so.1"),
         "the speech library libpald-no-such-speech.so.1 is not installed"},
        {QStringLiteral("libz.so.1"), "libz.so.1 lacks its function espeak_ng_InitializePath"},
    };
    EXPECT_EQ(cases[0].name, QStringLiteral("libespeak-ng.so.1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.name));
        const SpeechLibrary speech(c.name);
        const SpeechApi &api = speech.api();
        if (!c.named) {
            ASSERT_TRUE(speech.available()) << qPrintable(speech.problem());
            EXPECT_TRUE(speech.problem().isEmpty());
            EXPECT_TRUE(api.initialize && api.setVoiceByName && api.synthesize && api.synchronize);
            continue;
        }
        EXPECT_FALSE(speech.available());
        EXPECT_TRUE(speech.problem().contains(QLatin1String(c.named)))
            << qPrintable(speech.problem());
        EXPECT_FALSE(speech.problem().contains(QLatin1Char('\n')));
        EXPECT_TRUE(!api.initializePath && !api.synthesize);
    }
}
