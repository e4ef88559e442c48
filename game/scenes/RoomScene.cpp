#include "game/scenes/RoomScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UIRect.h"
#include "game/level/LevelManager.h"
#include "game/rooms/PartGhost.h"
#include "game/rooms/PartTag.h"
#include "game/rooms/PurchaseButton.h"
#include "game/rooms/RoomCompleteBanner.h"
#include "game/rooms/RoomManager.h"
#include "game/rooms/RoomTutorialManager.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneBasics.h"
#include "game/scenes/UiFactory.h"
#include "game/scenes/WordLevelScene.h"

namespace game {
namespace {

constexpr float kW = 1080, kH = 1920;
constexpr float kPixelsPerUnit = 100;  // the scene camera shows 19.2 units over 1920 pixels
constexpr float kRoomWidth = 2 * kRoomFrameHalfWidth;
// A purchase button as it shows at its resting scale.
constexpr engine::Vector2 kButtonSize = kPurchaseButtonSize;
// Draw orders: backdrop, the shelves and nails on it, the shadows, the ghosts of parts for sale,
// then parts, then the buttons over them, the pointer over all.
constexpr int kBackdropOrder = 0, kFixtureOrder = 5, kShadowOrder = 7, kGhostOrder = 8, kPartOrder = 10, kButtonOrder = 40,
              kPointerOrder = 600;
// An emoji leaves a little air round its picture: its foot stands this share of its size below
// its centre, not a half.
constexpr float kFootShare = 0.44f;
// The tag's rows at its resting scale: the part's name over the price, and under the tag, once
// something is paid, what is paid so far over a slim bar.
constexpr float kNameRow = 0.4f, kNameFont = 0.3f, kPaidRow = 0.56f, kPaidFont = 0.26f;
constexpr float kPaidTextY = 0.1f, kPaidBarY = -0.15f, kPaidBarHeight = 0.12f, kBarRim = 0.02f;

// On a screen wider than tall the counter, title, bar and Next button stand in a column at the safe
// area's left, the upper part dropped under the balance, and the room grows to fill the rest of the
// safe area, clear of the gear's band at the top.
constexpr float kColumnWidth = 760, kColumnCounterDrop = 400, kColumnNextRise = 240;
constexpr float kWideRoomTop = 175, kWideRoomMargin = 30;

// Where the room's UI stands, in reference pixels: the counter (the header's other parts keep their
// places under it) and the Next button.
struct RoomUi {
    bool wide = false;
    engine::Vector2 counter{kW / 2, 1630};
    engine::Vector2 next;
    BoardView view{{0, 0}, kH / (2 * kPixelsPerUnit)};
};

// The reference pixel that `view` shows a point of the room's frame at.
engine::Vector2 ScreenOf(const BoardView& view, engine::Vector2 roomPoint) {
    return (kRoomOrigin + roomPoint - view.center) * view.pixelsPerUnit() + engine::Vector2{kW / 2, kH / 2};
}

// The screen's safe area in the reference frame's pixels (the frame sits in the screen's middle).
WorldBox SafeInFrame(const engine::ScreenInfo& s) {
    const engine::Vector2 frame{(s.width - s.referenceWidth) / 2, (s.height - s.referenceHeight) / 2};
    return {{s.safeX - frame.x, s.safeY - frame.y}, {s.safeX + s.safeWidth - frame.x, s.safeY + s.safeHeight - frame.y}};
}

RoomUi LayOutRoom(const RoomBackdrop& look, const engine::ScreenInfo& screen) {
    RoomUi ui;
    if (!IsWide(screen)) {
        ui.next = ScreenOf(ui.view, kRoomNextButtonPosition);
        return ui;
    }
    ui.wide = true;
    const WorldBox safe = SafeInFrame(screen);
    const float column = safe.min.x + kColumnWidth / 2;
    ui.counter = {column, safe.max.y - kColumnCounterDrop};
    ui.next = {column, safe.min.y + kColumnNextRise};
    const WorldBox room{kRoomOrigin + engine::Vector2{-kRoomFrameHalfWidth, -look.floorDepth},
                        kRoomOrigin + engine::Vector2{kRoomFrameHalfWidth, look.wallHeight}};
    const WorldBox area{{safe.min.x + kColumnWidth, safe.min.y + kWideRoomMargin}, {safe.max.x - kWideRoomMargin, safe.max.y - kWideRoomTop}};
    ui.view = FitBoardView(room, area);
    return ui;
}

// A room's title and a part's name in the player's language.
std::string RoomTitle(const Texts& texts, const RoomContent& room) { return texts.Or(RoomTitleKey(room.roomID), room.title); }
std::string PartName(const Texts& texts, const RoomContent& room, const RoomPartContent& part) {
    return texts.Or(RoomPartKey(room.roomID, part.index), part.name);
}

// A tutorial spot that shows the Next button (on it or just under its foot) keeps to the button
// wherever the layout puts it, at the same distance in pixels.
void FollowNextButton(engine::Transform& spot, engine::Vector2 roomPoint, const RoomUi& ui) {
    const engine::Vector2 half = kRoomNextButtonSize * 0.5f, off = roomPoint - kRoomNextButtonPosition;
    if (!ui.wide || std::abs(off.x) > half.x || std::abs(off.y) > half.y + 0.5f) return;
    const engine::Vector2 at = ScreenToView(ui.view, ui.next + off * kPixelsPerUnit);
    spot.SetPosition({at.x, at.y, spot.position().z});
}

engine::SpriteRenderer& MakeSprite(engine::Transform& parent, std::string name, engine::Vector2 at, engine::Vector2 size,
                                   engine::SpriteRef sprite, engine::Color color, int order) {
    auto& object = parent.gameObject().scene().CreateObject(std::move(name), &parent);
    object.transform().SetLocalPosition({at.x, at.y, 0});
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.color = color;
    renderer.size = size;
    renderer.sortingOrder = order;
    return renderer;
}

engine::Color Shade(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// A room with depth: the wall darkens under its cornice; the floor lightens toward the viewer,
// its boards widening as they come nearer; the wall shades the floor along their join.
void BuildBackdrop(engine::Transform& room, GameAssets& assets, const RoomBackdrop& look) {
    const auto plain = assets.Sprite("plain");
    const engine::Color dark = palette::kInk;
    MakeSprite(room, "Wall", {0, look.wallHeight / 2}, {kRoomWidth, look.wallHeight}, plain, look.wall, kBackdropOrder);
    // A cornice under the ceiling and the shade it casts.
    MakeSprite(room, "CeilingShade", {0, look.wallHeight - 0.6f}, {kRoomWidth, 1.2f}, plain, Shade(dark, 0.03f), kBackdropOrder + 1);
    MakeSprite(room, "Cornice", {0, look.wallHeight - 0.12f}, {kRoomWidth, 0.24f}, plain, Shade(look.trim, 0.45f), kBackdropOrder + 2);
    MakeSprite(room, "Floor", {0, -look.floorDepth / 2}, {kRoomWidth, look.floorDepth}, plain, look.floor, kBackdropOrder);
    // The nearer half of the floor catches more light.
    MakeSprite(room, "FloorLight", {0, -look.floorDepth * 0.75f}, {kRoomWidth, look.floorDepth * 0.5f}, plain,
               Shade(engine::Color::white(), 0.07f), kBackdropOrder + 1);
    for (const float share : {0.1f, 0.24f, 0.43f, 0.68f})
        MakeSprite(room, "FloorBoard", {0, -look.floorDepth * share}, {kRoomWidth, 0.035f}, plain, Shade(look.trim, 0.3f), kBackdropOrder + 2);
    // The shade is darkest at the join: bands of growing depth laid over each other.
    for (const float depth : {0.12f, 0.26f, 0.44f})
        MakeSprite(room, "WallShade", {0, -depth / 2}, {kRoomWidth, depth}, plain, Shade(dark, 0.035f), kBackdropOrder + 3);
    MakeSprite(room, "Skirting", {0, 0.09f}, {kRoomWidth, 0.18f}, plain, look.trim, kBackdropOrder + 4);
    if (!look.window.empty())
        MakeSprite(room, "Window", look.windowPosition, {look.windowSize, look.windowSize}, assets.GlyphSprite(look.window),
                   engine::Color::white(), kBackdropOrder + 4);
}

// What a part rests on, drawn whether the part is bought or not: a shelf's plank under its foot,
// a nail above it on the wall. Floor and air need nothing.
void BuildRest(engine::Transform& room, GameAssets& assets, const RoomPartContent& part, const RoomBackdrop& look) {
    const float foot = part.position.y - part.size * kFootShare;
    if (part.rests == PartRest::Shelf) {
        constexpr float thickness = 0.16f;
        MakeSprite(room, "Shelf" + std::to_string(part.index), {part.position.x, foot - thickness / 2},
                   {std::max(1.0f, part.size * 1.25f), thickness}, assets.Sprite("shelf"), look.trim, kFixtureOrder);
    } else if (part.rests == PartRest::Wall) {
        MakeSprite(room, "Nail" + std::to_string(part.index), {part.position.x, part.position.y + part.size * 0.47f}, {0.12f, 0.12f},
                   assets.Sprite("nail"), look.trim, kFixtureOrder);
    }
}

// The shadow a bought part casts, a child of the part so it pops in with it: flat on the floor or
// the shelf under its foot, or on the wall just behind what hangs there.
void BuildPartShadow(engine::Transform& partObject, GameAssets& assets, const RoomPartContent& part) {
    const auto soft = assets.Sprite("soft_shadow");
    const float s = part.size;
    switch (part.rests) {
        case PartRest::Floor:
        case PartRest::Shelf:
            MakeSprite(partObject, "Shadow", {0, -s * kFootShare}, {s * 0.8f, s * 0.16f}, soft, Shade(palette::kInk, 0.22f), kShadowOrder);
            break;
        case PartRest::Wall:
            MakeSprite(partObject, "Shadow", {s * 0.04f, -s * 0.06f}, {s * 0.75f, s * 0.75f}, soft, Shade(palette::kInk, 0.07f), kShadowOrder);
            break;
        case PartRest::Air: break;
    }
}

// A part for sale waits at scale 0 for its pop-in; its ghost shows where it will stand.
void BuildGhost(engine::Transform& room, GameAssets& assets, const RoomPartContent& part, engine::GameObject& partObject) {
    auto& look = MakeSprite(room, "Ghost" + std::to_string(part.index), part.position, {part.size, part.size},
                            assets.GlyphSprite(part.glyph), engine::Color{1, 1, 1, PartGhost::kAlpha}, kGhostOrder);
    auto& ghost = look.gameObject().AddComponent<PartGhost>();
    ghost.part = &partObject;
    ghost.look = &look;
}

// The game's bold letters stand about this share of their height apart.
constexpr float kLetterShare = 0.62f;

// Wide enough for the part's name in the tag's bold letters.
float NameWidth(const std::string& name) {
    std::size_t letters = 0;
    for (unsigned char c : name) letters += (c & 0xC0) != 0x80;
    return static_cast<float>(letters) * kNameFont * kLetterShare;
}

// The part's tag: its name (in the player's language) over the price still to pay, and under it,
// once a payment is made, what is paid of the price. The button sits at its resting scale, so its
// own sizes are drawn that much larger. Its object is the middle of the whole tag, the price row
// below it.
PurchaseButton& BuildButton(engine::Transform& room, GameAssets& assets, const RoomPartContent& part, const std::string& partName,
                            const RoomTuning& tuning, engine::GameObject& partObject, std::size_t order) {
    constexpr float rest = PurchaseButton::kRestScale, kNameMargin = 0.3f;
    // A name too long for the room between the button and the screen's edge is set smaller.
    const float roomToEdge = 2 * (kRoomFrameHalfWidth - std::abs(part.button.x));
    const float nameWidth = NameWidth(partName);
    const engine::Vector2 size{std::max(kButtonSize.x, std::min(nameWidth + kNameMargin, roomToEdge)), kButtonSize.y + kNameRow};
    const float nameFont = kNameFont * std::min(1.0f, (size.x - kNameMargin) / nameWidth);
    const float priceY = -kNameRow / 2 / rest, nameY = (kButtonSize.y / 2 - 0.02f) / rest;
    auto& object = room.gameObject().scene().CreateObject("PartButton" + std::to_string(part.index), &room);
    object.transform().SetLocalPosition({part.button.x, part.button.y + kNameRow / 2, 0});
    object.transform().SetLocalScale({rest, rest, rest});
    const int base = kButtonOrder + static_cast<int>(order) * 8;
    auto& face = object.AddComponent<engine::SpriteRenderer>();
    face.sprite = assets.Sprite("rounded_panel");
    face.color = palette::kPanel;
    face.size = size / rest;
    face.sortingOrder = base;
    object.AddComponent<engine::BoxCollider2D>().size = size / rest;

    auto& nameObject = object.scene().CreateObject("Name", &object.transform());
    nameObject.transform().SetLocalPosition({0, nameY, 0});
    auto& name = nameObject.AddComponent<engine::WorldText>();
    name.text = partName;
    name.fontSize = nameFont / rest;
    name.color = palette::kInk;
    name.sortingOrder = base + 2;

    MakeSprite(object.transform(), "Coin", {-0.36f / rest, priceY}, engine::Vector2{0.46f, 0.46f} / rest, assets.Sprite("icon_coin"),
               engine::Color::white(), base + 1);
    auto& labelObject = object.scene().CreateObject("Price", &object.transform());
    labelObject.transform().SetLocalPosition({0.2f / rest, priceY, 0});
    auto& label = labelObject.AddComponent<engine::WorldText>();
    label.fontSize = 0.42f / rest;
    label.color = {0, 0, 0, 1};
    label.sortingOrder = base + 2;

    // What is paid, hanging under the tag: "3 of 9" on a plate of the tag's white, over a rimmed bar
    // filled that far. The words never stand on the fill, whose orange would take their contrast.
    auto& tag = object.AddComponent<PartTag>();
    tag.paidLine = assets.TextsFor(object.scene().engine().prefs())("room.paid");
    auto& paidRow = object.scene().CreateObject("Paid", &object.transform());
    paidRow.transform().SetLocalPosition({0, (-size.y / 2 - kPaidRow / 2 + 0.04f) / rest, 0});
    const float plateWidth = std::min(size.x, 1.3f);
    const float barWidth = (plateWidth - 0.2f) / rest;
    const auto bar = assets.Sprite("rounded_bar");
    MakeSprite(paidRow.transform(), "PaidPlate", {0, 0}, engine::Vector2{plateWidth, kPaidRow} / rest, assets.Sprite("rounded_panel"),
               palette::kPanel, base + 3);
    const engine::Vector2 barAt{0, kPaidBarY / rest}, rim{2 * kBarRim / rest, 2 * kBarRim / rest};
    const engine::Vector2 inner{barWidth, (kPaidBarHeight - 2 * kBarRim) / rest};
    MakeSprite(paidRow.transform(), "PaidRim", barAt, inner + rim, bar, palette::kAccentDark, base + 4);
    MakeSprite(paidRow.transform(), "PaidBack", barAt, inner, bar, palette::kPanel, base + 5);
    tag.paidFill = &MakeSprite(paidRow.transform(), "PaidFill", barAt, inner, bar, palette::kAccent, base + 6);
    auto& paidTextObject = object.scene().CreateObject("PaidText", &paidRow.transform());
    paidTextObject.transform().SetLocalPosition({0, kPaidTextY / rest, 0});
    auto& paidText = paidTextObject.AddComponent<engine::WorldText>();
    paidText.fontSize = kPaidFont / rest;
    paidText.color = palette::kInk;
    paidText.sortingOrder = base + 7;
    tag.paidRow = &paidRow;
    tag.paidText = &paidText;
    tag.barWidth = barWidth;
    paidRow.SetActive(false);

    auto& button = object.AddComponent<PurchaseButton>();
    button.index = part.index;
    button.price = part.price;
    button.priceText = &label;
    button.unlockedPart = &partObject;
    static_cast<PurchaseButtonTuning&>(button) = tuning.button;
    button.isTutorialElement = part.tutorial;
    button.tag = &tag;
    return button;
}

void BuildTutorial(engine::Scene& scene, engine::Transform& room, GameAssets& assets, const RoomContent& content,
                   const RoomTuning& tuning, const RoomUi& ui) {
    if (content.tutorialSpots.empty()) return;
    auto& tutorial = scene.CreateObject("RoomTutorialManager").AddComponent<RoomTutorialManager>();
    static_cast<RoomTutorialTuning&>(tutorial) = tuning.tutorial;
    for (std::size_t i = 0; i < content.tutorialSpots.size(); ++i) {
        auto& spot = scene.CreateObject("TutorialSpot" + std::to_string(i), &room);
        spot.transform().SetLocalPosition({content.tutorialSpots[i].x, content.tutorialSpots[i].y, 0});
        FollowNextButton(spot.transform(), content.tutorialSpots[i], ui);
        tutorial.pointerTransforms.emplace_back(&spot);
    }
    // The pointer object stands at the fingertip: the hand hangs below it, pointing up at the spot.
    // It waits below the screen, also below a tall phone's (a 20:9 screen shows down to y -12), so
    // it glides in when the tutorial runs and is out of sight once the tutorial is done.
    auto& pointer = scene.CreateObject("RoomPointer");
    const engine::Vector2 rest = kRoomOrigin + engine::Vector2{4.4f, -12.5f};
    pointer.transform().SetPosition({rest.x, rest.y, -1});
    MakeSprite(pointer.transform(), "Hand", {0.08f, -0.62f}, {1.2f, 1.2f}, assets.Sprite("hint_pointer"), engine::Color::white(),
               kPointerOrder);
    tutorial.pointer = &pointer;
}

// "Room complete!" over the floor of the finished room (which has no tags left there), hidden
// until the room completes, with a glimpse of the room that comes next: its name and a small
// picture of each of its parts. Rooms follow each other in visit order and start over after the
// last, which the banner of the last room says.
RoomCompleteBanner& BuildCompleteBanner(engine::Transform& canvas, GameAssets& assets, const Texts& texts, std::size_t roomIndex,
                                        engine::Vector2 at) {
    const auto& rooms = assets.content().rooms.rooms;
    const bool last = roomIndex + 1 == rooms.size();
    const RoomContent& next = rooms.at((roomIndex + 1) % rooms.size());
    constexpr engine::Vector2 kSize{720, 300};
    auto& root = ui::MakeRect(canvas, "RoomComplete", at, kSize);
    // With the world in the middle, as the room it stands on.
    root.GetComponent<engine::UIRect>()->anchor = engine::Vector2{0.5f, 0.5f};
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    ui::MakeImage(root.transform(), "RoomCompletePlate", at, kSize, palette::kPanel, assets.Sprite("rounded_panel")).raycastTarget = false;
    const float rise = last ? 6 : 0;
    // Each line fits the plate, in whichever language.
    const float room = kSize.x - 40;
    const std::string nextTitle = RoomTitle(texts, next);
    const std::string title = texts("room.complete"), coming = last ? texts("room.lastRoom") : texts.Format("room.nextRoom", {nextTitle}),
                      over = texts.Format("room.nextFromStart", {nextTitle});
    ui::MakeText(root.transform(), "RoomCompleteTitle", at + engine::Vector2{0, 96 + rise}, title, FittedFontSize(title, 64, room),
                 palette::kAccentDark);
    ui::MakeText(root.transform(), "RoomCompleteNext", at + engine::Vector2{0, 30 + rise}, coming, FittedFontSize(coming, 40, room), palette::kInk);
    auto& after = ui::MakeText(root.transform(), "RoomCompleteAfter", at + engine::Vector2{0, -14}, over, FittedFontSize(over, 34, room),
                               palette::kInk);
    after.gameObject().SetActive(last);
    // The next room's parts in its own order, as many as fit across the plate.
    const float picture = last ? 68 : 84, step = picture + 16, partsY = last ? -88 : -70;
    auto& parts = ui::MakeRect(root.transform(), "RoomCompleteNextParts", at + engine::Vector2{0, partsY}, {kSize.x - 40, picture});
    const std::size_t shown = std::min(next.parts.size(), static_cast<std::size_t>((kSize.x - 40) / step));
    for (std::size_t i = 0; i < shown; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * step;
        ui::MakeImage(parts.transform(), "NextPart" + std::to_string(next.parts[i].index), at + engine::Vector2{x, partsY}, {picture, picture},
                      engine::Color::white(), assets.GlyphSprite(next.parts[i].glyph))
            .raycastTarget = false;
    }
    auto& banner = root.AddComponent<RoomCompleteBanner>();
    banner.group = &group;
    root.SetActive(false);
    return banner;
}

}  // namespace

void BuildRoom(engine::Scene& scene, GameAssets& assets, std::size_t roomIndex) {
    engine::Camera& camera = BuildSceneBasics(scene, assets);
    const RoomContent& look = assets.content().rooms.rooms.at(roomIndex);
    const RoomTuning& tuning = assets.content().room;
    // The layout is chosen as the scene loads.
    const RoomUi layout = LayOutRoom(look.backdrop, scene.engine().screen());
    if (layout.wide) ShowView(camera, layout.view);

    auto& roomObject = scene.CreateObject("Room");
    roomObject.transform().SetPosition({kRoomOrigin.x, kRoomOrigin.y, 0});
    auto& room = roomObject.transform();
    BuildBackdrop(room, assets, look.backdrop);

    auto& managerObject = scene.CreateObject("RoomManager");
    auto& manager = managerObject.AddComponent<RoomManager>();
    manager.roomID = look.roomID;
    manager.roomNumber = look.roomNumber;
    manager.roomTransform = &roomObject;
    const Texts texts = assets.TextsFor(scene.engine().prefs());
    for (std::size_t i = 0; i < look.parts.size(); ++i) {
        const RoomPartContent& part = look.parts[i];
        // Not bought yet: the part waits at scale 0 for its pop-in.
        auto& partLook = MakeSprite(room, "Part" + std::to_string(part.index), part.position, {part.size, part.size},
                                    assets.GlyphSprite(part.glyph), engine::Color::white(), kPartOrder + static_cast<int>(i));
        partLook.transform().SetLocalScale({0, 0, 0});
        BuildRest(room, assets, part, look.backdrop);
        BuildPartShadow(partLook.transform(), assets, part);
        BuildGhost(room, assets, part, partLook.gameObject());
        manager.purchaseButtons.emplace_back(&BuildButton(room, assets, part, PartName(texts, look, part), tuning, partLook.gameObject(), i));
    }
    static_cast<RoomMotionTuning&>(manager) = tuning;
    manager.unlockSFX = assets.Sound("unlock");
    manager.completedSFX = assets.Sound("roomCompleted");

    // The celebration bursts over the middle of the wall, in the accent colour that reads on any room.
    auto& confettiObject = scene.CreateObject("Confetti");
    const engine::Vector2 burst = kRoomOrigin + engine::Vector2{0, look.backdrop.wallHeight * 0.5f};
    confettiObject.transform().SetPosition({burst.x, burst.y, -0.5f});
    confettiObject.transform().SetLocalScale({4.5f, 4.5f, 1});
    auto& confetti = confettiObject.AddComponent<engine::ParticleEffect>();
    confetti.duration = 1.2f;
    confetti.color = palette::kAccent;
    manager.confetiParticles = &confetti;

    // The counter, the room's name and its fill bar above the room; the next button below it. In
    // the column of a wide screen they stand where the layout puts them, whatever the screen's edges.
    auto& canvasObject = scene.CreateObject("RoomCanvas");
    ui::MakeCanvas(canvasObject, 10);
    auto& canvas = canvasObject.transform();
    const engine::Vector2 top = layout.counter;
    auto header = [&](engine::GameObject& object) {
        if (layout.wide) object.GetComponent<engine::UIRect>()->anchor = engine::Vector2{0.5f, 0.5f};
    };
    // A plate under the header (under the whole column of a wide screen), so the room's swing at
    // completion never runs behind the words.
    const WorldBox safe = SafeInFrame(scene.engine().screen());
    const engine::Vector2 plateAt = layout.wide ? engine::Vector2{top.x, safe.center().y} : top + engine::Vector2{0, -50};
    const engine::Vector2 plateSize = layout.wide ? engine::Vector2{kColumnWidth, safe.size().y} : engine::Vector2{kW, 220};
    auto& plate = ui::MakeImage(canvas, "RoomHeader", plateAt, plateSize, palette::kBackdrop, assets.Sprite("plain"));
    plate.raycastTarget = false;
    header(plate.gameObject());
    manager.counterLine = texts("room");
    manager.roomCounter = &ui::MakeText(canvas, "RoomCounter", top, FillSlots(manager.counterLine, {}), 64, palette::kInk);
    header(manager.roomCounter->gameObject());
    header(ui::MakeText(canvas, "RoomTitle", top + engine::Vector2{0, -65}, RoomTitle(texts, look), 40, palette::kInk).gameObject());
    // The bar only shows progress: taps on parts' buttons behind it go through. A dark rim holds its
    // white track, so the bar reads on the paper while it is still empty.
    const engine::Vector2 barAt = top + engine::Vector2{0, -122};
    const auto bar = assets.Sprite("rounded_bar");
    for (auto [name, size, colour] : {std::tuple{"RoomBarRim", engine::Vector2{568, 40}, palette::kAccentDark},
                                      std::tuple{"RoomBarBack", engine::Vector2{560, 32}, palette::kPanel}}) {
        auto& image = ui::MakeImage(canvas, name, barAt, size, colour, bar);
        image.raycastTarget = false;
        header(image.gameObject());
    }
    auto& fill = ui::MakeImage(canvas, "RoomBarFill", barAt, {560, 32}, palette::kAccent, bar);
    fill.raycastTarget = false;
    fill.fillAmount = 0;
    header(fill.gameObject());
    manager.roomProgressFill = &fill;

    engine::Ref<RoomManager> managerRef(manager);
    const engine::Vector2 next = layout.next;
    auto& nextButton = ui::MakeButton(canvas, "NextButton", next, kRoomNextButtonSize * kPixelsPerUnit, palette::kAccent, assets.Sprite("rounded_button"),
                                      [managerRef] {
                                          if (managerRef) managerRef->NextLevel();
                                      });
    ui::MakeText(nextButton.transform(), "NextLabel", next, texts("room.next"), 60, palette::kPanel);
    // The button stands on a spot of the room (the tutorial's pointer shows it there), so on a
    // taller screen it stays with the world in the middle rather than going to the bottom edge; in
    // a wide screen's column the layout has placed it already.
    nextButton.GetComponent<engine::UIRect>()->anchor = engine::Vector2{0.5f, 0.5f};

    // After the last word level the next button starts the levels over: say so before it does.
    const auto& levels = LevelManager::Instance;
    if (levels && levels->lastActiveScene == levels->lastLevelIndex) {
        // In a wide screen's column a line too long for it is set smaller.
        auto line = [&](const char* name, float y, const std::string& text, float size) {
            const float wide = static_cast<float>(text.size()) * kLetterShare * size;
            if (layout.wide && wide > kColumnWidth - 60) size *= (kColumnWidth - 60) / wide;
            header(ui::MakeText(canvas, name, top + engine::Vector2{0, y}, text, size, palette::kInk).gameObject());
        };
        line("AllLevelsPlayed", -180, texts("levels.allPlayed"), 44);
        line("StartingOver", -234, texts("levels.startingOver"), 34);
    }

    manager.completeBanner = &BuildCompleteBanner(canvas, assets, texts, roomIndex, ScreenOf(layout.view, {0, -1.8f}));

    BuildTutorial(scene, room, assets, look, tuning, layout);
}

}  // namespace game
