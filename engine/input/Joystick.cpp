/*
 * Turns pointer state into a stick direction. Update decides whether a press belongs to the stick
 * and passes the pointer to Drag, which measures it from the ring's centre; ApplyInput then
 * scales, limits and stores the input and moves the handle to match. Release clears the input and
 * centres the handle. The two query methods, RaycastBlocked and PointerOverUI, scan the loaded
 * scenes for things that lie under a screen point.
 */
#include "engine/input/Joystick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/ObjectHost.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/CanvasGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// How far the blocking ray reaches in front of the camera, in world units.
constexpr float kRayLength = 100;

// True for the ancestor itself too, since the walk starts at the object.
bool IsBelow(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// UI below a switched-off canvas is not drawn, so it cannot be under the finger.
bool CanvasLive(const GameObject& object) {
    const Canvas* canvas = Canvas::Of(object);
    return !canvas || canvas->isActiveAndEnabled();
}

}  // namespace

void Joystick::SetHandleRange(float value) { handleRange = std::fabs(value); }

void Joystick::SetDeadZone(float value) { deadZone = std::fabs(value); }

void Joystick::Start() {
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    canvas_ = Canvas::Of(gameObject());
    if (!canvas_) Log::Warning("joystick '" + gameObject().name() + "' is not below a canvas; its drag is not scaled");
    // Everything below measures from the centres of the ring and the handle.
    if (background) background->pivot = {0.5f, 0.5f};
    if (handle) handle->pivot = {0.5f, 0.5f};
    CentreHandle();
}

float Joystick::CanvasScaleFactor() const {
    // Uses the x axis alone, made positive so that a mirrored canvas still gives a usable factor.
    return canvas_ ? std::fabs(canvas_->transform().lossyScale().x) : 1.0f;
}

void Joystick::Update() {
    const Input& in = *host().Find<Input>();
    const Vector2 pointer = in.pointerPosition();
    if (in.GetPointerDown()) {
        // Decided anew on each press, so one that starts outside the rectangle is ignored even if
        // the pointer later slides in.
        dragging_ = HitsOwnRect(pointer);
        if (dragging_) Drag(pointer);
    }
    if (!dragging_) return;
    if (in.GetPointer()) Drag(pointer);
    // Checked after the drag, so a press and release within one frame still ends with no input and
    // a centred handle.
    if (in.GetPointerUp()) {
        dragging_ = false;
        input_ = {};
        CentreHandle();
    }
}

void Joystick::OnDisable() { dragging_ = false; }

bool Joystick::HitsOwnRect(Vector2 screen) const {
    // The joystick's own rectangle takes precedence; the ring is the touch area only when there is
    // none.
    const UIRect* area = GetComponent<UIRect>();
    if (!area) area = background.get();
    return area && area->Contains(screen) && CanvasLive(gameObject()) && CanvasGroup::EffectiveBlocksRaycasts(gameObject());
}

void Joystick::Drag(Vector2 pointer) {
    if (!background) return;
    // The centred pivot set in Start makes this position the middle of the ring.
    const Vector3 centre = background->transform().position();
    ApplyInput({pointer.x - centre.x, pointer.y - centre.y});
}

void Joystick::ApplyInput(Vector2 offset) {
    if (!background) return;
    const Vector2 radius = background->size / 2;
    const float s = CanvasScaleFactor();
    // A ring of no size (or a canvas scaled to nothing) has no travel to measure against.
    if (radius.x * s == 0 || radius.y * s == 0) {
        input_ = {};
    } else {
        // Multiplying by the canvas scale converts the half size to screen pixels: a ring of size
        // 200 at scale 0.5 has a radius of 50, so an offset of 30 gives 0.6.
        input_ = {offset.x / (radius.x * s), offset.y / (radius.y * s)};
        if (axisOptions == AxisOptions::Horizontal) input_.y = 0;
        if (axisOptions == AxisOptions::Vertical) input_.x = 0;
        // Measured after the unused axis is cleared, so sideways movement cannot lift a
        // single-axis stick out of its dead zone. Longer input is cut to length 1: (1.2, 1.6) has
        // length 2 and becomes (0.6, 0.8).
        const float magnitude = input_.Magnitude();
        if (magnitude <= deadZone)
            input_ = {};
        else if (magnitude > 1)
            input_ = input_ / magnitude;
    }
    // Placed in the ring's local space, so the ring's own transform applies the canvas scale.
    // Input 0.6 with radius 100 and range 1 puts the handle 60 local units out.
    if (handle)
        handle->transform().SetPosition(
            background->transform().TransformPoint({input_.x * radius.x * handleRange, input_.y * radius.y * handleRange, 0}));
}

void Joystick::CentreHandle() {
    if (handle && background) handle->transform().SetPosition(background->transform().position());
}

void Joystick::SetBackgroundVisible(bool visible) {
    if (background) background->gameObject().SetActive(visible);
}

void Joystick::Reset() {
    SetBackgroundVisible(false);
    input_ = {};
    CentreHandle();
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return 0;
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    const float magnitude = input_.Magnitude();
    if (magnitude == 0) return 0;
    // Angle between the stick and straight up, in degrees.
    const float angle = std::acos(std::clamp(input_.y / magnitude, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
    // The angle runs from 0 (up) to 180 (down), so both ends mean nearly vertical. Input (0.2,
    // 0.9) is about 12.5 degrees from up: x snaps to 0, while y, outside the 67.5 to 112.5 band,
    // snaps to 1.
    if (snapAxis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0 : sign;
    if (snapAxis == AxisOptions::Vertical) return angle > 67.5f && angle < 112.5f ? 0 : sign;
    return value;
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screen) const {
    return transform().InverseTransformPoint({screen.x, screen.y, 0}).xy();
}

bool Joystick::RaycastBlocked(Vector2 screen) const {
    const Camera* cam = mainCam.get();
    // Without a camera or any tags, nothing can block.
    if (!cam || ignoreLayers.empty()) return false;
    const Vector2 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    const float eye = cam->transform().position().z;
    for (Scene* scene : host().loadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (object->destroyPending() || !object->activeInHierarchy()) continue;
            if (std::find(ignoreLayers.begin(), ignoreLayers.end(), object->tag()) == ignoreLayers.end()) continue;
            // Depth is taken along world z from the camera: an eye at -10 and an object at 0 give
            // 10. Objects behind the eye or beyond the ray's length are skipped.
            const float depth = object->transform().position().z - eye;
            if (depth < 0 || depth > kRayLength) continue;
            for (const auto& c : object->components()) {
                const auto* collider = c->As<const Collider2D>();
                // The overlap test is flat, in x and y; depth was already settled by the object's
                // position.
                if (collider && collider->isActiveAndEnabled() && collider->OverlapPoint(world)) return true;
            }
        }
    }
    return false;
}

bool Joystick::PointerOverUI(Vector2 screen) const {
    for (Scene* scene : host().loadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (object->destroyPending() || !object->activeInHierarchy()) continue;
            // The joystick's own ring and handle never count against it.
            if (IsBelow(*object, gameObject())) continue;
            const UIRect* rect = object->GetComponent<UIRect>();
            if (!rect || !rect->Contains(screen)) continue;
            bool takesTaps = false;
            for (const auto& c : object->components()) {
                // Disabled components do not count, so a switched-off button lets the point
                // through unless an enabled raycast-target image is on the same object.
                if (!c->isActiveAndEnabled()) continue;
                if (c->As<const Button>()) takesTaps = true;
                if (const auto* image = c->As<const Image>(); image && image->raycastTarget) takesTaps = true;
            }
            if (takesTaps && CanvasLive(*object) && CanvasGroup::EffectiveBlocksRaycasts(*object)) return true;
        }
    }
    return false;
}

}  // namespace engine
