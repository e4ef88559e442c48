/*
 * Records the chosen alignment and moves the label's object to that alignment's local position.
 */
#include "game/board/TextVerticalAlignment.h"

#include "engine/core/Transform.h"

namespace game {

void TextVerticalAlignment::SetAlignment(Alignment value) {
    alignment = value;
    transform().SetLocalPosition(value == Alignment::Top ? topPosition : middlePosition);
}

}  // namespace game
