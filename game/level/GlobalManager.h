// The persistent global object: spawned from the "GlobalManager" template before the first scene,
// it carries the managers that must outlive scene loads. A second copy removes itself.
#pragma once

#include "engine/core/Component.h"

namespace engine { class Engine; }

namespace game {

class GlobalManager : public engine::Component {
public:
    static inline engine::Ref<GlobalManager> Instance;

    // The engine calls this once per launch, before the first scene loads (a before-first-scene hook).
    static void SpawnGlobalManager(engine::Engine& engine);

protected:
    void Awake() override;
};

}  // namespace game
