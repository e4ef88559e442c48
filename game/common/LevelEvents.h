// The level sequencer as the subsystems below the level flow see it: its load and level events, the
// scenes that are word levels, and the two steps a room asks of it. LevelManager (level/) is the one
// sequencer; it registers here when it wakes, so audio settings, analytics, the wallet, the hint
// button, the rooms and the input switch hear it without building on level/.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace game {

using OnLevelStartEvent = engine::Event<int32_t>;
using OnLevelEndEvent = engine::Event<bool>;

class LevelEvents : public engine::Component {
public:
    // The sequencer that woke last; false once it is gone, as its own Instance is.
    static inline engine::Ref<LevelEvents> current;

    engine::Event<> OnLoadStart;
    engine::Event<> OnLoadEnd;
    OnLevelStartEvent OnLevelStart;
    OnLevelEndEvent OnLevelEnd;

    virtual bool IsWordLevelScene(int32_t scene) const = 0;
    virtual void LoadNextLevel() = 0;
    virtual void IncreaseRound() = 0;
};

}  // namespace game
