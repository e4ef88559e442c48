// Looks at the coins and the rooms after every frame and keeps the first fault: a negative
// balance, coins spent in a room that bought nothing for them (a part paid twice), the completed-
// room count moving by anything but one for a room whose parts are all bought, or such a room
// still not completed once the next visit is under way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/PlayerPrefKeys.h"
#include "game/currency/CurrencyManager.h"
#include "game/rooms/PurchaseButton.h"
#include "game/rooms/RoomManager.h"

namespace monkey {

class RoomWatch {
public:
    explicit RoomWatch(engine::Engine& engine) : engine_(engine) {}

    void AfterFrame() {
        ++frame_;
        if (!fault_.empty()) return;
        const int32_t balance = Balance();
        if (balance < 0) return Record("the balance is " + std::to_string(balance));
        if (engine_.prefs().GetInt("Cash", 0) < 0) return Record("the stored balance is negative");

        game::RoomManager* room = game::RoomManager::instance.get();
        if (room && &room->gameObject().scene() != &engine_.activeScene()) room = nullptr;
        if (visit_.inside && room != visit_.room.get()) Left();
        if (!room) return;
        if (!visit_.inside) Entered(*room, balance);
        visit_.full = AllSold(*room);
        const int32_t round = Round();
        if (round != visit_.round && !(round == visit_.round + 1 && AllSold(*room)))
            return Record("the completed-room count went from " + std::to_string(visit_.round) + " to " + std::to_string(round) +
                          " in room " + room->roomID);
        int32_t paidFor = 0;
        for (std::size_t i = 0; i < room->purchaseButtons.size(); ++i) paidFor += visit_.owed[i] - Owed(*room->purchaseButtons[i]);
        if (visit_.balance - balance != paidFor)
            return Record(std::to_string(visit_.balance - balance) + " coins spent in room " + room->roomID + " for " +
                          std::to_string(paidFor) + " coins of parts");
        // A full room completes by the next visit at the latest: a second of it is plenty.
        if (visit_.mustComplete && ++visit_.framesIn == 60 && round != visit_.expectedRound)
            return Record("room " + room->roomID + " has every part bought and was still not completed on the next visit");
    }

    bool ok() const { return fault_.empty(); }
    const std::string& fault() const { return fault_; }
    int roomsVisited() const { return visits_; }
    int roomsCompleted() const { return completed_; }

private:
    struct Visit {
        engine::Ref<game::RoomManager> room;
        std::string roomID;
        bool inside = false;  // entered, and the leaving not yet judged
        int32_t balance = 0, round = 0, expectedRound = 0;
        bool full = false, mustComplete = false;
        int framesIn = 0;
        std::vector<int32_t> owed;
    };

    static int32_t Owed(const game::PurchaseButton& button) { return button.sold ? 0 : button._price; }
    static bool AllSold(const game::RoomManager& room) {
        for (const auto& button : room.purchaseButtons)
            if (!button || !button->sold) return false;
        return !room.purchaseButtons.empty();
    }
    int32_t Balance() {
        return game::CurrencyManager::Instance ? game::CurrencyManager::Instance->GetCurrencyAmount("Cash") : engine_.prefs().GetInt("Cash", 0);
    }
    int32_t Round() { return engine_.prefs().GetInt(game::PlayerPrefKeys::GameRound, 0); }

    void Entered(game::RoomManager& room, int32_t balance) {
        ++visits_;
        const bool owesCompletion = pendingRoom_ == room.roomID;
        visit_ = Visit{};
        visit_.room = &room;
        visit_.roomID = room.roomID;
        visit_.inside = true;
        visit_.balance = balance;
        // A room left full and uncompleted may complete as this visit opens: its count is the one
        // the room was entered with last time.
        visit_.round = owesCompletion ? pendingRound_ : Round();
        visit_.mustComplete = owesCompletion;
        visit_.expectedRound = pendingRound_ + 1;
        for (const auto& button : room.purchaseButtons) visit_.owed.push_back(button ? Owed(*button) : 0);
        if (!owesCompletion && visit_.round != Round()) Record("the completed-room count changed between rooms");
        pendingRoom_.clear();
    }

    void Left() {
        visit_.inside = false;
        const int32_t round = Round();
        if (round == visit_.round + 1) {
            ++completed_;
        } else if (visit_.full) {
            // Left full but not completed: the next visit must complete it.
            pendingRoom_ = visit_.roomID;
            pendingRound_ = visit_.round;
        }
    }

    void Record(const std::string& fault) {
        if (fault_.empty()) fault_ = "frame " + std::to_string(frame_) + ": " + fault;
    }

    engine::Engine& engine_;
    Visit visit_;
    std::string pendingRoom_;
    int32_t pendingRound_ = 0;
    int frame_ = 0, visits_ = 0, completed_ = 0;
    std::string fault_;
};

}  // namespace monkey
