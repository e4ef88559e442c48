#include "game/sandbox/SandboxProps.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

void PathDots::Start() {
    if (!spline) return;
    std::vector<engine::Vector3> points;
    spline->Sample(points, stepsPerSegment);
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto& dot = gameObject().scene().CreateObject("PathDot", &transform());
        dot.transform().SetPosition(points[i]);
        auto& renderer = dot.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.color = color;
        renderer.size = {dotSize, dotSize};
        renderer.sortingOrder = sortingOrder;
    }
}

void CapsuleLook::LateUpdate() {
    engine::Transform* bone = transform().parent();
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!bone || !renderer) return;
    const engine::Vector3 axis = bone->rotation() * engine::Vector3{0, 1, 0};
    const float shown = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    if (shown > 1e-4f) transform().SetRotation(engine::Quaternion::Euler(0, 0, std::atan2(-axis.x, axis.y) * 57.29578f));
    // The round ends keep their size; only the straight part between them foreshortens.
    renderer->size = {width, width + std::max(0.0f, length - width) * std::min(shown, 1.0f)};
}

void DeathLookTint::LateUpdate() {
    const engine::Material* material = skin ? skin->renderedMaterial() : nullptr;
    const float blend = material ? std::clamp(material->GetFloat("TextureBlend"), 0.0f, 1.0f) : 0.0f;
    const engine::Color tint = engine::Color::Lerp(alive, dead, blend);
    for (auto& limb : limbs)
        if (limb) limb->color = tint;
}

void PooledLifetime::OnEnable() {
    takenAt_ = time().time();
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

void PooledLifetime::Update() {
    if (time().time() - takenAt_ >= lifetime) gameObject().SetActive(false);
}

void CountLabel::Add() {
    ++count;
    Show();
}

void CountLabel::Show() {
    if (label) label->SetText(prefix + std::to_string(count));
}

void TriggerCounter::Entered(engine::Collider& /*other*/) {
    ++entered;
    ++inside;
    Show();
}

void TriggerCounter::Left(engine::Collider& /*other*/) {
    inside = std::max(0, inside - 1);
    Show();
}

void TriggerCounter::Show() {
    if (label) label->SetText("Balls through: " + std::to_string(entered));
    if (volume) volume->color = inside > 0 ? lit : idle;
}

}  // namespace game
