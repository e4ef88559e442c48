// The physics world on Bullet. Only the sources of this folder include it: everything else sees
// PhysicsWorld. Bullet objects are rebuilt from the components whenever an object's set of bodies
// and colliders changes, and removed at once when one leaves, so Bullet never holds a pointer into
// a component that is gone.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class GameObject;

class BulletWorld final : public PhysicsWorld {
public:
    enum class TouchPhase { Enter, Stay, Exit };

    BulletWorld();
    ~BulletWorld() override;

    void Add(Rigidbody& body) override;
    void Remove(Rigidbody& body) override;
    void Add(Collider& collider) override;
    void Remove(Collider& collider) override;
    void Add(Joint& joint) override;
    void Remove(Joint& joint) override;
    void Step(float seconds) override;
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit) override;
    Vector3 gravity() const override { return gravity_; }
    void SetGravity(Vector3 gravity) override;

private:
    // One trigger collider's own collision object: never solid, placed at its object's pose.
    struct TriggerObject {
        Collider* collider;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btCollisionObject> object;
    };
    // What the world holds for one scene object: its body, its solid colliders (the children of
    // one compound shape, in order) and its triggers. Component pointers stay valid because each
    // component leaves (OnDisable) before it can be destroyed.
    struct Entry {
        GameObject* object = nullptr;
        Rigidbody* body = nullptr;
        std::vector<Collider*> solids;
        std::vector<Collider*> triggers;
        bool dirty = true;

        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btRigidBody> rigid;
        std::unique_ptr<btCollisionObject> fixed;  // solid colliders without a body
        std::vector<TriggerObject> triggerObjects;
        btTransform principal = btTransform::getIdentity();  // centre of mass in the object's frame

        // What the Bullet side was built from, to see what code changed since.
        std::vector<std::pair<ColliderShape, Vector3>> builtShapes;
        Vector3 builtScale;
        bool builtKinematic = false;
        float builtMass = 0, builtDrag = -1, builtAngularDrag = -1;
        btVector3 inertiaPerMass{1, 1, 1};
        Vector3 lastPosition;
        Quaternion lastRotation;
    };
    struct JointEntry {
        Joint* joint;
        std::unique_ptr<btTypedConstraint> constraint;
        btRigidBody* a = nullptr;
        btRigidBody* b = nullptr;
    };
    // A trigger collider and another collider in contact.
    struct Touch {
        Collider* trigger;
        Collider* other;
        auto operator<=>(const Touch&) const = default;
    };

    Entry& EntryFor(GameObject& object);
    Entry* FindEntry(const GameObject& object);
    void DropIfEmpty(Entry& entry);
    void Build(Entry& entry);
    void TearDown(Entry& entry);
    void ReleaseConstraint(JointEntry& joint);
    bool NeedsRebuild(const Entry& entry) const;
    void SortColliders(Entry& entry);
    // Before a step or a query: rebuilds what changed and reads the poses code has set.
    void SyncBodies();
    void UpdateBodyProperties(Entry& entry);
    void ApplyPending(Entry& entry);
    void CreateJoints();
    void WriteBack();
    void ReportTriggers();
    void GatherTouches(std::vector<Touch>& out);
    void EndTouchesOf(Collider& collider);
    static btTransform ObjectPose(const GameObject& object);

    Vector3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<JointEntry>> joints_;
    std::vector<Touch> touching_;
    // Storage kept across steps, so a steady step does not allocate for these.
    std::vector<Touch> current_;
    struct TouchReport {
        TouchPhase phase;
        Touch touch;
    };
    std::vector<TouchReport> reports_;
    std::vector<std::pair<int, Entry*>> writeOrder_;
};

}  // namespace engine
