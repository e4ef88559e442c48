// Which taps move the tutorial's guide pointer on, and how: the card's label decides. A card that
// shows N or G demonstrates a swap's arched flight; U, O and A send the pointer straight on; any
// other label leaves it where it is.
#pragma once

#include <string_view>

namespace game {

enum class PointerRequest { None, Straight, Arched };

constexpr PointerRequest PointerRequestFor(std::string_view label) {
    if (label == "N" || label == "G") return PointerRequest::Arched;
    if (label == "U" || label == "O" || label == "A") return PointerRequest::Straight;
    return PointerRequest::None;
}

}  // namespace game
