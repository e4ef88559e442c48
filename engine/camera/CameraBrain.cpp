/*
 * Turns the enabled virtual cameras of the loaded scenes into one view per late frame and writes
 * it to the render camera. LateUpdate asks Survey for the winner, lets BeginBlend set up a
 * transition when the winner has changed, then puts the winner's view, or a mix on the way to it,
 * in shown_. That view outlives the frame: it stays up when no camera is left, and an interrupted
 * blend starts from it.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/base/Clock.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/ObjectHost.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// A destroyed camera's Ref may still read until its scene lets go of it.
VirtualCamera* Alive(const Ref<VirtualCamera>& camera) {
    VirtualCamera* c = camera.get();
    return c && !c->destroyed() ? c : nullptr;
}
}  // namespace

void CameraBrain::Awake() { output_ = GetComponent<Camera>(); }

VirtualCamera* CameraBrain::Survey() {
    VirtualCamera* best = nullptr;
    impulseOffset_ = {};
    const double now = time().time();
    for (Scene* scene : host().loadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (object->destroyPending() || !object->activeInHierarchy()) continue;
            for (const auto& component : object->components()) {
                if (!component->isActiveAndEnabled()) continue;
                if (auto* camera = component->As<VirtualCamera>()) {
                    // Equal priorities fall to the later enable: at priority 10 with orders 3 and
                    // 5, order 5 wins whichever the walk meets first.
                    if (!best || camera->priority > best->priority ||
                        (camera->priority == best->priority && camera->enableOrder() > best->enableOrder()))
                        best = camera;
                } else if (auto* source = component->As<ImpulseSource>()) {
                    impulseOffset_ += source->OffsetAt(now);
                }
            }
        }
    }
    return best;
}

void CameraBrain::BeginBlend(VirtualCamera* previous) {
    blendStyle_ = defaultBlend.style;
    blendTime_ = defaultBlend.time;
    // The first view the brain ever shows, or one asked to cut, is taken at once.
    if (!hasShown_ || blendStyle_ == CameraBlendStyle::Cut || !(blendTime_ > 0)) {
        blending_ = false;
        return;
    }
    // An interrupted blend has no single camera to follow and a lost camera cannot be read, so
    // both start from a frozen copy of shown_, which avoids a jump.
    if (blending_ || !previous) {
        from_ = nullptr;
        fromView_ = shown_;
    } else {
        from_ = previous;
        previous->UpdatePlacement();
        fromView_ = previous->State();
    }
    blendStart_ = time().time();
    blending_ = true;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* previous = Alive(live_);
    VirtualCamera* best = Survey();
    if (!best) {
        // Nothing to show: the last view stays until a camera comes.
        live_ = nullptr;
        blending_ = false;
    } else if (best != previous) {
        live_ = best;
        BeginBlend(previous);
    }
    if (VirtualCamera* camera = Alive(live_)) {
        camera->UpdatePlacement();
        const CameraView target = camera->State();
        // Ending the blend before t is worked out makes its last step land exactly on the target,
        // whatever a custom curve gives near 1.
        if (blending_ && TimeReached(time().time(), blendStart_ + blendTime_)) blending_ = false;
        if (blending_) {
            if (VirtualCamera* from = Alive(from_)) {
                from->UpdatePlacement();
                fromView_ = from->State();
            }
            // A blend of 2 s begun at 10 s has t = 0.25 at 10.5 s.
            const float t = static_cast<float>((time().time() - blendStart_) / blendTime_);
            shown_ = CameraView::Lerp(fromView_, target, EvaluateBlendCurve(blendStyle_, t, customBlendCurve));
        } else {
            shown_ = target;
        }
        hasShown_ = true;
    }
    Camera* output = output_.get();
    if (!output || !hasShown_) return;
    Transform& t = output->transform();
    // The shake goes to the output only; kept in shown_, it would leak into the start of the next
    // blend.
    t.SetPosition(shown_.position + impulseOffset_);
    t.SetRotation(shown_.rotation);
    output->orthographicSize = shown_.orthographicSize;
}

}  // namespace engine
