// Designer-authored object graphs as code: a template builds an object below the root that
// Instantiate makes for it, a scene builder fills one scene. Registered with the engine by name
// and by scene index.
#pragma once

#include <functional>

namespace engine {

class GameObject;
class Scene;

using ObjectTemplate = std::function<void(GameObject& root)>;
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
