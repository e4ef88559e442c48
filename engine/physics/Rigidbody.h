// A body the 3D physics world moves: it falls, collides through the colliders of its own object and
// is held by joints. After each physics step the world writes its pose to the transform; a pose
// set by code (or any pose of a kinematic body) is read back before the next one.
#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/PhysicsComponent.h"

namespace engine {

enum class ForceMode {
    Force,           // newtons over the next physics step: the change of velocity depends on mass and step
    Impulse,         // an instant change of momentum: velocity changes by impulse / mass
    VelocityChange,  // an instant change of velocity, whatever the mass
};

class Rigidbody : public PhysicsComponent<Rigidbody> {
public:
    LETTERLOFT_COMPONENT_TYPE(Rigidbody, PhysicsComponent<Rigidbody>)
    float mass = 1;             // kilograms; a mass of 0 or less counts as a tiny one, not an immovable body
    float drag = 0;             // velocity lost per second, as an exponential rate
    float angularDrag = 0.05f;  // the same for the spin
    bool isKinematic = false;   // moved by its transform only, pushing dynamic bodies as it goes
    bool useGravity = true;

    // World units per second; what the last physics step left, or what code set since.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v);
    // Radians per second about the world axes.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 w);

    // Takes effect at the next physics step; several add up.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition` of `explosionForce`, falling off linearly to nothing at
    // `explosionRadius` from the body's centre of mass (nothing beyond it, nothing for a radius of 0).
    // `upwardsModifier` lowers the explosion's centre for the direction only, which lifts what it
    // throws. A body at the very centre is thrown straight up.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // The world let the body fall asleep (it barely moved for a while).
    bool IsSleeping() const { return sleeping_; }
    void WakeUp() { wakeRequested_ = true; }

    // --- what the world reads and writes at each step --------------------------------------------
    struct Explosion {
        float force, radius, upwardsModifier;
        Vector3 position;
        ForceMode mode;
    };
    struct Pending {
        bool setVelocity = false, setAngularVelocity = false;
        Vector3 force, impulse, velocityChange;
        std::vector<Explosion> explosions;
        bool any() const { return setVelocity || setAngularVelocity || !explosions.empty() || force != Vector3{} ||
                                  impulse != Vector3{} || velocityChange != Vector3{}; }
    };
    // Taken by the step that applies it.
    Pending TakePending();
    bool TakeWakeRequest();
    void StoreSimulated(Vector3 velocity, Vector3 angularVelocity, bool sleeping);

private:
    Vector3 velocity_, angularVelocity_;
    Pending pending_;
    bool sleeping_ = false;
    bool wakeRequested_ = false;
};

}  // namespace engine
