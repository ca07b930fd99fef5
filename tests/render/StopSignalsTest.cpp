#include <gtest/gtest.h>

#include <csignal>

#include "render/StopSignals.h"

// A stop signal held back -- while the program starts, or once its work is done -- neither
// ends the program nor is lost: the next StopSignals receives it.
TEST(StopSignalsTest, SignalHeldBackReachesTheNextStopSignals)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        StopSignals::holdBack();
        ASSERT_EQ(::raise(signal), 0); // would end the test program if it were not held back
        const StopSignals stopSignals;
        EXPECT_EQ(stopSignals.received(), signal);
    }
    // Nothing held back: a StopSignals starts with none.
    const StopSignals stopSignals;
    EXPECT_EQ(stopSignals.received(), 0);
}
