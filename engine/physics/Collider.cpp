/*
 * Looks the body up on every call, so no pointer is kept.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }

}  // namespace engine
