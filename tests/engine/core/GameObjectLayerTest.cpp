/*
 * Checks that a new object sits on layer 0 and accepts 31, and that 32 and -1 leave it at 31 and
 * put two entries in the log.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "support/TestEngine.h"

namespace {

TEST(GameObjectLayer, StartsAtZeroAndRefusesLayersOutsideTheMask) {
    testing_support::TestEngine t;
    t.Boot();
    engine::GameObject& o = t->activeScene().CreateObject("o");
    EXPECT_EQ(o.layer(), 0);
    o.SetLayer(31);
    EXPECT_EQ(o.layer(), 31);
    engine::MemoryLogSink log;
    engine::LogSinkScope scope(log);
    for (int bad : {32, -1}) {
        o.SetLayer(bad);
        EXPECT_EQ(o.layer(), 31) << bad;
    }
    EXPECT_EQ(log.entries.size(), 2u);
}

}  // namespace
