// The sandbox's small components: how its physics objects look (the engine draws sprites, not
// meshes), a pooled object's time out, and the counter a trigger volume feeds.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/spline/BezierSpline.h"

namespace engine {
class Camera;
class Collider;
class SkinnedMeshRenderer;
}

namespace game {

// Puts dots along a path once, when it starts, so the walkers can be seen to keep to it.
class PathDots : public engine::Component {
public:
    engine::Ref<engine::BezierSpline> spline;
    engine::SpriteRef sprite;
    engine::Color color;
    float dotSize = 0.12f;
    int stepsPerSegment = 10;
    int sortingOrder = 1;

protected:
    void Start() override;
};

// Draws a bone's capsule as the screen sees it: a pill along the bone's length as projected on the
// view, as wide as the capsule whichever way the bone is turned about its own length.
class CapsuleLook : public engine::Component {
public:
    float width = 0.1f;
    float length = 0.3f;  // caps included

protected:
    void LateUpdate() override;
};

// Tints a ragdoll's limbs by its skin's death look: the skin's "TextureBlend" parameter, 0 alive,
// 1 dead, as a shader would blend two textures.
class DeathLookTint : public engine::Component {
public:
    engine::Ref<engine::SkinnedMeshRenderer> skin;
    engine::Color alive;
    engine::Color dead;
    std::vector<engine::Ref<engine::SpriteRenderer>> limbs;

protected:
    void LateUpdate() override;
};

// A pooled copy goes back to its pool (deactivates) `lifetime` seconds after it was taken, and
// starts each use at rest.
class PooledLifetime : public engine::Component {
public:
    float lifetime = 3;

protected:
    void OnEnable() override;
    void Update() override;

private:
    double takenAt_ = 0;
};

// A count written on a world label ("Waves: 3"), for events a designer binds to `Add`.
class CountLabel : public engine::Component {
public:
    engine::Ref<engine::WorldText> label;
    std::string prefix;
    int count = 0;

    void Add();

protected:
    void Start() override { Show(); }

private:
    void Show();
};

// What a trigger volume has reported, written on a world label.
class TriggerCounter : public engine::Component {
public:
    engine::Ref<engine::WorldText> label;
    engine::Ref<engine::SpriteRenderer> volume;
    engine::Color idle;
    engine::Color lit;
    int entered = 0;
    int inside = 0;

    // Listeners of the volume's CustomTrigger.
    void Entered(engine::Collider& other);
    void Left(engine::Collider& other);

protected:
    void Start() override { Show(); }

private:
    void Show();
};

// The sandbox's world labels keep the size they have on screen in the wide view while the camera
// closes in or backs off, and fade out while they do not fit on the screen whole, so a close-up
// neither blows them up nor cuts them at the edge.
class SteadyLabels : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    float wideOrthographicSize = 9.6f;
    // Bands at the screen's top and bottom, in screen units, that the screen's own text holds.
    float clearTop = 0, clearBottom = 0;
    static constexpr float kFadePerSecond = 6;

    void Add(engine::WorldText& label);

    // A label's box in world units, from its size and an average glyph width.
    static engine::Vector2 BoxOf(const engine::WorldText& label);

protected:
    void LateUpdate() override;

private:
    struct Steady {
        engine::Ref<engine::WorldText> label;
        float fontSize;  // in the wide view
        float alpha;     // of its colour as made
    };
    std::vector<Steady> labels_;
};

// Labels that ride on things moving about (the walkers' names) step up out of each other's way
// when the things bunch, and settle back over their own when they part.
class LabelSpacer : public engine::Component {
public:
    // Each label's object is a child of its rider, resting `rest` above the rider's point.
    std::vector<engine::Ref<engine::WorldText>> labels;
    engine::Vector3 rest{0, 0.45f, 0};
    float gap = 0.06f;
    static constexpr float kSettlePerSecond = 12;

protected:
    void LateUpdate() override;

private:
    std::vector<float> lift_;  // how far each label stands above its rest now
};

}  // namespace game
