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

}  // namespace game
