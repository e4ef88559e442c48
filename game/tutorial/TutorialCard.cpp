#include "game/tutorial/TutorialCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/common/PointerRequest.h"
#include "game/tutorial/TutorialCollection.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSwapingManager.h"

namespace game {

void TutorialCard::SetParentColelction(TutorialCollection& newCollection) { parentCollection = &newCollection; }

void TutorialCard::SetTapsEnabled(bool enabled) {
    if (auto* collider = GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(enabled);
}

void TutorialCard::OnTapped() {
    if (!TapsAllowed()) return;
    TutorialManager* guide = TutorialManager::instance.get();
    const TutorialSwapingManager* swapper = TutorialSwapingManager::instance.get();
    // Whether the hand shows this card is asked before the swap changes the columns' lists.
    const bool shown = guide && guide->Shows(*this);
    const uint32_t taken = swapper ? swapper->tapsTaken() : 0;
    OnTutorialCardClick.Invoke(*this, index, transform().position());
    if (!guide) return;
    // The label's whole text says how the hand moves on.
    const PointerRequest request = PointerRequestFor(letter ? std::string_view(letter->text) : std::string_view());
    guide->CardTapped(request, shown && swapper && swapper->tapsTaken() != taken);
}

}  // namespace game
