/*
 * Looks the canvas up afresh on each call and stores nothing here.
 */
#include "engine/render/Canvas.h"

#include "engine/core/GameObject.h"

namespace engine {

Canvas* Canvas::Of(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

}  // namespace engine
