#include "game/board/CollectionBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/Tween.h"
#include "game/board/BoardLayout.h"
#include "game/board/Flights.h"
#include "game/board/TextPopup.h"
#include "game/common/LevelCheckpoints.h"

namespace game {
namespace {

constexpr float kWavePulseDuration = 0.3f;
// Absolute scales of the wave pulse, whatever the cards' resting scale.
constexpr engine::Vector3 kWaveFrom{kWaveScaleFrom, kWaveScaleFrom, kWaveScaleFrom};
constexpr engine::Vector3 kWaveTo{kWaveScaleTo, kWaveScaleTo, kWaveScaleTo};
// The solved badge pops from nothing, overshooting a little.
constexpr float kBadgePopSeconds = 0.3f;
// A nudge: one swell to a quarter larger and back, with a shake that dies away.
constexpr float kNudgeSeconds = 0.6f;
constexpr float kNudgeGrowth = 0.25f;
constexpr float kNudgeShake = 0.08f;  // world units
constexpr float kNudgeShakes = 3;
// The glow comes up at once, holds and fades out by this time; it reaches this far past the plate
// and the clue's disc.
constexpr float kGlowSeconds = 1.2f;
constexpr float kGlowRise = 0.1f, kGlowFall = 0.4f;  // shares of its time
constexpr float kGlowMargin = 0.14f;                 // world units

}  // namespace

void CollectionBase::Start() { collectionCheck_ = OnCollectionCheck.Connect(this, &CollectionBase::CheckCollection); }

void CollectionBase::PlayCompletionEffects() {
    if (LevelCheckpoints::current) LevelCheckpoints::current->NextCheckpoint();
    if (textPopup) textPopup->OnPopupText.Invoke(correctWord);
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(collectionCompletedSfx);
    if (confetieParticles) confetieParticles->Play();
    if (solvedBadge) {
        solvedBadge->SetActive(true);
        StartRoutine(C_BadgePop());
    }
    StartRoutine(C_CardScalePlay());
}

engine::Routine CollectionBase::C_BadgePop() {
    engine::Ref<engine::GameObject> badge = solvedBadge;
    const engine::Guard guard{badge.get()};
    co_await engine::Tween(time(), kBadgePopSeconds, guard, [&](float t) {
        // Up to 1.12 at two thirds of the way, then settling on 1.
        const float s = t < 0.66f ? 1.12f * t / 0.66f : 1.12f - 0.12f * (t - 0.66f) / 0.34f;
        badge->transform().SetLocalScale({s, s, 1});
    });
    if (badge) badge->transform().SetLocalScale({1, 1, 1});
}

void CollectionBase::Nudge() {
    if (nudging()) return;
    engine::Ref<engine::GameObject> target = clue ? clue : engine::Ref<engine::GameObject>(gameObject());
    nudge_ = StartRoutine(C_Nudge(target));
    if (!engine().routines().IsRunning(glow_)) glow_ = StartRoutine(C_Glow());
}

bool CollectionBase::nudging() const { return engine().routines().IsRunning(nudge_); }

void CollectionBase::StopNudge() {
    StopRoutine(glow_);
    ShowGlow(0);
    if (!nudging()) return;
    StopRoutine(nudge_);
    if (!nudged_) return;
    nudged_->transform().SetLocalScale(nudgedRestScale_);
    nudged_->transform().SetLocalPosition(nudgedRestPosition_);
}

engine::SpriteRenderer* CollectionBase::MakeGlow(engine::GameObject& lit) {
    const auto* under = lit.GetComponent<engine::SpriteRenderer>();
    if (!under) return nullptr;
    auto& object = lit.scene().CreateObject("NudgeGlow", &lit.transform());
    auto& glow = object.AddComponent<engine::SpriteRenderer>();
    glow.sprite = under->sprite;
    glow.size = under->size + engine::Vector2{2 * kGlowMargin, 2 * kGlowMargin};
    glow.sortingOrder = under->sortingOrder - 1;
    glow.color = {nudgeColour.r, nudgeColour.g, nudgeColour.b, 0};
    return &glow;
}

void CollectionBase::ShowGlow(float strength) {
    for (const auto& glow : glows_)
        if (glow) glow->color.a = nudgeColour.a * strength;
}

// Made the first time the slot is nudged: most slots never are.
engine::Routine CollectionBase::C_Glow() {
    if (glows_.empty()) {
        glows_.emplace_back(MakeGlow(gameObject()));
        if (clue) glows_.emplace_back(MakeGlow(*clue));
    }
    co_await engine::Tween(time(), kGlowSeconds, {}, [&](float t) {
        ShowGlow(std::clamp(std::min(t / kGlowRise, (1 - t) / kGlowFall), 0.0f, 1.0f));
    });
    ShowGlow(0);
}

engine::Routine CollectionBase::C_Nudge(engine::Ref<engine::GameObject> target) {
    if (!target) co_return;
    nudged_ = target;
    nudgedRestScale_ = target->transform().localScale();
    nudgedRestPosition_ = target->transform().localPosition();
    const engine::Guard guard{target.get()};
    co_await engine::Tween(time(), kNudgeSeconds, guard, [&](float t) {
        const float grow = 1 + kNudgeGrowth * std::sin(std::numbers::pi_v<float> * t);
        const float shake = kNudgeShake * (1 - t) * std::sin(2 * std::numbers::pi_v<float> * kNudgeShakes * t);
        target->transform().SetLocalScale({nudgedRestScale_.x * grow, nudgedRestScale_.y * grow, nudgedRestScale_.z});
        target->transform().SetLocalPosition(nudgedRestPosition_ + engine::Vector3{shake, 0, 0});
    });
    if (!target) co_return;
    target->transform().SetLocalScale(nudgedRestScale_);
    target->transform().SetLocalPosition(nudgedRestPosition_);
}

// Cards are scene objects of their own: a routine that outlives one simply stops moving it.
engine::Routine CollectionBase::C_Move(engine::Ref<engine::GameObject> card, engine::Vector3 targetPos, float duration) {
    return StraightFlight(time(), card, targetPos, duration, easing, engine::Ref<engine::Object>(this));
}

engine::Routine CollectionBase::C_CardMovement(engine::Transform& card, engine::Vector3 targetPos, float duration) {
    return C_Move(engine::Ref<engine::GameObject>(card.gameObject()), targetPos, duration);
}

engine::Routine CollectionBase::C_CardScalePlay() {
    const engine::Vector3 from = transform().localScale();
    const engine::Vector3 to{targetScale, targetScale, targetScale};
    co_await engine::Tween(time(), scalingDuration, scalingCurve, engine::CurveLimit::None, {},
                           [&](float c) { transform().SetLocalScale(from + (to - from) * c); });
}

engine::Routine CollectionBase::C_CollectionWaveAnimation(engine::Transform& card, float afterSeconds, bool isLast) {
    engine::Ref<engine::GameObject> object(card.gameObject());
    co_await VelmorUtilities::GetWaitForSeconds(afterSeconds);
    // A card that goes away mid-pulse leaves the others' timing as it was.
    co_await engine::Tween(time(), kWavePulseDuration, waveScalingCurve, engine::CurveLimit::None, {}, [&](float c) {
        if (object) object->transform().SetLocalScale(kWaveFrom + (kWaveTo - kWaveFrom) * c);
    });
    if (isLast) CloseCollection();
}

}  // namespace game
