// A UI panel that fades and pops in and out. The visible flag follows Show and Hide at once, so
// callers can ask "is the settings screen open?" while the look is still animating; a hidden panel
// neither takes nor blocks taps.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/base/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"

namespace engine {

class CanvasGroup;

class AnimatedPanel : public Component {
public:
    bool startVisible = false;
    float showDuration = 0.25f;  // scaled seconds from fully hidden to fully shown
    float hideDuration = 0.2f;

    // Raised when the look has reached its end state, also for an immediate change.
    Event<> OnShown;
    Event<> OnHidden;

    bool visible() const { return visible_; }
    void Show(bool immediate = false) { SetVisibility(true, immediate); }
    void Hide(bool immediate = false) { SetVisibility(false, immediate); }
    // A change of direction mid-way turns back from where the look stands. A panel whose object is
    // inactive cannot animate, so it changes at once.
    void SetVisibility(bool visible, bool immediate = false);

    // 0 hidden to 1 shown: the fade's progress.
    float shownAmount() const { return shown_; }
    bool animating() const { return animating_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply();
    void Finish();
    float durationFor(bool visible) const { return visible ? showDuration : hideDuration; }

    Ref<CanvasGroup> group_;
    Vector3 restScale_{1, 1, 1};
    double elapsed_ = 0;
    uint64_t startFrame_ = 0;
    float from_ = 0;
    float shown_ = 0;
    bool visible_ = false;
    bool animating_ = false;
    bool awake_ = false;
    bool setBeforeAwake_ = false;
};

}  // namespace engine
