// Plays one sitting of the game the way its PlayerModel says a person would: looks at the board
// before each swap, sometimes swaps wrongly, pays for a hint when stuck and follows its pointer,
// and may give up in the middle of a level. Everything else (the tutorial, the play control, the
// win panel, shopping in rooms) it leaves to an Autoplayer. Driven once per frame, before Step.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/PlayerModel.h"
#include "game/board/Card.h"

namespace game {

class HumanPlayer {
public:
    HumanPlayer(engine::Engine& engine, PlayerModel& model);

    void Act();

    enum class Wish { Play, EndSitting, Stop };
    // Play until this says otherwise; a sitting ends as soon as it is not Play.
    Wish wish() const { return wish_; }
    bool stuck() const { return autoplayer_.stuck() || stuck_; }
    int32_t levelsDone() const { return autoplayer_.levelsDone(); }
    int32_t hintsBought() const { return hintsBought_; }
    int32_t wrongSwaps() const { return wrongTotal_; }

private:
    // A word level whose letters are dealt and not yet all in place: the player's own part.
    bool AtTheBoard() const;
    void ActOnBoard();
    // A swap that puts neither card right, where the board has one.
    bool PickWrongSwap(Card*& first, Card*& second);
    void TapCard(const Card& card);
    void NewLevel();

    engine::Engine& engine_;
    PlayerModel& model_;
    Autoplayer autoplayer_;
    Wish wish_ = Wish::Play;
    // A decision taken at a win waits until the next word level is up, so the sitting ends where
    // a person puts the phone down: between levels, with the progress stored.
    Wish afterLevel_ = Wish::Play;
    int scene_ = -1;
    int wait_ = 0;
    bool looked_ = false;         // the think time before the coming swap has passed
    bool followHint_ = false;
    engine::Ref<Card> secondCard_;
    int32_t letters_ = 0;         // cards on this level's board
    int32_t wrongInARow_ = 0;
    int32_t wrongInLevel_ = 0;
    int32_t wrongTotal_ = 0;
    int32_t hintsBought_ = 0;
    int32_t balanceBeforeHint_ = 0;
    bool stuck_ = false;
    float sittingStart_ = 0;
};

}  // namespace game
