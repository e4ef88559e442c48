// One letter tile of the word board: reports taps, lays itself out for the orientation of its
// collection, keeps its home slot, and plays its pop-up and hint-marker animations; the letter,
// draw orders and selection pulse it shares with the tutorial's card. It holds no game rules.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/WorldText.h"
#include "game/board/CardBase.h"
#include "game/content/BoardContent.h"

namespace game {

class Card;
class Collection;

// The tapped card, its index and its world position.
using CardClickEvent = engine::Event<Card&, int32_t, engine::Vector3>;

// The markers' slides (`solutionHOriginalPos` to `solutionVAnimationDuration`) are designer data
// too, kept whole.
class Card : public CardBase, public SolutionMarkersContent {
public:
    LETTERLOFT_COMPONENT_TYPE(Card, CardBase)
    CardClickEvent OnCardClick;

    // --- designer data (the card template) ---
    // Element 0: the tap area in a column; element 1: the tap area in a row.
    std::vector<engine::Ref<engine::BoxCollider2D>> colliders;
    engine::Ref<engine::ParticleEffect> poffEffect;

    engine::Ref<engine::GameObject> solutionVTransform;
    engine::Ref<engine::WorldText> solutionVLetter;
    engine::Ref<engine::CanvasGroup> solutionVCanvasGroup;

    engine::Ref<engine::GameObject> solutionHTransform;
    engine::Ref<engine::WorldText> solutionHLetter;
    engine::Ref<engine::CanvasGroup> solutionHCanvasGroup;

    // --- run time ---
    engine::Ref<Collection> parentCollection;
    bool solutionHEnabled = false;
    // `cardPosition` is the world position of the home slot.

    Collection* GetParentCollection() const { return parentCollection.get(); }
    CardClickEvent& ClickEvent() { return OnCardClick; }

    void SetTextAllignment(bool isCentred);
    void SetCollider(bool isHorizontal);
    void SetParentColelction(Collection& newCollection);
    void DisableColliders();
    // Off: DisableColliders; on: the tap area of its collection's orientation, unless that is solved.
    void SetTapsEnabled(bool enabled);

    void PlayPopUpAnimation();
    void ShowSolution(char16_t letter, bool isHorizontal);
    void HideSolution();

    engine::Routine C_CardPopUp();
    engine::Routine C_CardSoloutionVShow(char16_t letter);
    engine::Routine C_CardSoloutionHShow(char16_t letter);
    engine::Routine C_CardSoloutionHHide();
    engine::Routine C_CardSoloutionVHide();

protected:
    void OnTapped() override;

private:
    engine::Routine C_SolutionShow(engine::Ref<engine::GameObject> marker, engine::Ref<engine::WorldText> label,
                                   engine::Ref<engine::CanvasGroup> group, engine::Vector3 from, engine::Vector3 to,
                                   float duration, engine::Vector3 showScale, char16_t letter);
    engine::Routine C_SolutionHide(engine::Ref<engine::GameObject> marker, engine::Vector3 showScale);
};

}  // namespace game
