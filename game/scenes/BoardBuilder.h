// Builds a word level's board from the board content and the level's layout: the card template,
// one collection per word, the shuffler with its tap-to-play control, the swapper and the popup.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "game/board/CardBase.h"
#include "game/board/Collection.h"
#include "game/board/CollectionBase.h"
#include "game/board/ShuffleManager.h"
#include "game/board/SwapingManager.h"
#include "game/board/SwapperBase.h"
#include "game/board/TextPopup.h"
#include "game/content/BoardContent.h"
#include "game/content/WordLevel.h"
#include "game/scenes/GameAssets.h"

namespace game {

struct BoardObjects {
    engine::Ref<ShuffleManager> shuffleManager;
    engine::Ref<SwapingManager> swappingManager;
    engine::Ref<TextPopup> textPopup;
    // In the order of the level's words.
    std::vector<engine::Ref<Collection>> collections;
    engine::Ref<engine::AnimatedPanel> tapToPlay;
    engine::Ref<engine::Button> playButton;
    // The object whose scale every dealt card takes.
    engine::Ref<engine::GameObject> mainCardTransform;
};

// The parts of a card template that every board's card has: its face and its letter.
struct CardFaceParts {
    engine::SpriteRenderer* face;
    engine::WorldText* letter;
    engine::Canvas* canvas;
};
CardFaceParts BuildCardFace(engine::GameObject& root, const BoardContent& content, const engine::SpriteRef& faceSprite);
// A column card's tap area: the band at its top that its lower neighbour leaves showing.
engine::BoxCollider2D& AddColumnTapArea(engine::GameObject& root, const BoardContent& content);
// Where a column card's letter sits, in the card's units: in that band.
engine::Vector3 ColumnLetterPosition(const BoardContent& content);
// The object whose scale every dealt card takes.
engine::GameObject& BuildMainCard(engine::Scene& scene, const BoardContent& content);
TextPopup& BuildPopup(engine::Scene& scene, const PopupContent& look);

// What the collections of a board deal with and report to.
struct CollectionParts {
    const engine::ObjectTemplate& cardTemplate;
    engine::GameObject& mainCard;
    TextPopup& popup;
};
// A collection's plate under its `letters` cards, its confetti, its deal's layout, its sound and
// the motions of `motion`, on the collection's own object, for either board.
void FitCollection(CollectionBase& collection, GameAssets& assets, const BoardContent& content, std::size_t letters, bool vertical,
                   const CollectionMotionContent& motion, const CollectionParts& parts);

// Word `index`'s picture on a pale disc beside or above its first card (see ClueSpot), below the
// collection's object.
engine::GameObject& BuildClue(engine::GameObject& collection, GameAssets& assets, const WordLevel& level, std::size_t index,
                              const BoardContent& content);

struct PlayControl {
    engine::AnimatedPanel* panel;
    engine::Button* button;
};
// The tap-to-play control, below `uiCanvas` (an object with a Canvas; without one it makes its own).
PlayControl BuildPlayControl(engine::Scene& scene, GameAssets& assets, const BoardContent& content, engine::Transform* uiCanvas,
                             std::function<void()> onTap);

// A card's pulse, for either board.
inline void FitPulse(CardBase& card, const CardPulseContent& pulse) { static_cast<CardPulseContent&>(card) = pulse; }
// The colours a card shows while picked and once its word is spelled, for either board.
void FitStateColours(CardBase& card);

// A swapper's flights and sounds, for either board.
template <class CardT>
void FitSwapper(SwapperBase<CardT>& swapper, GameAssets& assets, const SwapContent& swap) {
    static_cast<SwapContent&>(swapper) = swap;
    swapper.cardPickSFX = assets.Sound("cardPick");
    swapper.cardSwapSFX = assets.Sound("cardSwap");
}

// A guide pointer (the tutorial's hand, the hint's) whose position is the point it shows: its art
// is a child drawn shifted by -`tip`, the fingertip's place from the art's centre.
struct GuideHand {
    engine::GameObject* pointer;
    engine::GameObject* hand;
};
GuideHand BuildGuideHand(engine::Scene& scene, const char* name, const engine::SpriteRef& art, engine::Vector2 size, engine::Vector2 tip,
                         int32_t sortingOrder, engine::Vector3 at);

// The card object template the collections deal from.
engine::ObjectTemplate MakeCardTemplate(GameAssets& assets, const BoardContent& content);

// Builds into `scene` (a camera is the caller's). The tap-to-play control goes below `uiCanvas`,
// an object with a Canvas; without one the board makes its own canvas.
BoardObjects BuildBoard(engine::Scene& scene, GameAssets& assets, const BoardContent& content, const WordLevel& level,
                        engine::Transform* uiCanvas = nullptr);

}  // namespace game
