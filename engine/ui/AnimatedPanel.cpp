#include "engine/ui/AnimatedPanel.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/render/CanvasGroup.h"

namespace engine {
namespace {
constexpr float kHiddenScale = 0.9f;

// Fast at first and settling at the end, so the pop reads as a pop rather than a slow grow.
float EaseOutCubic(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}
}  // namespace

void AnimatedPanel::Awake() {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    group_ = group ? group : &gameObject().AddComponent<CanvasGroup>();
    restScale_ = transform().localScale();
    awake_ = true;
    // A Show or Hide from a sibling's code during the build wins over the designer's start state.
    if (!setBeforeAwake_) visible_ = startVisible;
    shown_ = visible_ ? 1.0f : 0.0f;
    Apply();
}

void AnimatedPanel::SetVisibility(bool visible, bool immediate) {
    visible_ = visible;
    const float target = visible ? 1.0f : 0.0f;
    if (!awake_) {
        // Awake applies the state; there is nothing to animate yet.
        setBeforeAwake_ = true;
        shown_ = target;
        (visible ? OnShown : OnHidden).Invoke();
        return;
    }
    if (immediate || !isActiveAndEnabled() || durationFor(visible) <= 0 || shown_ == target) {
        shown_ = target;
        Finish();
        return;
    }
    from_ = shown_;
    elapsed_ = 0;
    // A call from an earlier hook of this frame must not count this frame's time as animated.
    startFrame_ = time().frameCount();
    animating_ = true;
    Apply();
}

void AnimatedPanel::Update() {
    if (!animating_ || time().frameCount() == startFrame_) return;
    elapsed_ += time().deltaTime();
    const float duration = durationFor(visible_);
    const double remaining = (visible_ ? 1 - from_ : from_) * duration;
    if (TimeReached(elapsed_, remaining)) {
        shown_ = visible_ ? 1.0f : 0.0f;
        Finish();
        return;
    }
    const float travelled = static_cast<float>(elapsed_ / duration);
    shown_ = std::clamp(visible_ ? from_ + travelled : from_ - travelled, 0.0f, 1.0f);
    Apply();
}

void AnimatedPanel::OnDisable() {
    // Switched off mid-way: land in the end state so the panel is not left half faded, and so that
    // whoever waits for the end hears of it.
    if (!animating_) return;
    shown_ = visible_ ? 1.0f : 0.0f;
    Finish();
}

void AnimatedPanel::Apply() {
    if (CanvasGroup* group = group_.get()) {
        group->alpha = shown_;
        // The flag decides, not the look: a panel fading out takes no more taps, one fading in does.
        group->interactable = visible_;
        group->blocksRaycasts = visible_;
    }
    const float scale = kHiddenScale + (1 - kHiddenScale) * EaseOutCubic(shown_);
    transform().SetLocalScale({restScale_.x * scale, restScale_.y * scale, restScale_.z});
}

void AnimatedPanel::Finish() {
    animating_ = false;
    Apply();
    (visible_ ? OnShown : OnHidden).Invoke();
}

}  // namespace engine
