/*
 * Walks the active scene and the persistent one depth first and turns each drawable component into
 * draw commands. Alpha, canvas order and lift are passed down the tree through the frames on
 * stack_. Canvas commands go straight into the list in screen units, while world commands wait in
 * world_, with their characters in worldText_, because the camera may turn up anywhere in the
 * walk. Compose therefore resets the shared state first, visits both scenes, and only then lets
 * FlushWorld convert the waiting items to screen units.
 */
#include "engine/Composer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawLift.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// Degrees per radian: multiplying turns radians into degrees, dividing goes back.
constexpr float kDegrees = 57.29577951308232f;
// The layer is the first field of a DrawKey. World items are added after the canvas ones, so it is
// the key, not the order of adding, that places them beneath.
constexpr int kWorldLayer = 0;
constexpr int kScreenLayer = 1;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

TextAlign AlignOf(TextLabel::Align align) {
    switch (align) {
        case TextLabel::Align::Left: return TextAlign::Left;
        case TextLabel::Align::Right: return TextAlign::Right;
        case TextLabel::Align::Center: break;
    }
    return TextAlign::Center;
}

// The drawn direction and foreshortening of a transform: a card turning about its vertical axis
// narrows on screen as it would under the orthographic camera.
struct Orientation {
    float rotation;  // degrees about z
    float kx, ky;    // how much of the x and y axes faces the camera
};

// Projects the turned x and y axes onto the screen plane. The angle of the x axis gives the
// rotation, and the projected lengths give the foreshortening. A turn of 60 degrees about y has
// q.y = 0.5, so axx = 1 - 2 * 0.25 = 0.5 and axy = 0: rotation 0, kx 0.5, ky 1, a card at half its
// width.
Orientation OrientationOf(const Transform& t) {
    const Quaternion q = t.rotation();
    if (q.x == 0 && q.y == 0 && q.z == 0) return {0, 1, 1};  // most objects never turn
    // The turned x and y axes, straight from the rotation matrix.
    const float axx = 1 - 2 * (q.y * q.y + q.z * q.z), axy = 2 * (q.x * q.y + q.w * q.z);
    const float ayx = 2 * (q.x * q.y - q.w * q.z), ayy = 1 - 2 * (q.x * q.x + q.z * q.z);
    return {std::atan2(axy, axx) * kDegrees, std::sqrt(axx * axx + axy * axy), std::sqrt(ayx * ayx + ayy * ayy)};
}

RenderKind KindOf(const Component& c) { return static_cast<RenderKind>(c.kindTag()); }

// The component as the type its render kind names. The tag is set by the component's own
// constructor, so it can only lie through a hand-written tag; debug builds check it.
template <class T>
const T& As(const Component& c) {
    assert(dynamic_cast<const T*>(&c) && "a component's render kind does not match its type");
    return static_cast<const T&>(c);
}

// Counter-clockwise where y points up: (1, 0) turned by 90 degrees becomes (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees / kDegrees;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// These are starting capacities, not limits. The containers grow when a scene needs more, and
// clearing them keeps what they have grown to.
Composer::Composer() {
    stack_.reserve(256);
    world_.reserve(256);
    worldText_.reserve(2048);
}

void Composer::Compose(Engine& engine, DrawList& out) {
    const ScreenInfo& screen = engine.screen();
    // Must be set before the visits, since Emit tests canvas commands against screen_ as soon as
    // they are added.
    screen_ = {screen.width, screen.height};
    out.Begin(screen_, {0, 0, 0, 1});
    world_.clear();
    worldText_.clear();
    // Cameras belong to scene objects that may have been destroyed since the last frame, so no
    // pointer is carried over.
    mainCamera_ = anyCamera_ = nullptr;
    // The engine keeps one loaded scene besides the persistent one (a load replaces it), and asking
    // for the list of loaded scenes would build a vector every frame.
    Visit(engine.activeScene(), out);
    Visit(engine.persistentScene(), out);
    // A camera tagged as the main one wins, otherwise the first one found serves. With no camera
    // the world items are dropped, the clear colour stays black, and the canvases still show.
    if (const Camera* camera = mainCamera_ ? mainCamera_ : anyCamera_) {
        out.SetClearColor(camera->backgroundColor);
        FlushWorld(*camera, out);
    }
    out.Finish();
}

void Composer::Visit(Scene& scene, DrawList& out) {
    for (const auto& root : scene.objects()) {
        // Children are reached through their parent's transform; starting from them here as well
        // would draw them twice.
        if (root->transform().parent()) continue;
        stack_.push_back({root.get(), 1.0f, 0, 0, false});
        while (!stack_.empty()) {
            // Copied, not referenced: the entry is popped at once, and VisitObject pushes children
            // onto the same vector, which may move its storage.
            const Frame frame = stack_.back();
            stack_.pop_back();
            VisitObject(frame, out);
        }
    }
}

// Goes over the components twice. The first pass gathers the rect, canvas, group, lift and camera,
// the second draws, so a group listed after an image still fades that image. Children are pushed
// at the very end, so every early return leaves out the whole subtree.
void Composer::VisitObject(const Frame& frame, DrawList& out) {
    GameObject& object = *frame.object;
    if (!object.activeSelf() || object.destroyPending()) return;

    const auto& components = object.components();
    const UIRect* rect = nullptr;
    // Starts as the inherited state and takes in this object's own changes, which then apply both
    // to the object itself and to its children.
    Frame below = frame;
    bool draws = false;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Component& c = *components[i];
        const Kind kind = KindOf(c);
        switch (kind) {
            case Kind::UIRect: rect = &As<UIRect>(c); break;
            case Kind::Canvas:
                // A canvas that is switched off draws nothing below it.
                if (!c.isActiveAndEnabled()) return;
                below.inCanvas = true;
                // The order of a nested canvas replaces the inherited one, whereas group alphas
                // multiply and lifts add up: a lift of 2 below a lift of 3 gives 5.
                below.canvasOrder = As<Canvas>(c).sortingOrder;
                break;
            case Kind::CanvasGroup:
                if (c.enabled()) below.alpha *= As<CanvasGroup>(c).alpha;
                break;
            case Kind::DrawLift:
                if (c.enabled()) below.lift += As<DrawLift>(c).lift;
                break;
            case Kind::Camera:
                if (c.isActiveAndEnabled()) {
                    // The members point to a non-const Camera, hence the cast; this class only
                    // reads through them.
                    auto* camera = const_cast<Camera*>(&As<Camera>(c));
                    // The first match is kept, and the active scene is visited first, so its main
                    // camera takes precedence over one in the persistent scene.
                    if (!mainCamera_ && object.tag() == "MainCamera") mainCamera_ = camera;
                    if (!anyCamera_) anyCamera_ = camera;
                }
                break;
            case Kind::Other: break;
            // Any kind not named above counts as drawable. A new kind that only carries state
            // needs a case here and a place in the skip list of the second pass.
            default: draws = true; break;
        }
    }
    // A fully transparent group hides its whole subtree.
    if (below.alpha <= 0) return;

    if (draws) {
        const Transform& t = object.transform();
        const Vector3 position = t.position();
        const Vector3 scale = t.lossyScale();
        const Orientation o = OrientationOf(t);
        // The sign of the scale becomes a flip and its magnitude goes into the size: an x scale of
        // -2 gives flipX and, facing the camera, sx = 2.
        const bool flipX = scale.x < 0, flipY = scale.y < 0;
        const float sx = std::fabs(scale.x) * o.kx, sy = std::fabs(scale.y) * o.ky;

        // A UI element covers its rect around the pivot, turned about the pivot.
        Placement ui{};
        if (rect) {
            ui.size = {rect->size.x * sx, rect->size.y * sy};
            // The vector from the pivot to the middle of the rect. For a 200 by 100 rect with
            // pivot (0, 0.5) it is (100, 0); turned by 90 degrees it becomes (0, 100), which is
            // added to the position.
            const Vector2 offset{(0.5f - rect->pivot.x) * ui.size.x, (0.5f - rect->pivot.y) * ui.size.y};
            ui.center = position.xy() + Rotate(offset, o.rotation);
            ui.rotation = o.rotation;
            ui.flipX = flipX;
            ui.flipY = flipY;
        }
        const DrawKey screenKey{kScreenLayer, below.canvasOrder, 0};

        for (std::size_t i = 0; i < components.size(); ++i) {
            const Component& c = *components[i];
            const Kind kind = KindOf(c);
            if (kind == Kind::Other || kind == Kind::UIRect || kind == Kind::Canvas || kind == Kind::CanvasGroup ||
                kind == Kind::Camera || kind == Kind::DrawLift || !c.isActiveAndEnabled())
                continue;
            switch (kind) {
                case Kind::SpriteRenderer: {
                    const auto& r = As<SpriteRenderer>(c);
                    if (!r.sprite) break;  // a renderer without a sprite shows nothing
                    const Placement at{position.xy(), {r.size.x * sx, r.size.y * sy}, o.rotation, flipX, flipY};
                    EmitSprite(r.sprite.get(), WithAlpha(r.color, below.alpha), at, 1, {kWorldLayer, r.sortingOrder + below.lift, position.z},
                               true, out);
                    break;
                }
                case Kind::WorldText: {
                    const auto& w = As<WorldText>(c);
                    if (w.text.empty()) break;
                    DrawCommand cmd;
                    cmd.primitive = DrawPrimitive::Text;
                    cmd.align = AlignOf(w.align);
                    cmd.center = position.xy();
                    cmd.rotation = o.rotation;
                    // Text follows the vertical scale alone, so stretching an object sideways
                    // leaves its letters unchanged.
                    cmd.fontSize = w.fontSize * sy;
                    cmd.color = WithAlpha(w.color, below.alpha);
                    Emit(cmd, {kWorldLayer, w.sortingOrder + below.lift, position.z}, true, w.text, out);
                    break;
                }
                case Kind::Image: {
                    const auto& image = As<Image>(c);
                    if (!rect || image.fillAmount <= 0) break;  // no rect, no box to draw in
                    EmitSprite(image.sprite.get(), WithAlpha(image.color, below.alpha), ui, image.fillAmount, screenKey,
                               false, out);
                    break;
                }
                case Kind::TextLabel: {
                    const auto& label = As<TextLabel>(c);
                    if (!rect || label.text.empty()) break;
                    DrawCommand cmd;
                    cmd.primitive = DrawPrimitive::Text;
                    cmd.align = AlignOf(label.align);
                    cmd.center = ui.center;
                    cmd.size = ui.size;
                    cmd.rotation = ui.rotation;
                    cmd.fontSize = label.fontSize * sy;
                    cmd.color = WithAlpha(label.color, below.alpha);
                    Emit(cmd, screenKey, false, label.text, out);
                    break;
                }
                case Kind::ParticleEffect: {
                    ParticleEffect::Sparkle sparkles[ParticleEffect::kSparkleCount];
                    const int count = As<ParticleEffect>(c).Sparkles(sparkles);
                    if (count == 0) break;
                    const bool world = !below.inCanvas;
                    // Sparkle offsets and sizes are fractions of this length. In the world it is
                    // the x scale, on a canvas the width of the rect, and on a canvas without a
                    // rect 100 per unit of scale, so a scale of 1.5 gives 150.
                    const float unit = world ? std::fabs(scale.x) : (rect ? ui.size.x : 100 * std::fabs(scale.x));
                    const SpriteRenderer* renderer = object.GetComponent<SpriteRenderer>();
                    // In the world the sparkles share the sorting order of a sprite on the same
                    // object, so they stay with it when it is re-sorted; without one they use 0.
                    const DrawKey key = world ? DrawKey{kWorldLayer, (renderer ? renderer->sortingOrder : 0) + below.lift, position.z} : screenKey;
                    const Vector2 origin = world || !rect ? position.xy() : ui.center;
                    for (int p = 0; p < count; ++p) {
                        const ParticleEffect::Sparkle& piece = sparkles[p];
                        DrawCommand cmd;
                        cmd.primitive = DrawPrimitive::RoundedRect;
                        cmd.center = origin + piece.offset * unit;
                        cmd.size = piece.size * unit;
                        cmd.rotation = piece.rotation;
                        const float shorter = std::min(cmd.size.x, cmd.size.y);
                        // Rounding and rim follow the shorter side: a 12 by 30 piece gets a radius
                        // of 4 and an outline of 2.4.
                        cmd.cornerRadius = shorter / 3;
                        cmd.color = WithAlpha(piece.color, below.alpha);
                        cmd.outlineColor = WithAlpha(piece.outline, below.alpha);
                        cmd.outlineWidth = shorter / 5;
                        Emit(cmd, key, world, {}, out);
                    }
                    break;
                }
                default: break;
            }
        }
    }

    const auto& children = object.transform().children();
    // Pushed in reverse so that the first child is popped first. Commands are thus added parent
    // first, then siblings in order, which matters within a canvas because its elements share one
    // key.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack_.push_back({&(*it)->gameObject(), below.alpha,
                                                                                      below.canvasOrder, below.lift, below.inCanvas});
}

void Composer::EmitSprite(const Sprite* sprite, Color color, const Placement& at, float fill, DrawKey key, bool world,
                          DrawList& out) {
    DrawCommand body;
    body.center = at.center;
    body.size = at.size;
    body.rotation = at.rotation;
    // Only the upper end is limited here; the Image case has already left out amounts of 0 and
    // below.
    body.fillAmount = std::min(fill, 1.0f);
    body.flipX = at.flipX;
    body.flipY = at.flipY;
    body.sprite = sprite;
    if (!sprite) {
        // An image without a sprite is a plain rectangle in its colour.
        body.color = color;
        Emit(body, key, world, {}, out);
        return;
    }
    body.color = Multiply(color, sprite->tint);
    body.fillMethod = sprite->fillMethod;
    // The sprite's radius, shadow, outline and glyph measures are fractions of the shorter side,
    // so they keep their look at any size: a cornerRadius of 0.25 on a 200 by 80 sprite is 20.
    const float shorter = std::min(at.size.x, at.size.y);

    switch (sprite->shape) {
        case Sprite::Shape::Rectangle:
        case Sprite::Shape::RoundedRectangle:
        case Sprite::Shape::Circle: {
            body.primitive = sprite->shape == Sprite::Shape::Circle ? DrawPrimitive::Circle : DrawPrimitive::RoundedRect;
            if (sprite->shape == Sprite::Shape::RoundedRectangle) body.cornerRadius = sprite->cornerRadius * shorter;
            if (sprite->shadowColor.a > 0) {
                // The light comes from above the screen, so the shadow does not turn with the shape.
                DrawCommand shadow = body;
                shadow.center = at.center + sprite->shadowOffset * shorter;
                // Multiplied by the body's alpha so that both fade together: a shadow at 0.4 under
                // a body at 0.5 is drawn at 0.2.
                shadow.color = WithAlpha(sprite->shadowColor, body.color.a);
                shadow.softness = sprite->shadowSoftness * shorter;
                Emit(shadow, key, world, {}, out);
            }
            if (sprite->outlineWidth > 0 && sprite->outlineColor.a > 0) {
                // The outline is laid over the body's colour, so a faint dark rim shades the body
                // rather than letting the paper show through.
                const Color o = sprite->outlineColor;
                // The outline's alpha serves as the blend weight: body red 0.8 and outline red 0
                // at alpha 0.25 give 0.8 - 0.8 * 0.25 = 0.6. The result takes the body's alpha, so
                // the rim fades with it.
                body.outlineColor = {body.color.r + (o.r - body.color.r) * o.a, body.color.g + (o.g - body.color.g) * o.a,
                                     body.color.b + (o.b - body.color.b) * o.a, body.color.a};
                body.outlineWidth = sprite->outlineWidth * shorter;
            }
            Emit(body, key, world, {}, out);
            break;
        }
        case Sprite::Shape::Image:
            body.primitive = DrawPrimitive::Sprite;
            // The image reference travels as the command's text; shadow and outline settings are
            // not applied to this shape.
            Emit(body, key, world, sprite->image, out);
            break;
        // Has no body of its own; the glyph below is all that is drawn. The other shapes may carry
        // a glyph on top as well.
        case Sprite::Shape::Glyph: break;
    }
    if (!sprite->glyph.empty()) {
        DrawCommand glyph;
        glyph.primitive = DrawPrimitive::Glyph;
        glyph.center = at.center;
        glyph.size = at.size;
        glyph.rotation = at.rotation;
        glyph.fontSize = sprite->glyphScale * shorter;
        glyph.color = {1, 1, 1, body.color.a};  // colour emoji keep their own colours
        glyph.sprite = sprite;
        Emit(glyph, key, world, sprite->glyph, out);
    }
}

// The single way into both the list and the world buffer. A command is dropped only when fill and
// outline are both invisible, so a bare outline still gets through.
void Composer::Emit(const DrawCommand& command, DrawKey key, bool world, std::string_view text, DrawList& out) {
    if (command.color.a <= 0 && command.outlineColor.a <= 0) return;
    if (world) {
        WorldItem& item = world_.emplace_back();
        item.key = key;
        item.command = command;
        // An offset rather than a view, because worldText_ may move its characters as later items
        // append to it.
        item.textOffset = static_cast<uint32_t>(worldText_.size());
        item.command.textLength = static_cast<uint32_t>(text.size());
        worldText_.append(text);
        return;
    }
    DrawCommand& added = out.Add(key);
    added = command;
    out.SetText(added, text);
    // Tested after SetText because the reach of a text depends on its length, which this path does
    // not fill in itself. DropLast has to follow the Add it takes back, with no other Add between
    // them.
    if (!OnScreen(added)) out.DropLast();
}

// Changes the waiting items in place, so it can run only once per Compose. Every length in a
// command has to be scaled here, and a new length field would need its own line; angles and
// colours stay as they are.
void Composer::FlushWorld(const Camera& camera, DrawList& out) {
    // The camera maps the world by a shift and one scale, so two numbers serve every item.
    const float ppu = camera.pixelsPerUnit();
    const Vector2 origin = camera.WorldToScreenPoint({0, 0, 0}).xy();
    for (WorldItem& item : world_) {
        DrawCommand& c = item.command;
        // With origin (540, 960) and 100 pixels per unit, a centre at (2, -1) lands at (740, 860).
        c.center = origin + c.center * ppu;
        c.size = c.size * ppu;
        c.cornerRadius *= ppu;
        c.outlineWidth *= ppu;
        c.softness *= ppu;
        c.fontSize *= ppu;
        if (!OnScreen(c)) continue;
        DrawCommand& added = out.Add(item.key);
        added = c;
        // worldText_ no longer grows at this point, so a view into it stays valid during the call.
        out.SetText(added, std::string_view(worldText_).substr(item.textOffset, c.textLength));
    }
}

// Errs towards keeping. A 60 by 80 box has a reach of 50 at any angle: centred at x = -40 it is
// kept, since -40 + 50 is not below 0, and at x = -60 it is dropped.
bool Composer::OnScreen(const DrawCommand& c) const {
    // A circle around the turned box; text may run past its box, so it is judged by a generous
    // estimate of its width (no font metrics here).
    float reach = 0.5f * std::sqrt(c.size.x * c.size.x + c.size.y * c.size.y);
    // Ten characters at font size 40 give 0.75 * 40 * 10 = 300 to each side of the centre. World
    // text usually depends on this, as its command has no size set.
    if (c.primitive == DrawPrimitive::Text) reach = std::max(reach, 0.75f * c.fontSize * static_cast<float>(c.textLength));
    return c.center.x + reach >= 0 && c.center.x - reach <= screen_.x && c.center.y + reach >= 0 &&
           c.center.y - reach <= screen_.y;
}

}  // namespace engine
