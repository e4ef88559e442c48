// The hint button's refusal on the narrowest phone and a landscape tablet: the note beside the
// button, the button's price and the balance all stay whole on the screen, against committed
// references.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/render/ScreenFit.h"
#include "app/render/SnapshotRenderer.h"
#include "engine/ui/UIRect.h"
#include "game/autoplay/Autoplayer.h"
#include "game/board/ShuffleManager.h"
#include "game/hints/HintManager.h"
#include "support/GameHarness.h"

namespace {

// Plays to a word board on two screen shapes, asks for a hint with no cash and checks the refusal.
// For each shape a fresh harness is seeded and given its screen before Boot, so the run repeats
// and the picture can be compared with its reference. The bounds checks come before that
// comparison and name the element that left the screen.
struct Shape {
    int width, height;
    const char* reference;
};

TEST(HintRefusedShapesTest, TheNoteAndThePriceStayOnScreen) {
    std::string reason;
    auto fonts = app_test::Fonts(reason);
    if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
    for (const Shape& shape : {Shape{360, 800, "hint-refused-360x800"}, Shape{1024, 768, "hint-refused-1024x768"}}) {
        SCOPED_TRACE(shape.reference);
        app::SnapshotRenderer renderer(shape.width, shape.height, *fonts);
        ASSERT_TRUE(renderer.Open(reason)) << reason;
        testing_support::GameHarness game(testing_support::ShippedContent(),
                                          {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 4}, {"LEVEL_INDEX", 5}, {"Cash", 0}});
        game.engine->random().Seed(4);
        game.engine->screen() = app::FitScreen(shape.width, shape.height);
        game.Boot();
        game.FramesUntilLoaded();
        ::game::Autoplayer player(*game.engine);
        // One action, then one frame, so the game reacts before the player acts again. The
        // instance is tested first because it may be null before a board exists; the cap of 3600
        // frames keeps a stuck run from looping forever.
        for (int i = 0; i < 3600 && !(::game::ShuffleManager::instance && ::game::ShuffleManager::instance->GetGameState()); ++i) {
            player.Act();
            game.Frames(1);
        }
        game.Frames(60);
        ::game::HintManager::instance->GetHint();
        game.Frames(30);  // the shake is over; the note stays
        ASSERT_TRUE(::game::HintManager::instance->refusal->showing());
        const engine::ScreenInfo& screen = game.engine->screen();
        for (const char* name : {"HintRefusedNote", "HintPrice", "HintButton"}) {
            // These bounds are in the engine's screen pixels, so they are held against
            // screen.width and not shape.width.
            const auto* rect = game.engine->Find(name)->GetComponent<engine::UIRect>();
            EXPECT_GE(rect->screenMin().x, 0) << name;
            EXPECT_GE(rect->screenMin().y, 0) << name;
            EXPECT_LE(rect->screenMax().x, screen.width) << name;
        }
        app_test::ExpectMatchesReference(renderer.Render(*game.engine), shape.reference);
    }
}

}  // namespace
