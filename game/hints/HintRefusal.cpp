#include "game/hints/HintRefusal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"

namespace game {

void HintRefusal::OnDisable() {
    if (shakeLeft_ > 0 && shaken) {
        engine::Vector3 at = shaken->transform().position();
        at.x = shakeFromX_;
        shaken->transform().SetPosition(at);
    }
    shakeLeft_ = lineLeft_ = 0;
    if (line) line->SetActive(false);
}

void HintRefusal::Refuse() {
    // A refusal during a shake starts the shake over from where the button stands at rest.
    if (shaken && shakeLeft_ <= 0) shakeFromX_ = shaken->transform().position().x;
    shakeLeft_ = kShakeSeconds;
    lineLeft_ = kLineSeconds;
    if (line) line->SetActive(true);
    if (lineFade) lineFade->alpha = 1;
    if (SFXManager::Instance) SFXManager::Instance->PlayClip(refusedSFX);
}

void HintRefusal::Update() {
    // On the real clock: a refusal reads the same whatever the game's time scale.
    const float dt = time().unscaledDeltaTime();
    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        const float done = 1 - shakeLeft_ / kShakeSeconds;
        const float swing = std::sin(2 * std::numbers::pi_v<float> * kShakeSwings * done) * (1 - done);
        if (shaken) {
            engine::Vector3 at = shaken->transform().position();
            at.x = shakeFromX_ + kShakePixels * swing;
            shaken->transform().SetPosition(at);
        }
    }
    if (lineLeft_ > 0) {
        lineLeft_ = std::max(0.0f, lineLeft_ - dt);
        if (lineFade) lineFade->alpha = std::min(1.0f, lineLeft_ / kLineFadeSeconds);
        if (lineLeft_ <= 0 && line) line->SetActive(false);
    }
}

}  // namespace game
