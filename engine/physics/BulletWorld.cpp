/*
 * Simulates the engine's bodies, colliders and joints with Bullet. An object with a body or
 * collider has one entry listing them; changes mark it dirty, and its Bullet objects are rebuilt
 * at the next sync. A step syncs from the transforms, applies queued forces, creates joints,
 * simulates, writes poses back and then reports trigger changes, in that order because later
 * stages use what earlier ones left. Bullet objects point back at their entry, and a child shape
 * has the same index in its compound as its collider has in the entry's solid list, which contacts
 * and rays rely on.
 */
#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float AxisOf(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Designer data may give a mass of 0; Bullet would read that as an immovable body.
constexpr float kMinMass = 1e-7f;
constexpr float kRayLength = 1e6f;  // what an endless ray is cut to
constexpr int kSubsteps = 2;
constexpr float kDegrees = std::numbers::pi_v<float> / 180;

// Drag as an exponential rate per second; Bullet's damping is the share lost per second.
btScalar Damping(float drag) { return 1 - std::exp(-std::max(0.0f, drag)); }

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    float volume;
    float thinnest;  // half of the shape's smallest extent
};

// The scale must not be negative, which Build ensures with Abs: sphere and capsule take the
// largest factor as it stands. Scale goes into the dimensions here because the pose given to
// Bullet carries only rotation and position.
BuiltShape MakeShape(const ColliderShape& s, Vector3 scale) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 half = Abs(Vector3::Scale(s.size, scale)) * 0.5f;
            return {std::make_unique<btBoxShape>(ToBt(half)), 8 * half.x * half.y * half.z, std::min({half.x, half.y, half.z})};
        }
        case ColliderShape::Kind::Sphere: {
            const float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
            return {std::make_unique<btSphereShape>(r), 4.0f / 3 * std::numbers::pi_v<float> * r * r * r, r};
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            float radial = 0;
            for (int a = 0; a < 3; ++a)
                if (a != axis) radial = std::max(radial, AxisOf(scale, a));
            const float r = std::fabs(s.radius) * radial;
            // The height is the whole length with both caps, while Bullet wants only the cylinder
            // between them. At scale 1, radius 0.5 and height 2 give a cylinder of 1; a height of
            // 0.6 is raised to 2 * r = 1, which leaves a cylinder of 0, in effect a sphere.
            const float length = std::max(std::fabs(s.height) * AxisOf(scale, axis), 2 * r);
            const float cylinder = length - 2 * r;
            const float volume = std::numbers::pi_v<float> * r * r * (cylinder + 4.0f / 3 * r);
            if (axis == 0) return {std::make_unique<btCapsuleShapeX>(r, cylinder), volume, r};
            if (axis == 2) return {std::make_unique<btCapsuleShapeZ>(r, cylinder), volume, r};
            return {std::make_unique<btCapsuleShape>(r, cylinder), volume, r};
        }
    }
    return {std::make_unique<btSphereShape>(0.5f), 0.5f, 0.5f};
}

btVector3 PerpendicularTo(const btVector3& v) {
    return std::fabs(v.x()) < 0.9f ? v.cross({1, 0, 0}) : v.cross({0, 1, 0});
}

// A frame whose x axis is `primary` and whose y axis is as near `secondary` as a right angle allows.
btMatrix3x3 AxisFrame(Vector3 primary, Vector3 secondary) {
    btVector3 x = ToBt(primary);
    if (x.length2() < 1e-12f) x = {1, 0, 0};
    x.normalize();
    btVector3 y = ToBt(secondary);
    // Takes away the part of y that runs along x: with x = (1, 0, 0), a secondary of (1, 1, 0)
    // becomes (0, 1, 0). If nothing is left, secondary was zero or parallel to x, and some other
    // axis at a right angle has to do.
    y -= x * x.dot(y);
    if (y.length2() < 1e-12f) y = PerpendicularTo(x);
    y.normalize();
    const btVector3 z = x.cross(y);
    // btMatrix3x3 takes its values row by row, so this order makes x, y and z the columns.
    return {x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()};
}

}  // namespace

std::unique_ptr<PhysicsWorld> CreatePhysicsWorld() { return std::make_unique<BulletWorld>(); }

BulletWorld::BulletWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())) {
    world_->setGravity(ToBt(gravity_));
    // A ragdoll lands its whole weight on a light limb through a chain of joints; Bullet's default
    // ten solver passes leave that limb sinking centimetres into the floor.
    world_->getSolverInfo().m_numIterations = 30;
}

BulletWorld::~BulletWorld() {
    // Constraints go before the bodies they point at, and both leave while world_ still exists.
    for (auto& joint : joints_) ReleaseConstraint(*joint);
    for (auto& entry : entries_) TearDown(*entry);
}

// Bodies carry BT_DISABLE_WORLD_GRAVITY, so a new value reaches them only through
// UpdateBodyProperties, which also wakes those whose gravity changed; a sleeping body would
// otherwise not react.
void BulletWorld::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    for (auto& entry : entries_)
        if (entry->rigid) UpdateBodyProperties(*entry);
}

// --- who is in the world -------------------------------------------------------------------------

BulletWorld::Entry* BulletWorld::FindEntry(const GameObject& object) {
    for (auto& e : entries_)
        if (e->object == &object) return e.get();
    return nullptr;
}

BulletWorld::Entry& BulletWorld::EntryFor(GameObject& object) {
    if (Entry* e = FindEntry(object)) return *e;
    // Entries are held by pointer so that their addresses stay put when the list grows: Bullet
    // objects keep them as user pointers, and writeOrder_ lists them while poses are written.
    auto& entry = *entries_.emplace_back(std::make_unique<Entry>());
    entry.object = &object;
    return entry;
}

// Erases the entry once it has neither body nor colliders. The caller's reference is dead after
// that, so this has to be the caller's last use of it.
void BulletWorld::DropIfEmpty(Entry& entry) {
    if (entry.body || !entry.solids.empty() || !entry.triggers.empty()) return;
    TearDown(entry);
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) { return e.get() == &entry; });
}

void BulletWorld::Add(Rigidbody& body) {
    Entry& entry = EntryFor(body.gameObject());
    entry.body = &body;
    entry.dirty = true;
}

void BulletWorld::Remove(Rigidbody& body) {
    Entry* entry = FindEntry(body.gameObject());
    if (!entry || entry->body != &body) return;
    TearDown(*entry);
    entry->body = nullptr;
    entry->dirty = true;
    // A body that comes back (a ragdoll enabled again) starts at rest, not with the speed it left with.
    body.StoreSimulated({}, {}, false);
    // Taking the queue and dropping it keeps forces asked for before the removal from acting when
    // the body comes back.
    body.TakePending();
    DropIfEmpty(*entry);
}

void BulletWorld::Add(Collider& collider) {
    Entry& entry = EntryFor(collider.gameObject());
    (collider.isTrigger ? entry.triggers : entry.solids).push_back(&collider);
    entry.dirty = true;
}

void BulletWorld::Remove(Collider& collider) {
    Entry* entry = FindEntry(collider.gameObject());
    if (!entry) return;
    // Bullet's objects index the colliders they were built from: they go before the lists change.
    TearDown(*entry);
    std::erase(entry->solids, &collider);
    std::erase(entry->triggers, &collider);
    entry->dirty = true;
    EndTouchesOf(collider);
    DropIfEmpty(*entry);
}

void BulletWorld::Add(Joint& joint) {
    auto& entry = *joints_.emplace_back(std::make_unique<JointEntry>());
    entry.joint = &joint;
}

void BulletWorld::Remove(Joint& joint) {
    auto it = std::find_if(joints_.begin(), joints_.end(), [&](const auto& j) { return j->joint == &joint; });
    if (it == joints_.end()) return;
    ReleaseConstraint(**it);
    joints_.erase(it);
}

// Leaves the joint's own entry in joints_, so CreateJoints makes the constraint again at a later
// step once both bodies are there. Does nothing if there is no constraint.
void BulletWorld::ReleaseConstraint(JointEntry& joint) {
    if (!joint.constraint) return;
    world_->removeConstraint(joint.constraint.get());
    joint.constraint.reset();
    joint.a = joint.b = nullptr;
}

// --- building the Bullet side of an object ------------------------------------------------------

btTransform BulletWorld::ObjectPose(const GameObject& object) {
    return btTransform(ToBt(object.transform().rotation()), ToBt(object.transform().position()));
}

// Undoes Build, and may be called on an entry that has nothing built. Objects leave the world
// before they are destroyed, and the shapes go after them, since bodies and compounds hold plain
// pointers to their shapes. touching_ is left alone: it is keyed by collider, so a rebuild does
// not by itself make a lasting contact report a new enter.
void BulletWorld::TearDown(Entry& entry) {
    if (entry.rigid) {
        // A constraint on a body that leaves the world would keep pointing at it.
        for (auto& joint : joints_)
            if (joint->a == entry.rigid.get() || joint->b == entry.rigid.get()) ReleaseConstraint(*joint);
        world_->removeRigidBody(entry.rigid.get());
    }
    if (entry.fixed) world_->removeCollisionObject(entry.fixed.get());
    for (auto& t : entry.triggerObjects) world_->removeCollisionObject(t.object.get());
    entry.rigid.reset();
    entry.motion.reset();
    entry.fixed.reset();
    entry.triggerObjects.clear();
    entry.compound.reset();
    entry.shapes.clear();
    entry.builtShapes.clear();
    entry.dirty = true;
}

// Expects an entry that TearDown has just emptied, since it appends to shapes, builtShapes and
// triggerObjects. An object with a body gets a rigid body, one with only solid colliders a fixed
// object, and triggers get an object each in either case.
void BulletWorld::Build(Entry& entry) {
    GameObject& object = *entry.object;
    const Vector3 scale = Abs(object.transform().lossyScale());
    const btTransform pose = ObjectPose(object);
    entry.builtScale = scale;
    entry.lastPosition = object.transform().position();
    entry.lastRotation = object.transform().rotation();

    std::vector<btTransform> locals;
    std::vector<btScalar> volumes;
    float thinnest = 0.5f;
    for (Collider* c : entry.solids) {
        BuiltShape built = MakeShape(c->shape(), scale);
        // The centre uses the signed scale while the size uses its absolute value, so a mirrored
        // object gets its collider on the other side: a centre x of 1 at scale -2 lands at -2.
        locals.emplace_back(btQuaternion::getIdentity(), ToBt(Vector3::Scale(c->center, object.transform().lossyScale())));
        // The floor keeps a flat collider's volume above zero, so that the total can be divided by
        // below.
        volumes.push_back(std::max(built.volume, 1e-9f));
        thinnest = locals.size() == 1 ? built.thinnest : std::min(thinnest, built.thinnest);
        entry.shapes.push_back(std::move(built.shape));
        entry.builtShapes.emplace_back(c->shape(), c->center);
    }

    if (entry.body) {
        Rigidbody& body = *entry.body;
        const float mass = std::max(body.mass, kMinMass);
        btVector3 inertia(0, 0, 0);
        entry.principal.setIdentity();
        entry.compound = std::make_unique<btCompoundShape>();
        if (entry.shapes.empty()) {
            // A body with no solid collider still falls; its stand-in shape touches nothing.
            entry.shapes.push_back(std::make_unique<btSphereShape>(0.5f));
            entry.compound->addChildShape(btTransform::getIdentity(), entry.shapes.back().get());
            entry.compound->calculateLocalInertia(mass, inertia);
        } else {
            btCompoundShape placed;
            btScalar total = 0;
            for (btScalar v : volumes) total += v;
            std::vector<btScalar> masses;
            for (std::size_t i = 0; i < entry.shapes.size(); ++i) {
                placed.addChildShape(locals[i], entry.shapes[i].get());
                // Mass is shared out by volume: volumes of 3 and 1 split a mass of 8 into 6 and 2.
                masses.push_back(mass * volumes[i] / total);
            }
            // The body turns about its centre of mass, not about the object's origin (a limb's joint).
            placed.calculatePrincipalAxisTransform(masses.data(), entry.principal, inertia);
            // principal maps the centre-of-mass frame to the object's frame. The shapes move by
            // its inverse while the body is posed at pose * principal, so in the world they stay
            // where the colliders are; WriteBack takes the same offset out again.
            const btTransform toPrincipal = entry.principal.inverse();
            // Children keep the order of solids, as GatherTouches and Raycast turn a child index
            // straight back into a collider.
            for (std::size_t i = 0; i < entry.shapes.size(); ++i)
                entry.compound->addChildShape(toPrincipal * locals[i], entry.shapes[i].get());
        }
        // Bullet takes a zero inertia component to mean no turning about that axis, so each one is
        // kept above zero.
        for (int a = 0; a < 3; ++a) inertia[a] = std::max(inertia[a], btScalar(1e-9f));
        // Inertia grows in step with mass, so UpdateBodyProperties can apply a new mass without a
        // rebuild: 0.4 at mass 2 is stored as 0.2, which gives 1 at mass 5.
        entry.inertiaPerMass = inertia / mass;
        entry.motion = std::make_unique<btDefaultMotionState>(pose * entry.principal);
        btRigidBody::btRigidBodyConstructionInfo info(mass, entry.motion.get(), entry.compound.get(), inertia);
        info.m_friction = 0.6f;
        info.m_rollingFriction = 0.02f;
        info.m_spinningFriction = 0.02f;
        entry.rigid = std::make_unique<btRigidBody>(info);
        entry.rigid->setUserPointer(&entry);
        // -1 marks a solid object; trigger objects carry their place in the trigger list instead,
        // from 0 up.
        entry.rigid->setUserIndex(-1);
        entry.rigid->setUserIndex2(object.layer());
        // Keeps Bullet from putting the world's gravity on the body, since UpdateBodyProperties
        // sets it per body and may choose zero.
        entry.rigid->setFlags(entry.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // A limb falling fast moves further in one step than it is thick: swept tests stop it at the
        // floor instead of deep inside it.
        entry.rigid->setCcdMotionThreshold(thinnest * 0.5f);
        // A limb 0.1 thick has a thinnest of 0.05: it is swept once it moves more than 0.025 in a
        // substep, using a sphere of radius 0.04 that fits inside it.
        entry.rigid->setCcdSweptSphereRadius(thinnest * 0.8f);
        if (entry.solids.empty())
            entry.rigid->setCollisionFlags(entry.rigid->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        entry.builtMass = mass;
        // A kinematic body is first built as a dynamic one; UpdateBodyProperties below sees the
        // mismatch and makes the switch, so that code stands in one place.
        entry.builtKinematic = false;
        world_->addRigidBody(entry.rigid.get());
        entry.builtDrag = entry.builtAngularDrag = -1;
        UpdateBodyProperties(entry);
        // Carries the stored velocity over a rebuild, so that changing a collider in mid-flight
        // does not stop the body.
        entry.rigid->setLinearVelocity(ToBt(body.velocity()));
        entry.rigid->setAngularVelocity(ToBt(body.angularVelocity()));
    } else if (!entry.shapes.empty()) {
        entry.compound = std::make_unique<btCompoundShape>();
        for (std::size_t i = 0; i < entry.shapes.size(); ++i) entry.compound->addChildShape(locals[i], entry.shapes[i].get());
        entry.fixed = std::make_unique<btCollisionObject>();
        entry.fixed->setCollisionShape(entry.compound.get());
        entry.fixed->setWorldTransform(pose);
        entry.fixed->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        entry.fixed->setFriction(0.6f);
        entry.fixed->setRollingFriction(0.02f);
        entry.fixed->setUserPointer(&entry);
        entry.fixed->setUserIndex(-1);
        entry.fixed->setUserIndex2(object.layer());
        world_->addCollisionObject(entry.fixed.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }

    for (std::size_t i = 0; i < entry.triggers.size(); ++i) {
        Collider* c = entry.triggers[i];
        // Each trigger has its own object, so the user index alone names the collider. The
        // compound around the shape is there to hold the offset of the collider's centre, which a
        // bare shape can't.
        TriggerObject t{c, MakeShape(c->shape(), scale).shape, std::make_unique<btCompoundShape>(), std::make_unique<btCollisionObject>()};
        t.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(c->center, object.transform().lossyScale()))),
                                  t.shape.get());
        t.object->setCollisionShape(t.compound.get());
        t.object->setWorldTransform(pose);
        t.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        // A sleeping body resting in the volume must still be seen as touching it.
        t.object->setActivationState(DISABLE_DEACTIVATION);
        t.object->setUserPointer(&entry);
        t.object->setUserIndex(static_cast<int>(i));
        entry.builtShapes.emplace_back(c->shape(), c->center);
        world_->addCollisionObject(t.object.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        entry.triggerObjects.push_back(std::move(t));
    }
    entry.dirty = false;
}

// Compares with what Build recorded, so values changed directly on live components are noticed
// without a call. builtShapes holds solids first and then triggers, and the walk follows the same
// order; a list that got shorter is caught by the dirty mark that Remove sets.
bool BulletWorld::NeedsRebuild(const Entry& entry) const {
    if (entry.dirty) return true;
    if (Abs(entry.object->transform().lossyScale()) != entry.builtScale) return true;
    std::size_t i = 0;
    for (const auto* list : {&entry.solids, &entry.triggers})
        for (const Collider* c : *list) {
            if (i >= entry.builtShapes.size() || entry.builtShapes[i] != std::pair{c->shape(), c->center}) return true;
            ++i;
        }
    return false;
}

// --- each step -----------------------------------------------------------------------------------

void BulletWorld::UpdateBodyProperties(Entry& entry) {
    Rigidbody& body = *entry.body;
    btRigidBody& rb = *entry.rigid;
    const float mass = std::max(body.mass, kMinMass);
    // The mass of a kinematic body isn't compared, so a mass edited meanwhile takes effect when
    // the body turns dynamic again.
    if (body.isKinematic != entry.builtKinematic || (!body.isKinematic && mass != entry.builtMass)) {
        // Bullet sorts bodies into static and dynamic ones as they join: a switch goes out and back in,
        // keeping the body, so its joints hold on.
        world_->removeRigidBody(&rb);
        if (body.isKinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setActivationState(DISABLE_DEACTIVATION);
            rb.setLinearVelocity({0, 0, 0});
            rb.setAngularVelocity({0, 0, 0});
        } else {
            const btVector3 inertia = entry.inertiaPerMass * mass;
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(mass, inertia);
            rb.updateInertiaTensor();
            // setActivationState can't leave DISABLE_DEACTIVATION, which the kinematic branch
            // sets, so the state is forced; otherwise the body could not fall asleep again.
            rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        entry.builtKinematic = body.isKinematic;
        entry.builtMass = body.isKinematic ? 0 : mass;
        world_->addRigidBody(&rb);
    }
    if (body.drag != entry.builtDrag || body.angularDrag != entry.builtAngularDrag) {
        // Bullet keeps (1 - damping)^t of the speed after t seconds, which for the value from
        // Damping is exp(-drag * t): a drag of 1 becomes 0.632 and leaves 0.368 of the speed after
        // one second.
        rb.setDamping(Damping(body.drag), Damping(body.angularDrag));
        entry.builtDrag = body.drag;
        entry.builtAngularDrag = body.angularDrag;
    }
    // Bullet resets a body's gravity as it joins a world; ours is set per body after that.
    const Vector3 gravity = body.useGravity ? gravity_ : Vector3{};
    // Compared first because activate would otherwise wake the body at each sync and it could
    // never come to rest.
    if (gravity != FromBt(rb.getGravity())) {
        rb.setGravity(ToBt(gravity));
        rb.activate(true);
    }
}

void BulletWorld::SortColliders(Entry& entry) {
    // isTrigger is designer data that code may flip after the collider joined.
    auto misplaced = [](bool trigger) { return [trigger](const Collider* c) { return c->isTrigger != trigger; }; };
    auto solidsOut = std::find_if(entry.solids.begin(), entry.solids.end(), misplaced(false));
    auto triggersOut = std::find_if(entry.triggers.begin(), entry.triggers.end(), misplaced(true));
    if (solidsOut == entry.solids.end() && triggersOut == entry.triggers.end()) return;
    // The lists are about to change and live trigger objects index them, so the Bullet side goes
    // first. TearDown also marks the entry dirty, which makes SyncBodies rebuild it right after.
    TearDown(entry);
    std::vector<Collider*> all = entry.solids;
    all.insert(all.end(), entry.triggers.begin(), entry.triggers.end());
    entry.solids.clear();
    entry.triggers.clear();
    for (Collider* c : all) {
        (c->isTrigger ? entry.triggers : entry.solids).push_back(c);
        // A trigger that became solid reports nothing more: its contacts end without an exit.
        if (!c->isTrigger) std::erase_if(touching_, [c](const Touch& t) { return t.trigger == c; });
    }
}

void BulletWorld::SyncBodies() {
    for (auto& e : entries_) {
        Entry& entry = *e;
        SortColliders(entry);
        if (NeedsRebuild(entry)) {
            TearDown(entry);
            Build(entry);
            continue;
        }
        const Transform& t = entry.object->transform();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        // The last pose is what WriteBack read back or the previous sync saw, so any difference
        // means that other code moved the object, and an exact comparison is enough.
        const bool moved = position != entry.lastPosition || rotation != entry.lastRotation;
        const btTransform pose(ToBt(rotation), ToBt(position));
        if (entry.rigid) {
            UpdateBodyProperties(entry);
            if (entry.body->isKinematic) {
                // Bullet works out the kinematic body's velocity from the motion state, so it pushes.
                entry.motion->setWorldTransform(pose * entry.principal);
                entry.rigid->setWorldTransform(pose * entry.principal);
            } else if (moved) {
                entry.rigid->setWorldTransform(pose * entry.principal);
                entry.rigid->setInterpolationWorldTransform(pose * entry.principal);
                entry.motion->setWorldTransform(pose * entry.principal);
                entry.rigid->activate(true);
            }
            if (entry.body->TakeWakeRequest()) entry.rigid->activate(true);
        } else if (entry.fixed && moved) {
            entry.fixed->setWorldTransform(pose);
        }
        // Triggers are separate objects that the simulation doesn't move, so they follow their
        // object here; on a falling body they stay at the pose from the start of the step.
        for (auto& trigger : entry.triggerObjects) trigger.object->setWorldTransform(pose);
        // The ray's layer test reads the layer here, as Bullet hands the filter only its own object.
        const int layer = entry.object->layer();
        if (entry.rigid) entry.rigid->setUserIndex2(layer);
        if (entry.fixed) entry.fixed->setUserIndex2(layer);
        entry.lastPosition = position;
        entry.lastRotation = rotation;
    }
}

void BulletWorld::ApplyPending(Entry& entry) {
    Rigidbody& body = *entry.body;
    if (body.isKinematic) {
        body.TakePending();  // a kinematic body moves only with its transform
        return;
    }
    Rigidbody::Pending p = body.TakePending();
    if (!p.any()) return;
    btRigidBody& rb = *entry.rigid;
    rb.activate(true);
    // Replaced velocities go in first, so that the impulses and changes below add to them and
    // aren't overwritten.
    if (p.setVelocity) rb.setLinearVelocity(ToBt(body.velocity()));
    if (p.setAngularVelocity) rb.setAngularVelocity(ToBt(body.angularVelocity()));
    // The three differ in what they are scaled by: at mass 2 over a step of 0.02 s, a force of 10
    // adds 0.1 to the speed, an impulse of 10 adds 5 and a velocity change of 10 adds 10.
    btVector3 force = ToBt(p.force), impulse = ToBt(p.impulse), change = ToBt(p.velocityChange);
    const btVector3 centre = rb.getCenterOfMassPosition();
    for (const Rigidbody::Explosion& e : p.explosions) {
        const btVector3 at = ToBt(e.position);
        const btScalar distance = centre.distance(at);
        if (e.radius <= 0 || distance > e.radius) continue;
        // Lowering the blast point by upwardsModifier tilts the push upwards, while the distance
        // still uses the real point. With the centre 3 to the side, radius 6, modifier 3 and force
        // 100, the push is 100 * (1 - 3 / 6) = 50, aimed 45 degrees up.
        btVector3 away = centre - (at - btVector3(0, e.upwardsModifier, 0));
        away = away.length2() > 1e-12f ? away.normalized() : btVector3(0, 1, 0);
        const btVector3 push = away * (e.force * (1 - distance / e.radius));
        switch (e.mode) {
            case ForceMode::Force: force += push; break;
            case ForceMode::Impulse: impulse += push; break;
            case ForceMode::VelocityChange: change += push; break;
        }
    }
    rb.applyCentralForce(force);
    rb.applyCentralImpulse(impulse);
    rb.setLinearVelocity(rb.getLinearVelocity() + change);
}

// Makes the constraints that are missing, both for new joints and for those TearDown released. It
// runs after SyncBodies, when the bodies exist at their current poses; a joint whose bodies aren't
// both ready is passed over and tried again at the next step.
void BulletWorld::CreateJoints() {
    for (auto& j : joints_) {
        JointEntry& joint = *j;
        if (joint.constraint) continue;
        Joint& component = *joint.joint;
        Rigidbody* own = component.GetComponent<Rigidbody>();
        Rigidbody* other = component.connectedBody.get();
        if (!own || !other || own == other) continue;
        Entry* a = FindEntry(own->gameObject());
        Entry* b = FindEntry(other->gameObject());
        if (!a || !b || !a->rigid || !b->rigid || a->body != own || b->body != other) continue;

        const JointSettings settings = component.settings();
        const Transform& t = component.transform();
        btTransform frame(btQuaternion::getIdentity(), ToBt(t.TransformPoint(component.anchor)));
        frame.setBasis(btMatrix3x3(ToBt(t.rotation())) * AxisFrame(settings.axis, settings.swingAxis));
        // One world frame is expressed in each body's own frame, so both halves coincide at
        // creation and the joint takes the present pose as its rest. getWorldTransform gives the
        // centre-of-mass pose, which Bullet's joint frames are relative to.
        const btTransform frameA = a->rigid->getWorldTransform().inverse() * frame;
        const btTransform frameB = b->rigid->getWorldTransform().inverse() * frame;
        switch (settings.kind) {
            case JointSettings::Kind::Fixed:
                joint.constraint = std::make_unique<btFixedConstraint>(*a->rigid, *b->rigid, frameA, frameB);
                break;
            case JointSettings::Kind::Hinge: {
                // Bullet's hinge turns about its frame's z axis: bring the hinge axis (x of the frame) there.
                const btMatrix3x3 xToZ(0, 0, 1, 1, 0, 0, 0, 1, 0);  // columns: y, z, x of the frame
                btTransform hingeA = frameA, hingeB = frameB;
                hingeA.setBasis(frameA.getBasis() * xToZ);
                hingeB.setBasis(frameB.getBasis() * xToZ);
                auto hinge = std::make_unique<btHingeConstraint>(*a->rigid, *b->rigid, hingeA, hingeB);
                if (settings.useLimits) hinge->setLimit(settings.min * kDegrees, settings.max * kDegrees);
                joint.constraint = std::move(hinge);
                break;
            }
            case JointSettings::Kind::ConeTwist: {
                auto cone = std::make_unique<btConeTwistConstraint>(*a->rigid, *b->rigid, frameA, frameB);
                // Bullet's first swing span is about the frame's z axis, the second about its y axis.
                cone->setLimit(std::fabs(settings.swing2Limit) * kDegrees, std::fabs(settings.swing1Limit) * kDegrees,
                               std::fabs(settings.twistLimit) * kDegrees);
                joint.constraint = std::move(cone);
                break;
            }
        }
        // Kept so that TearDown can find the constraints on a body that is about to go.
        joint.a = a->rigid.get();
        joint.b = b->rigid.get();
        world_->addConstraint(joint.constraint.get(), !component.enableCollision);
    }
}

void BulletWorld::WriteBack() {
    // Parents first: a child's world pose is written against its parent's new one.
    writeOrder_.clear();
    for (auto& e : entries_)
        if (e->rigid && !e->body->isKinematic) {
            // Depth counts ancestors: a root has 0 and its child 1, so sorting by it puts a parent
            // before its children.
            int depth = 0;
            for (const Transform* p = e->object->transform().parent(); p; p = p->parent()) ++depth;
            writeOrder_.emplace_back(depth, e.get());
        }
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, entry] : writeOrder_) {
        const btRigidBody& rb = *entry->rigid;
        const btTransform pose = rb.getWorldTransform() * entry->principal.inverse();
        Transform& t = entry->object->transform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()).Normalized());
        entry->body->StoreSimulated(FromBt(rb.getLinearVelocity()), FromBt(rb.getAngularVelocity()), !rb.isActive());
    }
    // Read back after all are written, so that code moving an object later is told apart from us.
    for (auto& e : entries_) {
        e->lastPosition = e->object->transform().position();
        e->lastRotation = e->object->transform().rotation();
    }
}

// Bodies must be synced before forces reach them, and joints come after that, since a rebuild
// releases them. A step of 0.02 s is simulated as two halves of 0.01. Trigger listeners run last,
// when the transforms already hold the new poses.
void BulletWorld::Step(float seconds) {
    SyncBodies();
    for (auto& e : entries_)
        if (e->rigid) ApplyPending(*e);
    CreateJoints();
    // The engine's fixed step in two halves: a limb landing at a few metres a second would otherwise
    // travel a whole step's distance into the floor before its contact is found.
    world_->stepSimulation(seconds, kSubsteps, seconds / kSubsteps);
    WriteBack();
    ReportTriggers();
}

// --- triggers ------------------------------------------------------------------------------------

void BulletWorld::GatherTouches(std::vector<Touch>& out) {
    out.clear();
    auto colliderOf = [](const btCollisionObject* object, int childIndex) -> Collider* {
        auto* entry = static_cast<Entry*>(object->getUserPointer());
        if (!entry) return nullptr;
        const int trigger = object->getUserIndex();
        if (trigger >= 0) return static_cast<std::size_t>(trigger) < entry->triggers.size() ? entry->triggers[trigger] : nullptr;
        if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= entry->solids.size()) return nullptr;
        return entry->solids[childIndex];
    };
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const bool t0 = o0->getUserIndex() >= 0, t1 = o1->getUserIndex() >= 0;
        if (!t0 && !t1) continue;
        auto* e0 = static_cast<Entry*>(o0->getUserPointer());
        auto* e1 = static_cast<Entry*>(o1->getUserPointer());
        // An object's trigger touching its own colliders, and two things that never move, report nothing.
        if (!e0 || !e1 || e0 == e1 || (!e0->body && !e1->body)) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet also keeps contact points for shapes that are close but still apart; only
            // touching or overlapping ones count.
            if (point.getDistance() > 0) continue;
            Collider* c0 = colliderOf(o0, point.m_index0);
            Collider* c1 = colliderOf(o1, point.m_index1);
            if (!c0 || !c1) continue;
            if (t0) out.push_back({c0, c1});
            if (t1) out.push_back({c1, c0});
        }
    }
    // Several contact points of one pair give equal records. Sorting brings them together for
    // unique and also readies the list for the binary searches in ReportTriggers.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

namespace {

// Calls the handler on the components of the trigger's object only; the other object hears of the
// contact only if its own collider is a trigger too.
void Report(BulletWorld::TouchPhase phase, Collider& trigger, Collider& other) {
    auto& components = trigger.gameObject().components();
    // By index: a report may add components to the object.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        switch (phase) {
            case BulletWorld::TouchPhase::Enter: c.RunTriggerEnter(other); break;
            case BulletWorld::TouchPhase::Stay: c.RunTriggerStay(other); break;
            case BulletWorld::TouchPhase::Exit: c.RunTriggerExit(other); break;
        }
    }
}

}  // namespace

// Compares this step's touches with the last: if touching_ holds A and B and current_ holds B and
// C, then B stays, C enters and A exits, with exits reported last. reports_ is filled before any
// listener runs, so what listeners do to touching_ can't upset the loop.
void BulletWorld::ReportTriggers() {
    GatherTouches(current_);
    if (current_.empty() && touching_.empty()) return;
    reports_.clear();
    for (const Touch& t : current_)
        reports_.push_back({std::binary_search(touching_.begin(), touching_.end(), t) ? TouchPhase::Stay : TouchPhase::Enter, t});
    for (const Touch& t : touching_)
        if (!std::binary_search(current_.begin(), current_.end(), t)) reports_.push_back({TouchPhase::Exit, t});
    // The new contacts stand before anyone hears of them: a listener that disables a collider ends its
    // contacts (with their exit reports) against this list.
    touching_.swap(current_);
    for (const TouchReport& r : reports_) {
        // A collider disabled by an earlier report has left (its exits are sent) and hears no more.
        if (!r.touch.trigger->isActiveAndEnabled()) continue;
        // An earlier listener may have removed the other collider, and EndTouchesOf has then dealt
        // with its exit; a stay or enter after that would come out of order.
        if (r.phase != TouchPhase::Exit && !std::binary_search(touching_.begin(), touching_.end(), r.touch)) continue;
        Report(r.phase, *r.touch.trigger, *r.touch.other);
    }
}

// Drops the collider's touches and sends exits to the triggers it was in; as a trigger itself it
// reports none. The records are copied out first, because a listener may lead back here and change
// touching_. erase_if keeps the order, which the binary searches need.
void BulletWorld::EndTouchesOf(Collider& collider) {
    std::vector<Touch> ended;
    std::erase_if(touching_, [&](const Touch& t) {
        if (t.other == &collider) ended.push_back(t);
        return t.trigger == &collider || t.other == &collider;
    });
    for (const Touch& t : ended)
        if (t.trigger->isActiveAndEnabled()) Report(TouchPhase::Exit, *t.trigger, collider);
}

// --- queries -------------------------------------------------------------------------------------

namespace {

struct NearestSolid : btCollisionWorld::ClosestRayResultCallback {
    NearestSolid(const btVector3& from, const btVector3& to, uint32_t mask) : ClosestRayResultCallback(from, to), layerMask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() >= 0 || !object->hasContactResponse()) return false;  // triggers, shapeless bodies
        // Layer n passes if bit n of the mask is set: layer 3 needs 1 << 3 = 8.
        return ClosestRayResultCallback::needsCollision(proxy) && (layerMask & (1u << object->getUserIndex2())) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btScalar fraction = ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        // For a compound, Bullet hands over the child's index in m_triangleIndex. Later calls are
        // for nearer hits than earlier ones, so the value left at the end belongs to the nearest.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        return fraction;
    }

    uint32_t layerMask;
    int childIndex = -1;
};

}  // namespace

bool BulletWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
    const float length = std::min(maxDistance, kRayLength);
    const Vector3 unit = direction.Normalized();
    // Writing it as !(length > 0) also turns down a NaN, which length <= 0 would let through. A
    // direction too short to normalise comes back as zero and is refused too; hit is left as it
    // was.
    if (unit == Vector3{} || !(length > 0)) return false;
    // Syncing here lets the ray see objects that were moved, added or changed since the last step.
    SyncBodies();
    world_->updateAabbs();
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    NearestSolid ray(from, to, layerMask);
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    auto* entry = static_cast<Entry*>(ray.m_collisionObject->getUserPointer());
    if (!entry || ray.childIndex < 0 || static_cast<std::size_t>(ray.childIndex) >= entry->solids.size()) return false;
    hit.collider = entry->solids[static_cast<std::size_t>(ray.childIndex)];
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = FromBt(ray.m_hitNormalWorld.normalized());
    // The fraction runs from 0 to 1 along the cut ray: 0.25 of a length of 40 is a distance of 10.
    hit.distance = ray.m_closestHitFraction * length;
    return true;
}

}  // namespace engine
