// Shows and hides several panels as one screen (say, a backdrop and its dialog). The group's own
// flag follows the last call at once, like a single panel's.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Ref.h"
#include "engine/ui/AnimatedPanel.h"

namespace engine {

class AnimatedPanelGroup : public Component {
public:
    std::vector<Ref<AnimatedPanel>> panels;

    bool visible() const { return visible_; }
    void Show(bool immediate = false) { SetVisibility(true, immediate); }
    void Hide(bool immediate = false) { SetVisibility(false, immediate); }
    // Panels that have been destroyed are skipped.
    void SetVisibility(bool visible, bool immediate = false);

private:
    bool visible_ = false;
};

}  // namespace engine
