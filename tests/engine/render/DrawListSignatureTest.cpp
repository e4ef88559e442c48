// The "nothing changed" signal: a frame that draws what the last one drew says so, and the first
// change after a still spell does not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Composer.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// A camera, a world sprite and a UI label: enough to change every kind of field.
class DrawListSignatureTest : public testing::Test {
protected:
    // Builds one thing of each kind and keeps pointers to the parts the tests alter. The scene
    // owns them; the pointers stay good because the tests here destroy nothing.
    void SetUp() override {
        engine.RegisterScene(0, "test", [](Scene&) {});
        engine.Boot();
        GameObject& cameraObject = engine.activeScene().CreateObject("camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = 9.6f;
        GameObject& card = engine.activeScene().CreateObject("card");
        sprite = &card.AddComponent<SpriteRenderer>();
        auto shape = std::make_shared<Sprite>();
        shape->shape = Sprite::Shape::RoundedRectangle;
        shape->cornerRadius = 0.2f;
        sprite->sprite = shape;
        GameObject& canvas = engine.activeScene().CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        // The group sits on the canvas, so its alpha reaches the label without the label itself
        // being touched.
        group = &canvas.AddComponent<CanvasGroup>();
        GameObject& text = engine.activeScene().CreateObject("label", &canvas.transform());
        text.transform().SetPosition({540, 1500, 0});
        text.AddComponent<UIRect>().size = {400, 80};
        label = &text.AddComponent<TextLabel>();
        label->text = "Level 3";
    }
    // Composes a frame and tells whether it equals the one before. Each call makes its own frame
    // the new baseline, so calling it twice after a change gives false and then true.
    bool ComposeUnchanged() {
        composer.Compose(engine, list);
        return list.unchanged();
    }

public:
    // Public so that the change lambdas can reach the members through a reference to this class.
    Engine engine;
    Composer composer;
    DrawList list;
    Camera* camera = nullptr;
    SpriteRenderer* sprite = nullptr;
    CanvasGroup* group = nullptr;
    TextLabel* label = nullptr;
};

TEST_F(DrawListSignatureTest, AStillFrameIsUnchangedAndTheFirstChangeShowsAtOnce) {
    EXPECT_FALSE(ComposeUnchanged()) << "a list's first frame has nothing to equal";
    EXPECT_TRUE(ComposeUnchanged());
    EXPECT_TRUE(ComposeUnchanged());
    // The signature of the untouched scene, which each later state is compared with.
    const uint64_t still = list.signature();
    ASSERT_EQ(list.commandSignatures().size(), list.commands().size());

    struct Change {
        const char* name;
        std::function<void(DrawListSignatureTest&)> apply;
    };
    // The changes pile up and are not undone, so the order matters: hiding the sprite comes after
    // the changes that need it visible. The first one moves it by 0.001 units, a tenth of a pixel,
    // so positions must not be rounded to whole pixels before signing. The backdrop alters no
    // command, so the list's signature has to cover the clear colour as well.
    const std::vector<Change> changes = {
        {"moved a hair", [](DrawListSignatureTest& t) { t.sprite->transform().SetPosition({0.001f, 0, 0}); }},
        {"turned", [](DrawListSignatureTest& t) { t.sprite->transform().SetLocalEulerAngles({0, 0, 1}); }},
        {"scaled", [](DrawListSignatureTest& t) { t.sprite->transform().SetLocalScale({1.01f, 1, 1}); }},
        {"recoloured", [](DrawListSignatureTest& t) { t.sprite->color = {1, 0.99f, 1, 1}; }},
        {"faded", [](DrawListSignatureTest& t) { t.group->alpha = 0.99f; }},
        {"same length, other text", [](DrawListSignatureTest& t) { t.label->text = "Level 4"; }},
        {"hidden", [](DrawListSignatureTest& t) { t.sprite->SetEnabled(false); }},
        {"backdrop", [](DrawListSignatureTest& t) { t.camera->backgroundColor = {0, 0, 0.01f, 1}; }},
        {"screen", [](DrawListSignatureTest& t) { t.engine.screen().width = 1000; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(*this);
        EXPECT_FALSE(ComposeUnchanged()) << "the frame after the change";
        // Compares with the first still frame, so a change must not bring the signature back to
        // where it began.
        EXPECT_NE(list.signature(), still);
        EXPECT_TRUE(ComposeUnchanged()) << "the frame after that draws the same again";
    }
}

TEST_F(DrawListSignatureTest, OnlyTheChangedCommandsSignDifferently) {
    composer.Compose(engine, list);
    // A copy, because the next Compose rewrites the list's signatures.
    const std::vector<uint64_t> before = list.commandSignatures();
    label->text = "Level 4";
    composer.Compose(engine, list);
    // Equal counts let the loop pair commands by index; the new text does not alter the draw
    // order.
    ASSERT_EQ(list.commandSignatures().size(), before.size());
    int differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool isLabel = list.commands()[i].primitive == DrawPrimitive::Text;
        // Checks both directions: the label's signature must change and the sprite's must stay.
        EXPECT_EQ(list.commandSignatures()[i] != before[i], isLabel) << "command " << i;
        differing += list.commandSignatures()[i] != before[i];
    }
    // Without a text command in the list the loop would pass with nothing changed; this count
    // rules that out.
    EXPECT_EQ(differing, 1);
}

}  // namespace
}  // namespace engine
