// What the board tells the level's keeper: one more word solved. GameLevelManager (level/) is the
// keeper; it registers here when it wakes, so the board need not build on level/.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace game {

class LevelCheckpoints : public engine::Component {
public:
    // The keeper that woke last; false once it is gone, as its own instance is.
    static inline engine::Ref<LevelCheckpoints> current;

    // One call per solved collection.
    virtual void NextCheckpoint() = 0;
};

}  // namespace game
