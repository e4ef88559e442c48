// The one door through which the game flushes the preference store, and the list of moments it
// does so. Writes between these moments stay in memory until the next one (or until the engine
// saves on pause and quit), so a save always holds a whole step of progress, never half of one.
// A new moment is a new enumerator here and a line in docs/architecture.md ("Saving").
#pragma once

namespace engine {
class PlayerPrefs;
}

namespace game {

enum class SaveMoment {
    LevelWon,                // the win panel's next button: the won level and its coins
    NextLevel,               // the room's next button: the level the progress moves on to
    TutorialFinished,        // the tutorial's end: the first word level is next
    RoomCycleStarted,        // the stored room wrapped (or named no room): the first room is next
    RoomPartPaid,            // a room part bought outright or paid for in part
    RoomCompletedOnLeaving,  // the room completed by the load that leaves it
    StoredValueRepaired,     // a damaged or stale stored value put right, so it is not read again
    RoomsMoved,              // the stored room moved with the room scenes, and their first index recorded
};

// Returns what PlayerPrefs::Save returns: true when the backend holds the current values.
bool SaveProgress(engine::PlayerPrefs& prefs, SaveMoment moment);

}  // namespace game
