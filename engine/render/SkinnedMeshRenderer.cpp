/*
 * Switches a renderer between a shared material and its own copy.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    instance_.reset();
}

Material& SkinnedMeshRenderer::material() {
    // Without a shared material, the instance starts as an empty one.
    if (!instance_) instance_ = shared_ ? std::make_unique<Material>(*shared_) : std::make_unique<Material>();
    return *instance_;
}

}  // namespace engine
