// Looks at the word level in play after every frame and keeps the first fault of its board: a
// letter lost or doubled, a home that is no slot of the play area, two cards sharing one home, or,
// once every flight has ended, a card away from the slot its place in the list gives it.
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/board/ShuffleManager.h"
#include "game/board/SwapingManager.h"
#include "support/BoardTestHelpers.h"

namespace monkey {

class BoardWatch {
public:
    explicit BoardWatch(engine::Engine& engine) : engine_(engine) {}

    void AfterFrame() {
        ++frame_;
        if (!fault_.empty()) return;
        game::ShuffleManager* board = testing_support::ActiveBoard(engine_);
        if (!board || !game::SwapingManager::instance) return;
        if (board_ != board) {
            board_ = board;
            dealtAt_ = idleSince_ = -1;
        }
        if (!board->GetGameState()) return;
        if (dealtAt_ < 0) dealtAt_ = frame_;
        const game::SwapingManager& swapper = *game::SwapingManager::instance;
        const bool idle = !swapper.firstCard && !swapper.secondCard;
        if (!idle)
            idleSince_ = -1;
        else if (idleSince_ < 0)
            idleSince_ = frame_;

        Record(testing_support::LetterFaults(board->collections, board->words));
        const int settle = SettleFrames(*board);
        if (frame_ - dealtAt_ <= settle) return;  // the deal may still be under way
        Record(HomeFaults(board->collections));
        if (idle && frame_ - idleSince_ >= settle) Record(testing_support::FaultsAtRest(board->collections));
    }

    bool ok() const { return fault_.empty(); }
    // The first fault, with the frame it showed in.
    const std::string& fault() const { return fault_; }
    int frames() const { return frame_; }

private:
    void Record(const std::string& fault) {
        if (fault_.empty() && !fault.empty()) fault_ = "frame " + std::to_string(frame_) + ": " + fault;
    }

    // Frames of the longest flight the board makes (the deal, a swap, a step aside), and two more.
    static int SettleFrames(const game::ShuffleManager& board) {
        float longest = std::max(0.2f, game::SwapingManager::instance->swapingDuration);
        for (const auto& c : board.collections) longest = std::max(longest, c->cardIntroDuration);
        return static_cast<int>(std::ceil(longest * 60)) + 2;
    }

    // Every home is a slot of the play area, or the spot a solved collection gathers its cards on;
    // no two cards of unsolved collections share one.
    static std::string HomeFaults(const std::vector<engine::Ref<game::Collection>>& collections) {
        std::vector<engine::Vector3> slots, homes;
        for (const auto& c : collections) {
            for (std::size_t i = 0; i < c->cards.size(); ++i) slots.push_back(testing_support::SlotOf(*c, i));
            if (c->IsCompleted()) slots.push_back(c->transform().position());
        }
        std::ostringstream out;
        for (std::size_t k = 0; k < collections.size(); ++k) {
            for (std::size_t i = 0; i < collections[k]->cards.size(); ++i) {
                const engine::Vector3 home = collections[k]->cards[i]->GetCardPosition();
                auto same = [&](engine::Vector3 v) { return engine::ApproxEqual(v, home); };
                if (std::none_of(slots.begin(), slots.end(), same))
                    out << "collection " << k << " slot " << i << ": home " << testing_support::Describe(home) << " is no slot; ";
                if (collections[k]->IsCompleted()) continue;
                if (std::any_of(homes.begin(), homes.end(), same))
                    out << "collection " << k << " slot " << i << ": home " << testing_support::Describe(home) << " is taken; ";
                homes.push_back(home);
            }
        }
        return out.str();
    }

    engine::Engine& engine_;
    engine::Ref<game::ShuffleManager> board_;
    int frame_ = 0;
    int dealtAt_ = -1;
    int idleSince_ = -1;
    std::string fault_;
};

}  // namespace monkey
