// A character's skin: the mesh itself is not drawn by our composer, but the material it would be
// drawn with is real, so effects that drive its parameters (a ragdoll's death look) work and can be
// read. Renderers may share a material; the first write through material() gives this renderer a
// copy of its own, so the others keep their look.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class SkinnedMeshRenderer : public Component {
public:
    // The material shared with other renderers. Setting one drops this renderer's own copy.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own instance, copied from the shared material the first time it is asked for.
    Material& material();
    // What is drawn: the own instance once there is one, else the shared material (may be null).
    const Material* renderedMaterial() const { return instance_ ? instance_.get() : shared_.get(); }
    bool hasOwnMaterial() const { return instance_ != nullptr; }

private:
    std::shared_ptr<Material> shared_;
    std::unique_ptr<Material> instance_;
};

}  // namespace engine
