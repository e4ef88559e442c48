// Keeps a saved player in their room when the room scenes move. "CURRENT_ROOM" holds a scene
// index, so a pack that grew by some levels, or rooms laid out from another first index, would
// otherwise send a player to whichever room now stands at that number (and show that room's parts,
// mostly unbought). The store records the first room's index that the stored room was counted
// from ("FIRST_ROOM_INDEX"); at launch the stored room moves by as much as the rooms moved, so it
// names the same room, counted from the first, as before.
#pragma once

#include <cstdint>

namespace engine {
class PlayerPrefs;
}

namespace game {

// Where the rooms stood before the store recorded it: right after the 300 levels of the first pack.
inline constexpr int32_t kRoomsFromBeforeTheyWereRecorded = 302;

// The room scenes of this build are `rooms` scenes from `firstRoomIndex` on. Returns true when the
// store changed (the stored room moved, or its first index was recorded); the caller saves it. A
// store without "CURRENT_ROOM" is left alone.
bool KeepStoredRoom(engine::PlayerPrefs& prefs, int32_t firstRoomIndex, int32_t rooms);

}  // namespace game
