// The guide hand's own way through a tutorial level, for a player who has left its script: the
// one tap that brings the board a step nearer its words, from wherever it stands.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace game {

class TutorialCard;
class TutorialCollection;

// With nothing picked: the first card, column by column, that is not the letter its word wants
// there. With `picked`: a card carrying the letter the picked card's slot wants (first one whose
// own slot wants the picked letter back, so that one swap puts both right), or the picked card
// itself when it is already right (tapping it again puts it back). Nothing once every word of the
// level is spelled. Such a carrier always exists: an unspelled column holds its word's letters
// among the unspelled columns, so a letter short at one slot is left over at another.
const TutorialCard* NextGuidedTap(const std::vector<engine::Ref<TutorialCollection>>& level, const TutorialCard* picked);

}  // namespace game
