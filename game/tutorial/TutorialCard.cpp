#include "game/tutorial/TutorialCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/tutorial/PointerRequest.h"
#include "game/tutorial/TutorialCollection.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

void TutorialCard::SetParentColelction(TutorialCollection& newCollection) { parentCollection = &newCollection; }

void TutorialCard::SetTapsEnabled(bool enabled) {
    if (auto* collider = GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(enabled);
}

void TutorialCard::OnTapped() {
    if (!TapsAllowed()) return;
    OnTutorialCardClick.Invoke(*this, index, transform().position());
    // The label's whole text decides, whether or not the pointer was showing this card.
    const PointerRequest request = PointerRequestFor(letter ? std::string_view(letter->text) : std::string_view());
    TutorialManager* pointer = TutorialManager::instance.get();
    if (!pointer || request == PointerRequest::None) return;
    if (request == PointerRequest::Arched)
        pointer->NextPointerSpotDouble();
    else
        pointer->NextPointerSpot();
}

}  // namespace game
