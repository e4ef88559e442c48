/*
 * Boots the whole game on stored progress and checks what the word level scene built against the
 * layout functions and the content it was built from. One test loads the same level with and
 * without a theme and compares the camera, a slot's place on screen and the theme line with the
 * computed view and board area. The other reads the win panel's payout for a word level and for
 * the tutorial. Each needs the boot and the wait for loading to finish before it looks up objects
 * in the active scene.
 */
#include "game/scenes/WordLevelScene.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "game/board/ShuffleManager.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;
using testing_support::ShippedContent;

namespace {

// The fourth word level, loaded as a player reaches it, with or without a theme.
struct LoadedLevel {
    GameHarness h;
    // The stored level counts from 1, so 4 here is the entry at index 3 that the camera test
    // edits.
    explicit LoadedLevel(game::GameContent content)
        : h(std::move(content), {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 4}, {"LEVEL_INDEX", 5}}) {
        h.Boot();
        h.FramesUntilLoaded();
    }
    // The first object of that name decides: the result is null if it has no text label, or if no
    // object has the name.
    const engine::TextLabel* Label(const std::string& name) {
        for (const auto& object : h.engine->activeScene().objects())
            if (object->name() == name) return object->GetComponent<engine::TextLabel>();
        return nullptr;
    }
};

// The camera shows the level's own view, and a theme line sits between the bubbles and the board,
// which makes room for it.
TEST(WordLevelScene, TheCameraFitsTheBoardAndAThemeLineGetsItsOwnBand) {
    for (const bool themed : {false, true}) {
        SCOPED_TRACE(themed ? "with a theme" : "without");
        game::GameContent content = ShippedContent();
        game::WordLevel& level = content.levels.levels.at(3);
        level.theme = themed ? "In the study" : "";
        // Passes a copy, so `level` still refers to the local content and the expected values
        // below come from the same data.
        LoadedLevel loaded(content);
        ASSERT_NE(game::ShuffleManager::instance.get(), nullptr);
        const game::BoardView view = game::WordLevelView(content, level);
        const engine::Camera* camera = engine::Camera::main(*loaded.h.engine);
        ASSERT_NE(camera, nullptr);
        EXPECT_FLOAT_EQ(camera->orthographicSize, view.orthographicSize);
        EXPECT_FLOAT_EQ(camera->transform().position().x, view.center.x);
        EXPECT_FLOAT_EQ(camera->transform().position().y, view.center.y);
        // The first word's slot centre is where the view puts it.
        const engine::Vector3 slot = game::ShuffleManager::instance->collections.at(0)->transform().position();
        const engine::Vector2 drawn = camera->WorldToScreenPoint(slot).xy();
        // A slot level with the view's centre lands on x = 540, and each world unit to its right
        // adds pixelsPerUnit() pixels.
        EXPECT_NEAR(drawn.x, 540 + (slot.x - view.center.x) * view.pixelsPerUnit(), 0.01f);

        const engine::TextLabel* theme = loaded.Label("Theme");
        EXPECT_EQ(theme != nullptr, themed);
        if (!theme) continue;
        EXPECT_EQ(theme->text, "In the study");
        const float y = theme->GetComponent<engine::UIRect>()->gameObject().transform().position().y;
        const game::WorldBox area = game::WordLevelBoardArea(content, level);
        // Half the font size either side of the line's centre stands for its height: the bottom
        // edge must clear the board, the top edge the bubbles' lower edge.
        EXPECT_GT(y - theme->fontSize / 2, area.max.y);
        EXPECT_LT(y + theme->fontSize / 2, content.levelScene.bubbleRowY - content.levelScene.bubbleSize.y / 2);
        // The same level without its theme must have a board area that reaches higher.
        game::WordLevel plain = level;
        plain.theme.clear();
        EXPECT_LT(area.max.y, game::WordLevelBoardArea(content, plain).max.y);
    }
}

// The win panel says what it pays: a coin a word in a word level, 3 in the tutorial.
TEST(WordLevelScene, TheWinPanelShowsWhatItPays) {
    struct Case {
        const char* what;
        engine::PrefsValues stored;
        std::string earned;
    };
    // Index 5 is the sixth level, matching CURRENT_LEVEL 6 below; counting its words here keeps
    // the expected payout in step with the content.
    const auto words = ShippedContent().levels.levels.at(5).words.size();
    const Case cases[] = {
        {"the sixth word level: a coin a word", {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 6}, {"LEVEL_INDEX", 7}}, "+" + std::to_string(words)},
        {"the tutorial", {}, "+3"},
    };
    for (const Case& c : cases) {
        GameHarness h(ShippedContent(), c.stored);
        h.Boot();
        h.FramesUntilLoaded();
        const engine::TextLabel* earned = nullptr;
        for (const auto& object : h.engine->activeScene().objects())
            if (object->name() == "Earned") earned = object->GetComponent<engine::TextLabel>();
        ASSERT_NE(earned, nullptr) << c.what;
        EXPECT_EQ(earned->text, c.earned) << c.what;
    }
}

}  // namespace
