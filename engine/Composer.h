// Turns the loaded scenes into one DrawList: world objects through the main camera, then the
// screen-space canvases by sorting order. Shared by every front-end, so all of them show one frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderKind.h"

namespace engine {

class Camera;
class Component;
class Engine;
class GameObject;
class Scene;
struct Sprite;

class Composer {
public:
    Composer();

    // Inactive objects, disabled components, fully transparent groups and what lies wholly off
    // screen are left out. Once the list and this composer have warmed up, composing allocates nothing.
    void Compose(Engine& engine, DrawList& out);

    // Sparkles drawn for a playing particle effect.
    static constexpr int kParticleCount = ParticleEffect::kSparkleCount;

private:
    using Kind = RenderKind;
    struct Frame {
        GameObject* object;
        float alpha;
        int canvasOrder;
        int lift;  // added to the world sorting orders of the subtree (DrawLift)
        bool inCanvas;
    };
    // A world primitive in world units, held until the traversal has found the camera.
    struct WorldItem {
        DrawKey key;
        DrawCommand command;
        uint32_t textOffset;  // into worldText_
    };
    struct Placement {
        Vector2 center, size;
        float rotation;
        bool flipX, flipY;
    };

    void Visit(Scene& scene, DrawList& out);
    void VisitObject(const Frame& frame, DrawList& out);
    // Adds the primitives of a sprite: shadow, body, glyph.
    void EmitSprite(const Sprite* sprite, Color color, const Placement& at, float fill, DrawKey key, bool world,
                    DrawList& out);
    void Emit(const DrawCommand& command, DrawKey key, bool world, std::string_view text, DrawList& out);
    void FlushWorld(const Camera& camera, DrawList& out);
    bool OnScreen(const DrawCommand& command) const;

    std::vector<Frame> stack_;
    std::vector<WorldItem> world_;
    std::string worldText_;
    Camera* mainCamera_ = nullptr;
    Camera* anyCamera_ = nullptr;
    Vector2 screen_{1080, 1920};
};

}  // namespace engine
