// A camera the scene can cut or blend to without owning the render camera: a view, a priority, and
// targets to follow and face. The camera brain shows the live one of highest priority.
#pragma once

#include <cstdint>

#include "engine/camera/CameraView.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace engine {

// What the render camera takes from a virtual one besides its place.
struct LensSettings {
    float orthographicSize = 5;  // half the height of the reference frame in world units
};

class VirtualCamera : public Component {
public:
    LETTERLOFT_COMPONENT_TYPE(VirtualCamera, Component)
    int32_t priority = 10;
    // Both read empty once their object is destroyed; the camera then stays where it was.
    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    LensSettings lens;
    // From the follow target's world position to the camera's, in world axes. The default stands
    // the camera in front of a 2D world at z = 0.
    Vector3 followOffset{0, 0, -10};

    // Places the camera at its follow target and turns it to its look-at target. Once per frame:
    // the brain calls it for the cameras it reads, so its view is current whatever order the
    // frame's late hooks run in.
    void UpdatePlacement();
    CameraView State() const;
    // Grows each time a virtual camera is enabled: of two cameras of equal priority, the one
    // enabled later has the larger number and wins.
    uint64_t enableOrder() const { return enableOrder_; }

protected:
    void OnEnable() override;
    void LateUpdate() override { UpdatePlacement(); }

private:
    uint64_t placedFrame_ = UINT64_MAX;  // no frame yet
    uint64_t enableOrder_ = 0;
};

}  // namespace engine
