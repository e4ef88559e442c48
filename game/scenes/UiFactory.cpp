/*
 * Builds UI objects in layers: a rectangle object is created under a parent, and the image, text
 * and panel builders each add their own component to one. A button is an image with a click
 * component on the same object. Builders return references to what they attached, so callers can
 * go on to adjust it; the scene creates the objects.
 */
#include "game/scenes/UiFactory.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIRect.h"
#include "game/audio_settings/SFXManager.h"

namespace game::ui {

engine::Canvas& MakeCanvas(engine::GameObject& object, int sortingOrder) {
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

engine::GameObject& MakeRect(engine::Transform& parent, std::string name, engine::Vector2 position, engine::Vector2 size) {
    auto& object = parent.gameObject().scene().CreateObject(std::move(name), &parent);
    // Set after parenting and not as a local position, so callers give nested elements the same
    // coordinates as top-level ones.
    object.transform().SetPosition({position.x, position.y, 0});
    object.AddComponent<engine::UIRect>().size = size;
    return object;
}

engine::Image& MakeImage(engine::Transform& parent, std::string name, engine::Vector2 position, engine::Vector2 size,
                         engine::Color color, engine::SpriteRef sprite) {
    auto& image = MakeRect(parent, std::move(name), position, size).AddComponent<engine::Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    return image;
}

engine::TextLabel& MakeText(engine::Transform& parent, std::string name, engine::Vector2 position, std::string text,
                            float fontSize, engine::Color color) {
    // The box follows the font size and not the text: size 50 gives 600 by 70, however long the
    // string.
    auto& label = MakeRect(parent, std::move(name), position, {fontSize * 12, fontSize * 1.4f}).AddComponent<engine::TextLabel>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

engine::Button& MakeButton(engine::Transform& parent, std::string name, engine::Vector2 position, engine::Vector2 size,
                           engine::Color color, engine::SpriteRef sprite, std::function<void()> onClick) {
    auto& image = MakeImage(parent, std::move(name), position, size, color, std::move(sprite));
    auto& button = image.gameObject().AddComponent<engine::Button>();
    button.onClick.AddListener(std::move(onClick));
    // Every button of the game clicks; after its own action, so a switch's sound can stand for it.
    button.onClick.AddListener([] {
        // Looked up at each click, so a button may be built before the manager exists, and clicks
        // without one stay silent.
        if (SFXManager::Instance) SFXManager::Instance->PlayClick();
    });
    return button;
}

engine::AnimatedPanel& MakePanel(engine::Transform& parent, std::string name, engine::Vector2 position, engine::Vector2 size,
                                 bool startVisible, float showSeconds, float hideSeconds) {
    auto& panel = MakeRect(parent, std::move(name), position, size).AddComponent<engine::AnimatedPanel>();
    // These fields are filled only after the component is attached, so nothing that runs during
    // attachment can see them.
    panel.startVisible = startVisible;
    panel.showDuration = showSeconds;
    panel.hideDuration = hideSeconds;
    return panel;
}

}  // namespace game::ui
