#include "game/scenes/RoomScene.h"

#include <memory>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UIRect.h"
#include "game/level/LevelManager.h"
#include "game/rooms/PurchaseButton.h"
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
// Draw orders: backdrop, then parts, then the buttons over them, the pointer over all.
constexpr int kBackdropOrder = 0, kPartOrder = 10, kButtonOrder = 40, kPointerOrder = 600;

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

void BuildBackdrop(engine::Transform& room, GameAssets& assets, const RoomBackdrop& look) {
    const auto plain = assets.Sprite("plain");
    MakeSprite(room, "Wall", {0, look.wallHeight / 2}, {kRoomWidth, look.wallHeight}, plain, look.wall, kBackdropOrder);
    MakeSprite(room, "Floor", {0, -look.floorDepth / 2}, {kRoomWidth, look.floorDepth}, plain, look.floor, kBackdropOrder);
    MakeSprite(room, "Skirting", {0, 0.09f}, {kRoomWidth, 0.18f}, plain, look.trim, kBackdropOrder + 1);
    if (!look.window.empty())
        MakeSprite(room, "Window", look.windowPosition, {look.windowSize, look.windowSize}, assets.GlyphSprite(look.window),
                   engine::Color::white(), kBackdropOrder + 1);
}

// The button sits at its resting scale, so its own sizes are drawn that much larger.
PurchaseButton& BuildButton(engine::Transform& room, GameAssets& assets, const RoomPartContent& part, const RoomTuning& tuning,
                            engine::GameObject& partObject, std::size_t order) {
    constexpr float rest = PurchaseButton::kRestScale;
    auto& object = room.gameObject().scene().CreateObject("PartButton" + std::to_string(part.index), &room);
    object.transform().SetLocalPosition({part.button.x, part.button.y, 0});
    object.transform().SetLocalScale({rest, rest, rest});
    const int base = kButtonOrder + static_cast<int>(order) * 3;
    auto& face = object.AddComponent<engine::SpriteRenderer>();
    face.sprite = assets.Sprite("rounded_button");
    face.color = palette::kPanel;
    face.size = kButtonSize / rest;
    face.sortingOrder = base;
    object.AddComponent<engine::BoxCollider2D>().size = kButtonSize / rest;

    MakeSprite(object.transform(), "Coin", {-0.36f / rest, 0}, engine::Vector2{0.46f, 0.46f} / rest, assets.Sprite("icon_coin"),
               engine::Color::white(), base + 1);
    auto& labelObject = object.scene().CreateObject("Price", &object.transform());
    labelObject.transform().SetLocalPosition({0.2f / rest, 0, 0});
    auto& label = labelObject.AddComponent<engine::WorldText>();
    label.fontSize = 0.42f / rest;
    label.color = {0, 0, 0, 1};
    label.sortingOrder = base + 2;

    auto& button = object.AddComponent<PurchaseButton>();
    button.index = part.index;
    button.price = part.price;
    button.priceText = &label;
    button.unlockedPart = &partObject;
    static_cast<PurchaseButtonTuning&>(button) = tuning.button;
    button.isTutorialElement = part.tutorial;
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
        manager.purchaseButtons.emplace_back(&BuildButton(room, assets, part, tuning, partLook.gameObject(), i));
    }
    static_cast<RoomMotionTuning&>(manager) = tuning;
    manager.unlockSFX = assets.Sound("unlock");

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

    BuildTutorial(scene, room, assets, look, tuning);
}

}  // namespace game
