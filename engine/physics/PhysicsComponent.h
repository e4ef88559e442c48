// The part every 3D physics component shares: it belongs to the world while it is in effect. The
// world it joined is kept, so leaving never asks the context again (the engine may be tearing down).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectHost.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

template <class Self>
class PhysicsComponent : public Component {
protected:
    void OnEnable() override {
        ObjectHost& context = host();
        world_ = context.Find<PhysicsWorld>();
        if (world_) world_->Add(static_cast<Self&>(*this));
    }
    void OnDisable() override {
        if (world_) world_->Remove(static_cast<Self&>(*this));
        world_ = nullptr;
    }

    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
