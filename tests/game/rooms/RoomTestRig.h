// A room of the test's own as the first room of the real game, entered the way a won level enters
// it, with straight-line curves so that every pop-in, pulse and swing can be worked out per frame.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/analytics/RecordingAnalytics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/content/RoomContent.h"
#include "game/rooms/PurchaseButton.h"
#include "game/rooms/RoomManager.h"
#include "game/rooms/RoomTutorialManager.h"
#include "support/BoardTestHelpers.h"
#include "support/GameHarness.h"

namespace testing_support {

// Four parts: a tutorial part for 30 coins, then three for 10 each.
inline game::RoomContent FourPartRoom() {
    game::RoomContent room;
    room.roomID = "Test";
    room.roomNumber = 1;
    room.title = "Test room";
    const int prices[] = {30, 10, 10, 10};
    for (int i = 0; i < 4; ++i) {
        game::RoomPartContent part;
        part.index = i;
        part.price = prices[i];
        part.name = "part " + std::to_string(i);
        part.glyph = "\U0001FA91";
        part.position = {-3.0f + 2.0f * static_cast<float>(i), 1.5f};
        part.button = {-3.0f + 2.0f * static_cast<float>(i), -1.5f};
        part.tutorial = i == 0;
        room.parts.push_back(part);
    }
    room.tutorialSpots = {{-3.0f, -2.0f}, {0, -4.2f}};
    return room;
}

inline game::RoomTuning LinearRoomTuning() {
    using engine::AnimationCurve;
    game::RoomTuning t;
    t.roomAnimationDuration = 0.5f;          // 30 frames
    t.targetRotation = {0, 10, 0};
    t.targetPostion = {0, 1, 0};
    t.targetScale = {2, 2, 2};
    t.roomRotationAnimationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    t.roomPositionAnimationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    t.roomScaleAnimationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    t.partAnimationDuration = 0.25f;         // 15 frames
    t.partAnimationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    t.button.animationDuration = 0.25f;
    t.button.animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    t.button.TextAnimationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    t.tutorial.easing = AnimationCurve::Linear(0, 0, 1, 1);
    return t;
}

class RoomRig {
public:
    explicit RoomRig(engine::PrefsValues stored = {}, game::RoomContent room = FourPartRoom())
        : h(Content(std::move(room)), WithProgress(std::move(stored))) {
        h.Boot();
        h.FramesUntilLoaded();
        firstRoom = h.assets->content().scenes.firstRoomIndex;
        Enter();
    }

    // The level flow's way into the stored room (the win panel's next button ends in it).
    void Enter() {
        h.levels().LoadSpceficLevel(h.prefs().GetInt("CURRENT_ROOM", firstRoom));
        h.FramesUntilLoaded();
    }
    // Leaves through the room's next button and comes back after the next word level.
    void LeaveAndReturn() {
        TapNext();
        h.FramesUntilLoaded();
        Enter();
    }

    game::RoomManager& manager() { return *game::RoomManager::instance; }
    game::PurchaseButton& button(std::size_t i) { return *manager().purchaseButtons.at(i); }
    engine::GameObject& part(std::size_t i) { return *button(i).GetRoomPart(); }
    int32_t cash() { return h.prefs().GetInt("Cash"); }
    void SetSettingsShown(bool shown) {
        auto& screen = *game::GameSettingsManager::Instance->settingsScreen;
        shown ? screen.Show(true) : screen.Hide(true);
    }

    void Tap(game::PurchaseButton& b) {
        QueueWorldTap(*h.engine, b.transform().position());
        h.Frames(1);
    }
    void TapNext() {
        if (auto* next = h.engine->Find("NextButton")) QueueUiTap(*h.engine, *next);
        h.Frames(1);
    }
    // Frames until every coin of a flight of `coins` has landed and the part's pop-in has ended.
    void LetCoinsLand(int coins) { h.Frames(coins * 7 + 120); }
    int Plays(const std::string& clip) {
        const auto& plays = h.audio().plays();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
    }
    std::vector<std::string> DesignEvents() {
        std::vector<std::string> out;
        for (const auto& call : *h.analytics)
            if (call.client == "progression" && call.text.rfind("design ", 0) == 0) out.push_back(call.text.substr(7));
        return out;
    }

    GameHarness h;
    int firstRoom = 0;

private:
    static game::GameContent Content(game::RoomContent room) {
        game::GameContent content = ShippedContent();
        content.rooms.rooms.at(0) = std::move(room);
        content.room = LinearRoomTuning();
        return content;
    }
    static engine::PrefsValues WithProgress(engine::PrefsValues stored) {
        stored.emplace("FINISHED_TUTORIAL", 1);
        stored.emplace("CURRENT_LEVEL", 2);
        return stored;
    }
};

}  // namespace testing_support
