// Teaches the purchase: on entering a room whose tutorial is not done the pointer glides to its
// first spot; the first tap on a tutorial button sends it to the second and ends the tutorial for
// good ("RoomTutorial" is stored).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "game/content/RoomContent.h"

namespace game {

// The pointer's glide (`easing`) is designer data kept whole.
class RoomTutorialManager : public engine::Component, public RoomTutorialTuning {
public:
    // Present once the room tutorial is done; its value is never read.
    static constexpr const char* kDoneKey = "RoomTutorial";
    static inline engine::Ref<RoomTutorialManager> instance;

    int32_t currentPointerTransform = 0;
    engine::Ref<engine::GameObject> pointer;
    std::vector<engine::Ref<engine::GameObject>> pointerTransforms;

    void NextPointerSpot();
    engine::Routine C_PointerMovement(engine::Ref<engine::GameObject> card, engine::Vector3 targetPos, float duration);

protected:
    void Awake() override;
    void Start() override;

private:
    // Glides to the next spot, if there is one; a spot past the last is refused with one log line.
    void GlideToNextSpot();
};

}  // namespace game
