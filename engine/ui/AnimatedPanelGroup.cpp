#include "engine/ui/AnimatedPanelGroup.h"

namespace engine {

void AnimatedPanelGroup::SetVisibility(bool visible, bool immediate) {
    visible_ = visible;
    // By index: a panel's OnShown or OnHidden listener may add panels to the group.
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (AnimatedPanel* panel = panels[i].get()) panel->SetVisibility(visible, immediate);
}

}  // namespace engine
