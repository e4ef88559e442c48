#include "engine/physics/Rigidbody.h"

#include <utility>

namespace engine {

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    pending_.setVelocity = true;
    // A force added before the set is applied after it at the step, as the set only replaces what the
    // body had: the order of calls within a frame does not matter.
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    pending_.setAngularVelocity = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: pending_.force += force; break;
        case ForceMode::Impulse: pending_.impulse += force; break;
        case ForceMode::VelocityChange: pending_.velocityChange += force; break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius, float upwardsModifier,
                                  ForceMode mode) {
    // Resolved at the step, where the body's centre of mass is known.
    pending_.explosions.push_back({explosionForce, explosionRadius, upwardsModifier, explosionPosition, mode});
}

Rigidbody::Pending Rigidbody::TakePending() { return std::exchange(pending_, Pending{}); }

bool Rigidbody::TakeWakeRequest() { return std::exchange(wakeRequested_, false); }

void Rigidbody::StoreSimulated(Vector3 velocity, Vector3 angularVelocity, bool sleeping) {
    velocity_ = velocity;
    angularVelocity_ = angularVelocity;
    sleeping_ = sleeping;
}

}  // namespace engine
