// What coins are earned or spent for, as the analytics' resource lines name it: the kind of thing
// ("word", "level", "tutorial", "hint", "room_part") and which one (a level number, a room and part
// like "Room 1:2", or "hint").
#pragma once

#include <string>

namespace game {

struct CoinItem {
    std::string itemType;
    std::string itemId;
};

}  // namespace game
