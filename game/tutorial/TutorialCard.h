// One letter card of the tutorial board. Like the word board's card it shows its letter, reports
// taps and pulses while picked; it has no orientation, pop-up or hint markers, and each accepted
// tap also moves the guide pointer on, as the card's letter says.
#pragma once

#include <cstdint>

#include "engine/event/Event.h"
#include "engine/math/Vector.h"
#include "game/board/CardBase.h"

namespace game {

class TutorialCard;
class TutorialCollection;

// The tapped card, its index and its world position.
using TutorialCardClickEvent = engine::Event<TutorialCard&, int32_t, engine::Vector3>;

class TutorialCard : public CardBase {
public:
    LETTERLOFT_COMPONENT_TYPE(TutorialCard, CardBase)
    TutorialCardClickEvent OnTutorialCardClick;

    // --- run time ---
    engine::Ref<TutorialCollection> parentCollection;
    // `index` stays 0: the tutorial's deal never sets it. `cardPosition` is where the card stood
    // before the swapper stepped it down; landings do not change it.

    TutorialCollection* GetParentCollection() const { return parentCollection.get(); }
    TutorialCardClickEvent& ClickEvent() { return OnTutorialCardClick; }
    void SetParentColelction(TutorialCollection& newCollection);

    // The card's tap area, off while it flies out in the deal and once its word is spelled.
    void SetTapsEnabled(bool enabled);

protected:
    void OnTapped() override;
};

}  // namespace game
