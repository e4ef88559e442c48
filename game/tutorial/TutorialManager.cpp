#include "game/tutorial/TutorialManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "game/board/Flights.h"
#include "game/level/VelmorUtilities.h"
#include "game/tutorial/TutorialShufflingManager.h"

namespace game {
namespace {

constexpr float kStraightGlideSeconds = 1.0f;
constexpr float kDealAfterSeconds = 0.3f;
constexpr float kPointerAfterDealSeconds = 0.4f;

}  // namespace

void TutorialManager::NextPointerSpot() { GlideToNextSpot(Glide::Straight); }

void TutorialManager::NextPointerSpotDouble() { GlideToNextSpot(Glide::Arched); }

void TutorialManager::GlideToNextSpot(Glide glide) {
    const auto next = static_cast<std::size_t>(currentPointerTransform);
    if (currentPointerTransform < 0 || next >= pointerTransforms.size() || !pointerTransforms[next]) {
        engine::Log::Error("tutorial pointer: spot " + std::to_string(currentPointerTransform) + " is out of range (" +
                           std::to_string(pointerTransforms.size()) + " spots); the pointer stays");
        return;
    }
    const engine::Vector3 target = pointerTransforms[next]->transform().position();
    if (pointer) {
        if (glide == Glide::Arched)
            StartRoutine(C_VerticalMovement(pointer->transform(), target, 1));
        else
            StartRoutine(C_PointerMovement(pointer->transform(), target, kStraightGlideSeconds));
    }
    ++currentPointerTransform;
}

void TutorialManager::StartLevelTwo() { StartRoutine(C_StartLevelTwo()); }

engine::Routine TutorialManager::C_StartLevelTwo() {
    StartRoutine(C_CardScalePlay());
    co_await VelmorUtilities::GetWaitForSeconds(kDealAfterSeconds);
    if (TutorialShufflingManager::instance) TutorialShufflingManager::instance->ShuffleCardsLevelTwo();
    co_await VelmorUtilities::GetWaitForSeconds(kPointerAfterDealSeconds);
    NextPointerSpot();
}

engine::Routine TutorialManager::C_CardScalePlay() {
    // Both grow from nothing; the last frame's scale stays.
    const engine::Guard guard{cardOne.get(), cardTwo.get()};
    co_await engine::Tween(time(), scalingDuration, scalingCurve, engine::CurveLimit::None, guard, [&](float c) {
        const float s = targetScale * c;
        if (cardOne) cardOne->transform().SetLocalScale({s, s, s});
        if (cardTwo) cardTwo->transform().SetLocalScale({s, s, s});
    });
}

engine::Routine TutorialManager::C_PointerMovement(engine::Transform& moved, engine::Vector3 targetPos, float duration) {
    return StraightFlight(time(), engine::Ref<engine::GameObject>(moved.gameObject()), targetPos, duration, easing);
}

engine::Routine TutorialManager::C_PointerMovement(engine::Transform& moved, engine::Vector3 targetPos, float duration, float after) {
    engine::Ref<engine::GameObject> object(moved.gameObject());
    co_await VelmorUtilities::GetWaitForSeconds(after);
    co_await StraightFlight(time(), object, targetPos, duration, easing);
}

engine::Routine TutorialManager::C_VerticalMovement(engine::Transform& pointer, engine::Vector3 targetPos, int32_t dir) {
    return ArcFlight(time(), engine::Ref<engine::GameObject>(pointer.gameObject()), targetPos, swapingDuration, xCurve, yCurve,
                     {static_cast<float>(dir), 0});
}

}  // namespace game
