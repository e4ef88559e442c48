// Small builders for the UI objects that scenes and templates are made of, so a scene reads as a
// layout rather than as component plumbing. Positions are reference-resolution pixels.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game::ui {

engine::Canvas& MakeCanvas(engine::GameObject& object, int sortingOrder);
engine::GameObject& MakeRect(engine::Transform& parent, std::string name, engine::Vector2 position, engine::Vector2 size);
engine::Image& MakeImage(engine::Transform& parent, std::string name, engine::Vector2 position, engine::Vector2 size,
                         engine::Color color, engine::SpriteRef sprite = nullptr);
engine::TextLabel& MakeText(engine::Transform& parent, std::string name, engine::Vector2 position, std::string text,
                            float fontSize, engine::Color color);
// An image with a button on it; the click runs `onClick` and then plays the button click.
engine::Button& MakeButton(engine::Transform& parent, std::string name, engine::Vector2 position, engine::Vector2 size,
                           engine::Color color, engine::SpriteRef sprite, std::function<void()> onClick);
engine::AnimatedPanel& MakePanel(engine::Transform& parent, std::string name, engine::Vector2 position, engine::Vector2 size,
                                 bool startVisible, float showSeconds, float hideSeconds);

}  // namespace game::ui
