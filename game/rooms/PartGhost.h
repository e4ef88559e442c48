// A part for sale shows where it will stand: a faint copy of its picture in its place, which fades
// out as the bought part pops in over it and stays away once the part stands there.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class PartGhost : public engine::Component {
public:
    // How strongly the picture shows while the part is for sale.
    static constexpr float kAlpha = 0.3f;
    // The share of its size a popping part has grown to when its ghost goes.
    static constexpr float kGoneAt = 0.9f;

    engine::Ref<engine::GameObject> part;  // the real part; its scale is 0 until it pops in
    engine::Ref<engine::SpriteRenderer> look;

protected:
    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

}  // namespace game
