#include "game/scenes/RoomScene.h"

#include <memory>
#include <string>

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
// something is paid, what is paid so far.
constexpr float kNameRow = 0.4f, kNameFont = 0.3f, kPaidRow = 0.4f, kPaidFont = 0.3f;

engine::Vector2 ScreenOf(engine::Vector2 roomPoint) {
    return {kW / 2 + (kRoomOrigin.x + roomPoint.x) * kPixelsPerUnit, kH / 2 + (kRoomOrigin.y + roomPoint.y) * kPixelsPerUnit};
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

// Wide enough for the part's name in the tag's bold letters (about 0.62 of their height apart).
float NameWidth(const std::string& name) {
    std::size_t letters = 0;
    for (unsigned char c : name) letters += (c & 0xC0) != 0x80;
    return static_cast<float>(letters) * kNameFont * 0.62f;
}

// The part's tag: its name over the price still to pay, and under it, once a payment is made,
// what is paid of the price. The button sits at its resting scale, so its own sizes are drawn that
// much larger. Its object is the middle of the whole tag, the price row below it.
PurchaseButton& BuildButton(engine::Transform& room, GameAssets& assets, const RoomPartContent& part, const RoomTuning& tuning,
                            engine::GameObject& partObject, std::size_t order) {
    constexpr float rest = PurchaseButton::kRestScale;
    const engine::Vector2 size{std::max(kButtonSize.x, NameWidth(part.name) + 0.3f), kButtonSize.y + kNameRow};
    const float priceY = -kNameRow / 2 / rest, nameY = (kButtonSize.y / 2 - 0.02f) / rest;
    auto& object = room.gameObject().scene().CreateObject("PartButton" + std::to_string(part.index), &room);
    object.transform().SetLocalPosition({part.button.x, part.button.y + kNameRow / 2, 0});
    object.transform().SetLocalScale({rest, rest, rest});
    const int base = kButtonOrder + static_cast<int>(order) * 6;
    auto& face = object.AddComponent<engine::SpriteRenderer>();
    face.sprite = assets.Sprite("rounded_panel");
    face.color = palette::kPanel;
    face.size = size / rest;
    face.sortingOrder = base;
    object.AddComponent<engine::BoxCollider2D>().size = size / rest;

    auto& nameObject = object.scene().CreateObject("Name", &object.transform());
    nameObject.transform().SetLocalPosition({0, nameY, 0});
    auto& name = nameObject.AddComponent<engine::WorldText>();
    name.text = part.name;
    name.fontSize = kNameFont / rest;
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

    // What is paid: a bar filled that far with "3 of 9" on it, hanging under the tag.
    auto& tag = object.AddComponent<PartTag>();
    auto& paidRow = object.scene().CreateObject("Paid", &object.transform());
    paidRow.transform().SetLocalPosition({0, (-size.y / 2 - kPaidRow / 2 + 0.04f) / rest, 0});
    const float barWidth = std::min(size.x, 1.3f) / rest;
    const auto bar = assets.Sprite("rounded_bar");
    MakeSprite(paidRow.transform(), "PaidBack", {0, 0}, {barWidth, kPaidRow / rest}, bar, palette::kBarBack, base + 3);
    tag.paidFill = &MakeSprite(paidRow.transform(), "PaidFill", {0, 0}, {barWidth, kPaidRow / rest}, bar, palette::kAccent, base + 4);
    auto& paidText = paidRow.AddComponent<engine::WorldText>();
    paidText.fontSize = kPaidFont / rest;
    paidText.color = palette::kInk;
    paidText.sortingOrder = base + 5;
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
                   const RoomTuning& tuning) {
    if (content.tutorialSpots.empty()) return;
    auto& tutorial = scene.CreateObject("RoomTutorialManager").AddComponent<RoomTutorialManager>();
    static_cast<RoomTutorialTuning&>(tutorial) = tuning.tutorial;
    for (std::size_t i = 0; i < content.tutorialSpots.size(); ++i) {
        auto& spot = scene.CreateObject("TutorialSpot" + std::to_string(i), &room);
        spot.transform().SetLocalPosition({content.tutorialSpots[i].x, content.tutorialSpots[i].y, 0});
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

// Rooms follow each other in visit order and start over after the last.
const std::string& NextRoomTitle(GameAssets& assets, std::size_t roomIndex) {
    const auto& rooms = assets.content().rooms.rooms;
    return rooms.at((roomIndex + 1) % rooms.size()).title;
}

// "Room complete!" with the next room's name, over the floor of the finished room (which has no
// tags left there), hidden until the room completes.
RoomCompleteBanner& BuildCompleteBanner(engine::Transform& canvas, GameAssets& assets, const std::string& nextTitle) {
    const engine::Vector2 at = ScreenOf({0, -1.8f});
    auto& root = ui::MakeRect(canvas, "RoomComplete", at, {720, 190});
    // With the world in the middle, as the room it stands on.
    root.GetComponent<engine::UIRect>()->anchor = engine::Vector2{0.5f, 0.5f};
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    ui::MakeImage(root.transform(), "RoomCompletePlate", at, {720, 190}, palette::kPanel, assets.Sprite("rounded_panel")).raycastTarget = false;
    ui::MakeText(root.transform(), "RoomCompleteTitle", at + engine::Vector2{0, 34}, "Room complete!", 64, palette::kAccentDark);
    ui::MakeText(root.transform(), "RoomCompleteNext", at + engine::Vector2{0, -46}, "Next room: " + nextTitle, 40, palette::kInk);
    auto& banner = root.AddComponent<RoomCompleteBanner>();
    banner.group = &group;
    root.SetActive(false);
    return banner;
}

}  // namespace

void BuildRoom(engine::Scene& scene, GameAssets& assets, std::size_t roomIndex) {
    BuildSceneBasics(scene, assets);
    const RoomContent& look = assets.content().rooms.rooms.at(roomIndex);
    const RoomTuning& tuning = assets.content().room;

    auto& roomObject = scene.CreateObject("Room");
    roomObject.transform().SetPosition({kRoomOrigin.x, kRoomOrigin.y, 0});
    auto& room = roomObject.transform();
    BuildBackdrop(room, assets, look.backdrop);

    auto& managerObject = scene.CreateObject("RoomManager");
    auto& manager = managerObject.AddComponent<RoomManager>();
    manager.roomID = look.roomID;
    manager.roomNumber = look.roomNumber;
    manager.roomTransform = &roomObject;
    for (std::size_t i = 0; i < look.parts.size(); ++i) {
        const RoomPartContent& part = look.parts[i];
        // Not bought yet: the part waits at scale 0 for its pop-in.
        auto& partLook = MakeSprite(room, "Part" + std::to_string(part.index), part.position, {part.size, part.size},
                                    assets.GlyphSprite(part.glyph), engine::Color::white(), kPartOrder + static_cast<int>(i));
        partLook.transform().SetLocalScale({0, 0, 0});
        BuildRest(room, assets, part, look.backdrop);
        BuildPartShadow(partLook.transform(), assets, part);
        BuildGhost(room, assets, part, partLook.gameObject());
        manager.purchaseButtons.emplace_back(&BuildButton(room, assets, part, tuning, partLook.gameObject(), i));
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

    // The counter, the room's name and its fill bar above the room; the next button below it.
    auto& canvasObject = scene.CreateObject("RoomCanvas");
    ui::MakeCanvas(canvasObject, 10);
    auto& canvas = canvasObject.transform();
    // A plate under the header, so the room's swing at completion never runs behind the words.
    ui::MakeImage(canvas, "RoomHeader", {kW / 2, 1580}, {kW, 220}, palette::kBackdrop, assets.Sprite("plain")).raycastTarget = false;
    manager.roomCounter = &ui::MakeText(canvas, "RoomCounter", {kW / 2, 1630}, "Room", 64, palette::kInk);
    ui::MakeText(canvas, "RoomTitle", {kW / 2, 1565}, look.title, 40, palette::kInk);
    // The bar only shows progress: taps on parts' buttons behind it go through.
    ui::MakeImage(canvas, "RoomBarBack", {kW / 2, 1508}, {560, 32}, palette::kBarBack, assets.Sprite("rounded_bar")).raycastTarget = false;
    auto& fill = ui::MakeImage(canvas, "RoomBarFill", {kW / 2, 1508}, {560, 32}, palette::kAccent, assets.Sprite("rounded_bar"));
    fill.raycastTarget = false;
    fill.fillAmount = 0;
    manager.roomProgressFill = &fill;

    engine::Ref<RoomManager> managerRef(manager);
    const engine::Vector2 next = ScreenOf(kRoomNextButtonPosition);
    auto& nextButton = ui::MakeButton(canvas, "NextButton", next, kRoomNextButtonSize * kPixelsPerUnit, palette::kAccent, assets.Sprite("rounded_button"),
                                      [managerRef] {
                                          if (managerRef) managerRef->NextLevel();
                                      });
    ui::MakeText(nextButton.transform(), "NextLabel", next, "Next", 60, palette::kPanel);
    // The button stands on a spot of the room (the tutorial's pointer shows it there), so on a
    // taller screen it stays with the world in the middle rather than going to the bottom edge.
    nextButton.GetComponent<engine::UIRect>()->anchor = engine::Vector2{0.5f, 0.5f};

    // After the last word level the next button starts the levels over: say so before it does.
    const auto& levels = LevelManager::Instance;
    if (levels && levels->lastActiveScene == levels->lastLevelIndex) {
        ui::MakeText(canvas, "AllLevelsPlayed", {kW / 2, 1450}, "You have played every level!", 44, palette::kInk);
        ui::MakeText(canvas, "StartingOver", {kW / 2, 1396}, "Next: starting again from the first level", 34, palette::kInk);
    }

    manager.completeBanner = &BuildCompleteBanner(canvas, assets, NextRoomTitle(assets, roomIndex));

    BuildTutorial(scene, room, assets, look, tuning);
}

}  // namespace game
