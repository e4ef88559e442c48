#include "game/sandbox/SandboxProps.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/Engine.h"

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

namespace {

// Moves `value` toward `goal` by at most `step`.
float Toward(float value, float goal, float step) {
    return goal > value ? std::min(goal, value + step) : std::max(goal, value - step);
}

}  // namespace

engine::Vector2 SteadyLabels::BoxOf(const engine::WorldText& label) {
    // The bold face's letters average a little over half the size in width.
    const auto letters = static_cast<float>(
        std::count_if(label.text.begin(), label.text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return {0.62f * label.fontSize * letters, 1.15f * label.fontSize};
}

void SteadyLabels::Add(engine::WorldText& label) { labels_.push_back({&label, label.fontSize, label.color.a}); }

void SteadyLabels::LateUpdate() {
    if (!camera || wideOrthographicSize <= 0) return;
    const float zoom = camera->orthographicSize / wideOrthographicSize;
    const engine::ScreenInfo& screen = engine().screen();
    const float step = kFadePerSecond * time().unscaledDeltaTime();
    for (Steady& s : labels_) {
        if (!s.label) continue;
        engine::WorldText& label = *s.label;
        label.fontSize = s.fontSize * zoom;
        const engine::Vector2 half = BoxOf(label) / 2;
        const engine::Vector3 at = label.transform().position();
        const engine::Vector3 low = camera->WorldToScreenPoint({at.x - half.x, at.y - half.y, at.z});
        const engine::Vector3 high = camera->WorldToScreenPoint({at.x + half.x, at.y + half.y, at.z});
        const bool whole = low.x >= 0 && low.y >= clearBottom && high.x <= screen.width && high.y <= screen.height - clearTop;
        // An empty label (a count not yet started) has nothing to cut.
        const bool shown = whole || label.text.empty();
        label.color.a = Toward(label.color.a, shown ? s.alpha : 0.0f, step * s.alpha);
    }
}

void LabelSpacer::LateUpdate() {
    lift_.resize(labels.size(), 0.0f);
    struct Placed {
        std::size_t index;
        engine::Vector2 centre, half;
    };
    std::vector<Placed> order;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i] || !labels[i]->transform().parent()) continue;
        const engine::Vector3 anchor = labels[i]->transform().parent()->position() + rest;
        order.push_back({i, {anchor.x, anchor.y}, SteadyLabels::BoxOf(*labels[i]) / 2});
    }
    // Lowest first: each label takes the lowest spot at or above its rest that no lower one holds.
    std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) { return a.centre.y < b.centre.y; });
    std::vector<Placed> placed;
    const float step = kSettlePerSecond * time().unscaledDeltaTime();
    for (Placed p : order) {
        const float restY = p.centre.y;
        for (bool moved = true; moved;) {
            moved = false;
            for (const Placed& q : placed) {
                const bool overlap = std::fabs(p.centre.x - q.centre.x) < p.half.x + q.half.x + gap &&
                                     std::fabs(p.centre.y - q.centre.y) < p.half.y + q.half.y + gap;
                // Only ever up, and only when it gains height, so the walk ends even where the
                // rounding leaves two boxes touching.
                const float above = q.centre.y + q.half.y + p.half.y + gap;
                if (overlap && above > p.centre.y) {
                    p.centre.y = above;
                    moved = true;
                }
            }
        }
        // Up at once, so it never covers one below; back down gently once there is room.
        float& lift = lift_[p.index];
        const float goal = p.centre.y - restY;
        lift = goal >= lift ? goal : Toward(lift, goal, step * std::max(1.0f, lift - goal));
        labels[p.index]->transform().SetLocalPosition(rest + engine::Vector3{0, lift, 0});
        // The ones above make room for where it stands, which may still be above its spot.
        p.centre.y = restY + lift;
        placed.push_back(p);
    }
}

}  // namespace game
