/*
 * Gives the preference store's fixed keys their text. Saved values are found by this text, so
 * changing one leaves what players stored under the old text unread, while renaming a field costs
 * nothing. A new key needs text that no other field uses, or two values would overwrite each
 * other.
 */
#include "game/common/PlayerPrefKeys.h"

namespace game {

const std::string PlayerPrefKeys::LevelIndex = "LEVEL_INDEX";
const std::string PlayerPrefKeys::AttemptNumber = "ATTEMPT_NUMBER";
const std::string PlayerPrefKeys::CurrentLevel = "CURRENT_LEVEL";
// The text lacks the field name's last word; it must stay so for finished tutorials to be
// recognised.
const std::string PlayerPrefKeys::FinishedTutorialLevel = "FINISHED_TUTORIAL";
const std::string PlayerPrefKeys::MusicState = "MUSIC_STATE";
const std::string PlayerPrefKeys::SFXState = "SFX_STATE";
const std::string PlayerPrefKeys::VibrationState = "VIBRATION_STATE";
const std::string PlayerPrefKeys::Language = "LANGUAGE";
const std::string PlayerPrefKeys::PlayerRatedTheGame = "PLAYER_RATED_THE_GAME";
const std::string PlayerPrefKeys::ThanksForPlayingPopup = "THANKS_FOR_PLAYING_POPUP";
const std::string PlayerPrefKeys::D1NotificationId = "D1_NOTIFICATION_ID";
const std::string PlayerPrefKeys::D2NotificationId = "D2_NOTIFICATION_ID";
const std::string PlayerPrefKeys::D3NotificationId = "D3_NOTIFICATION_ID";
const std::string PlayerPrefKeys::LastSavedLevelIndex = "LAST_SAVED_LEVEL_INDEX";
const std::string PlayerPrefKeys::LastSavedLevel = "LAST_SAVED_LEVEL";
const std::string PlayerPrefKeys::PlayerFinishedTheDemo = "PLAYER_FINISHED_THE_DEMO";
const std::string PlayerPrefKeys::CurrentRoom = "CURRENT_ROOM";
const std::string PlayerPrefKeys::GameRound = "GAME_ROUND";
const std::string PlayerPrefKeys::WonLevelIndex = "WON_LEVEL_INDEX";
const std::string PlayerPrefKeys::FirstRoomIndex = "FIRST_ROOM_INDEX";
// An absent key counts as consent given, so losing this text would turn a stored 0 back on.
const std::string PlayerPrefKeys::AnalyticsConsent = "ANALYTICS_CONSENT";

}  // namespace game
