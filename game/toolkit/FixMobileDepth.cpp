/*
 * ORs the depth flag into the camera's mode once on waking, so flags already set survive; without
 * a camera nothing happens.
 */
#include "game/toolkit/FixMobileDepth.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

void FixMobileDepth::Awake() {
    if (auto* camera = GetComponent<engine::Camera>()) camera->depthTextureMode |= engine::DepthTextureMode::Depth;
}

}  // namespace game
