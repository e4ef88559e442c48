// How the hint button answers a request the balance cannot pay for: the button shakes its head,
// a low "no" sounds, and a short line beside it says why and how to get coins. Nothing is charged
// and no hint starts; this only shows the refusal.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/CanvasGroup.h"
#include "game/audio_settings/SFXManager.h"

namespace game {

class HintRefusal : public engine::Component {
public:
    LETTERLOFT_COMPONENT_TYPE(HintRefusal, engine::Component)
    // A shake of the head: a few swings sideways, dying away.
    static constexpr float kShakeSeconds = 0.45f;
    static constexpr float kShakePixels = 18;
    static constexpr float kShakeSwings = 3.5f;
    // The line stays long enough to be read, then fades.
    static constexpr float kLineSeconds = 2.2f;
    static constexpr float kLineFadeSeconds = 0.3f;

    engine::Ref<engine::GameObject> shaken;   // the button
    engine::Ref<engine::GameObject> line;     // the note beside it, built hidden, shown by a refusal
    engine::Ref<engine::CanvasGroup> lineFade;
    SFXClip refusedSFX;

    void Refuse();
    bool showing() const { return lineLeft_ > 0; }

protected:
    void Update() override;
    // The button hides when a level ends: the note goes with it and the button stands still.
    void OnDisable() override;

private:
    float shakeLeft_ = 0;
    float lineLeft_ = 0;
    float shakeFromX_ = 0;
};

}  // namespace game
