/*
 * Steps a pointer through a list of spots: Start makes the first glide, NextPointerSpot the next,
 * and neither moves it once the done key is stored.
 */
#include "game/rooms/RoomTutorialManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/board/Flights.h"

namespace game {

void RoomTutorialManager::Awake() { instance = this; }

void RoomTutorialManager::Start() {
    if (engine().prefs().HasKey(kDoneKey)) return;
    GlideToNextSpot();
}

void RoomTutorialManager::NextPointerSpot() {
    if (engine().prefs().HasKey(kDoneKey)) return;
    GlideToNextSpot();
    // Stored even if the glide was refused, so later calls return early.
    engine().prefs().SetInt(kDoneKey, 1);
}

void RoomTutorialManager::GlideToNextSpot() {
    const auto next = static_cast<std::size_t>(currentPointerTransform);
    // With two spots, indices 0 and 1 pass and 2 is refused; a refusal leaves the index unchanged.
    if (currentPointerTransform < 0 || next >= pointerTransforms.size() || !pointerTransforms[next]) {
        engine::Log::Warning("room tutorial: no pointer spot " + std::to_string(currentPointerTransform) + "; the pointer stays");
        return;
    }
    StartRoutine(C_PointerMovement(pointer, pointerTransforms[next]->transform().position(), 1.0f));
    // Advances as the glide starts, so a call during it already targets the following spot.
    ++currentPointerTransform;
}

engine::Routine RoomTutorialManager::C_PointerMovement(engine::Ref<engine::GameObject> card, engine::Vector3 targetPos, float duration) {
    return StraightFlight(time(), card, targetPos, duration, easing);
}

}  // namespace game
