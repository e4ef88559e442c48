/*
 * Works out which first index the stored room was counted from, shifts the room by the difference
 * to today's, then records today's. Both writes rely on the caller to save them.
 */
#include "game/level/StoredRoom.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/math/Saturating.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/PlayerPrefKeys.h"

namespace game {

bool KeepStoredRoom(engine::PlayerPrefs& prefs, int32_t firstRoomIndex, int32_t rooms) {
    if (!prefs.HasKey(PlayerPrefKeys::CurrentRoom)) return false;
    const int32_t stored = prefs.GetInt(PlayerPrefKeys::CurrentRoom);
    int32_t countedFrom = firstRoomIndex;
    if (prefs.HasKey(PlayerPrefKeys::FirstRoomIndex)) {
        countedFrom = prefs.GetInt(PlayerPrefKeys::FirstRoomIndex);
    } else {
        // Saved before the first index was recorded: a room of the old block is one of those
        // rooms; anything else (one of today's rooms, damage) is read as it stands.
        const auto inRooms = [rooms](int32_t scene, int32_t first) { return scene >= first && scene - first < rooms; };
        // An index that lies in both blocks counts as today's: with 5 rooms from 304, a stored 305
        // stays 305.
        if (inRooms(stored, kRoomsFromBeforeTheyWereRecorded) && !inRooms(stored, firstRoomIndex))
            countedFrom = kRoomsFromBeforeTheyWereRecorded;
    }
    bool changed = false;
    if (countedFrom != firstRoomIndex) {
        // With rooms now from 402, a stored 305 counted from 302 becomes 405. The sum is 64-bit
        // because a damaged index could overflow 32 bits.
        const int32_t moved = engine::SaturateToInt32(int64_t{firstRoomIndex} + stored - countedFrom);
        engine::Log::Info("the rooms moved from scene " + std::to_string(countedFrom) + " to " + std::to_string(firstRoomIndex) +
                          ": the stored room, scene " + std::to_string(stored) + ", is now scene " + std::to_string(moved));
        prefs.SetInt(PlayerPrefKeys::CurrentRoom, moved);
        changed = true;
    }
    // Recorded even when nothing moved; with an old base left in place, the next launch would
    // shift the room again.
    if (!prefs.HasKey(PlayerPrefKeys::FirstRoomIndex) || prefs.GetInt(PlayerPrefKeys::FirstRoomIndex) != firstRoomIndex) {
        prefs.SetInt(PlayerPrefKeys::FirstRoomIndex, firstRoomIndex);
        changed = true;
    }
    return changed;
}

}  // namespace game
