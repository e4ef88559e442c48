// The room a player reaches after the last word level says that the levels start over.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/GameHarness.h"

namespace {

// Looks for an exact name among the active scene's objects. Being present is enough: whether the
// object is enabled or drawn is not checked.
bool RoomShows(testing_support::GameHarness& h, const std::string& name) {
    const auto& objects = h.engine->activeScene().objects();
    return std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o->name() == name; });
}

TEST(RoomAfterLastLevel, SaysTheLevelsStartOverOnlyAfterTheLastOne) {
    const auto content = testing_support::ShippedContent();
    for (const bool last : {false, true}) {
        testing_support::GameHarness h(content, {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}});
        h.Boot();
        h.FramesUntilLoaded();
        // The only input that differs between the two passes, set before the load so that it is in
        // place when the room comes up.
        h.levels().lastActiveScene = last ? content.scenes.lastLevelIndex : content.scenes.firstLevelIndex;
        h.levels().LoadSpceficLevel(content.scenes.firstRoomIndex);
        h.FramesUntilLoaded();
        // Without this check the first pass, which expects no such object, would also succeed in a
        // wrong scene.
        ASSERT_EQ(h.engine->activeScene().buildIndex(), content.scenes.firstRoomIndex);
        EXPECT_EQ(RoomShows(h, "AllLevelsPlayed"), last) << (last ? "after the last level" : "after the first level");
    }
}

}  // namespace
