// Plays the game through taps alone, the way a player would: taps play, works out each swap from
// the dealt board, taps the two cards, takes the win panel's next button; in the tutorial it taps
// only where the guide pointer rests, as a new player is meant to; in a room it buys what
// it can afford, part by part (a partial payment when the coins fall short), then takes the room's
// next button. Headless autoplay and the end-to-end tests drive it once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Engine.h"

namespace game {

class Autoplayer {
public:
    struct LevelReport {
        int32_t levelNumber = 0;   // as the player sees it ("Level 3")
        int32_t sceneIndex = 0;
        int32_t swaps = 0;         // card pairs tapped
        int32_t hints = 0;         // hints bought through the hint button (a refused tap is none)
        int32_t frames = 0;        // from the level's start to the win panel's next button
    };

    // Without `spendInRooms` it only passes through rooms, keeping every coin it earns.
    explicit Autoplayer(engine::Engine& engine, bool useHints = false, bool spendInRooms = true)
        : engine_(engine), useHints_(useHints), spendInRooms_(spendInRooms) {}

    // Call before each frame's Step: looks at the game and queues at most one tap.
    void Act();

    struct RoomReport {
        std::string roomID;
        int32_t sceneIndex = 0;
        int32_t partsBought = 0;  // of the room, all visits together
        int32_t parts = 0;
        int32_t purchases = 0;    // taps that paid something in this visit
        bool completed = false;   // this visit completed the room
    };

    // Called when a word level's next button has been tapped.
    std::function<void(const LevelReport&)> onLevelDone;
    // Called when the tutorial's next button has been tapped (swaps counts the card taps' pairs).
    std::function<void(const LevelReport&)> onTutorialDone;
    // Called when a room's next button has been tapped.
    std::function<void(const RoomReport&)> onRoomDone;
    // Where the taps go: queued on the engine's input when unset. The page's browser test sets it
    // and plays each tap as a real touch at that screen point.
    std::function<void(engine::Vector2 screen)> onTap;
    int32_t levelsDone() const { return levelsDone_; }
    // Set when a board could not be solved (its letters cannot spell its words).
    bool stuck() const { return stuck_; }

private:
    void ActInWordLevel();
    void ActInRoom();
    void ActInTutorial();
    // Taps the win panel's next button once it is fully shown; true while the panel is up.
    bool TakeWinPanel(const std::function<void(const LevelReport&)>& done, bool countsAsLevel);
    bool TapWorld(const engine::GameObject& object);
    bool TapUi(const engine::GameObject& object);
    void Tap(engine::Vector2 screen);

    engine::Engine& engine_;
    bool useHints_;
    bool spendInRooms_;
    bool followHint_ = false;
    bool hintAsked_ = false;      // this level's one hint button tap is done
    int32_t cashBeforeHint_ = 0;  // the balance when it was tapped: the hint is paid for at once
    int wait_ = 0;
    int pendingSecondTap_ = 0;
    engine::Ref<engine::GameObject> secondCard_;
    // Where the tutorial's pointer was last frame and for how many frames it has stayed there.
    engine::Vector3 pointerLast_{};
    int pointerStill_ = 0;
    int tutorialTaps_ = 0;
    int currentScene_ = -1;
    LevelReport report_;
    RoomReport room_;
    int32_t levelsDone_ = 0;
    bool stuck_ = false;
};

}  // namespace game
