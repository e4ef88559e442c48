// Fits UI rectangles to the part of the screen no notch or system bar covers, once, when it
// first becomes active.
#pragma once

#include <vector>

#include "engine/base/Platform.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/Canvas.h"
#include "engine/ui/UIRect.h"

namespace game {

class SafeAreaManager : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;
    std::vector<engine::Ref<engine::UIRect>> safeAreaTransforms;

    // The safe area as fractions of a canvas of w x h pixels: anchor minimum and maximum.
    struct Anchors {
        engine::Vector2 min, max;
    };
    static Anchors SafeAreaAnchors(const engine::ScreenInfo& screen, float w, float h);

protected:
    void Start() override;
};

}  // namespace game
