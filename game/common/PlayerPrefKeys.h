// Every fixed key of the preference store, in one place. The stored key is the field's value.
#pragma once

#include <string>

namespace game {

class PlayerPrefKeys {
public:
    PlayerPrefKeys() = delete;

    static const std::string LevelIndex;
    static const std::string AttemptNumber;
    static const std::string CurrentLevel;
    static const std::string FinishedTutorialLevel;
    static const std::string MusicState;
    static const std::string SFXState;
    static const std::string VibrationState;
    static const std::string PlayerRatedTheGame;
    static const std::string ThanksForPlayingPopup;
    static const std::string D1NotificationId;
    static const std::string D2NotificationId;
    static const std::string D3NotificationId;
    static const std::string LastSavedLevelIndex;
    static const std::string LastSavedLevel;
    static const std::string PlayerFinishedTheDemo;
    static const std::string CurrentRoom;
    static const std::string GameRound;
    // The scene index of the level (word level or tutorial) whose win has been paid, from the win
    // panel's next button until the room's next button moves the progress on; absent otherwise.
    // A launch in between goes back to the room instead of replaying the won level.
    static const std::string WonLevelIndex;
    // The scene index of the first room when "CURRENT_ROOM" was stored, so a build whose rooms
    // stand elsewhere can tell which room it meant (game/level/StoredRoom.h).
    static const std::string FirstRoomIndex;
    // The player's language, as its place in game::Languages() (0 English); absent until the
    // first start has taken the device's. Progress is the same whatever it holds.
    static const std::string Language;
    // The player's analytics switch: 1 (or absent) lets the game write and send analytics lines,
    // 0 writes none and sends none.
    static const std::string AnalyticsConsent;
};

}  // namespace game
