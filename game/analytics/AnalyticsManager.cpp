/*
 * Turns what happens in the game into analytics events and keeps the books of two spans, the
 * session and the word level being played. Events reach the clients through clients(), which gives
 * nothing while the switch is off and opens a session when none is open. Awake loads the switch
 * before Start opens the first session, because the session's first line already passes that gate.
 * A level start fills level_, swaps and hints count into it, and a win or the session's end reads
 * it out.
 */
#include "game/analytics/AnalyticsManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/analytics/AnalyticsSession.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio_settings/SFXManager.h"
#include "game/common/CurrencyId.h"
#include "game/common/LevelEvents.h"
#include "game/common/PlayerPrefKeys.h"

namespace game {

void AnalyticsManager::Awake() {
    Instance = this;
    // A missing entry counts as consent, and SetAnalytics writes the value straight back, so the
    // entry exists from the first run on.
    SetAnalytics(engine().prefs().GetInt(PlayerPrefKeys::AnalyticsConsent, 1) == 1);
}

void AnalyticsManager::Start() {
    // The session's first line comes before the design's first event.
    if (!sessionOpen_) BeginSession();
    if (auto* c = clients(); c && c->progression) c->progression->Initialize();
    if (debugEnabled) engine::Log::Info("<color=yellow> [Analysis Event] GameStart </color>");
    if (LevelEvents::current) {
        levelStart_ = LevelEvents::current->OnLevelStart.Connect(this, &AnalyticsManager::OnLevelStart);
        levelEnd_ = LevelEvents::current->OnLevelEnd.Connect(this, &AnalyticsManager::OnLevelEnd);
    }
}

void AnalyticsManager::OnDisable() {
    levelStart_.Disconnect();
    levelEnd_.Disconnect();
}

// Call this at the moment of sending and don't keep the pointer: the call itself may write a
// session_start line, and the switch may turn later.
engine::AnalyticsClients* AnalyticsManager::clients() {
    if (!analyticsState) return nullptr;
    // A line after the session's end (a page hidden but still stepped) opens the next session, so
    // that an end is always the last line of its session.
    if (!sessionOpen_) OpenNewSession();
    return &engine().analytics();
}

void AnalyticsManager::OnLevelStart(int32_t _level) {
    const std::string level = std::to_string(_level);
    // Sent for each start, whatever the scene; only the counting below is limited to word levels.
    if (auto* c = clients(); c && c->progression) c->progression->NewProgressionEvent(engine::ProgressionStatus::Start, level);
    if (debugEnabled) engine::Log::Info("<color=yellow> [Analysis Event] LevelStart: " + level + " </color>");
    // Every load reports a start (rooms too, and twice): only a word level's counts its result.
    const int32_t scene = engine().activeScene().buildIndex();
    if (LevelEvents::current && LevelEvents::current->IsWordLevelScene(scene))
        level_ = LevelUnderWay{_level, engine().clock().time(), 0, 0};
    else
        level_.reset();
}

// The number comes from the stored CurrentLevel, not from level_, so a win is reported even when
// no word level is being counted. A loss sends nothing and leaves level_ in place: its time, swaps
// and hints run on until a win or the next level start.
void AnalyticsManager::OnLevelEnd(bool won) {
    const int32_t number = engine().prefs().GetInt(PlayerPrefKeys::CurrentLevel, 1);
    const std::string level = std::to_string(number);
    if (!won) return;
    if (auto* c = clients()) {
        if (c->attribution) c->attribution->SendEvent("af_level_achieved", {{"af_level", level}});
        if (c->progression) c->progression->NewProgressionEvent(engine::ProgressionStatus::Complete, level);
        if (level_) {
            engine::EventMembers members = LevelMembers(number);
            // Puts "won" second, giving level, won, seconds, swaps, hints. LevelMembers always
            // returns four members, so begin() + 1 is a valid place.
            members.insert(members.begin() + 1, {"won", true});
            GameEvent("level_result", members);
        }
        if (c->parameters) {
            engine::EventParameters parameters;
            parameters.PutInt("LEVEL_NUMBER", number);
            c->parameters->LogEvent(engine::ParametersClient::kLevelCompleted, parameters);
        }
    }
    // Cleared even when analytics is off, so that a later session end doesn't report a finished
    // level as quit.
    level_.reset();
    if (debugEnabled) engine::Log::Info("<color=yellow> [Analysis Event] LevelComplete: af_level " + level + " </color>");
}

void AnalyticsManager::DesignEvent(const std::string& name) {
    if (auto* c = clients(); c && c->progression) c->progression->NewDesignEvent(name);
    engine::Log::Info("<color=yellow> [Analysis Event]: " + name + " </color>");
}

void AnalyticsManager::EnterRoomEvent(int32_t roomID) { DesignEvent("Enter:Room " + std::to_string(roomID)); }

void AnalyticsManager::ExitRoomEvent(int32_t roomID, int32_t purchasesDone) {
    DesignEvent("Exit:Room " + std::to_string(roomID) + ": PurchasesDone :" + std::to_string(purchasesDone));
}

void AnalyticsManager::RoomCompletedEvent(int32_t roomID) { DesignEvent("Completed:Room " + std::to_string(roomID)); }

void AnalyticsManager::OnUseHint(int32_t levelID) {
    DesignEvent("Used:Hint : LevelNumber :" + std::to_string(levelID));
    // Counted whether or not the switch is on, as swaps are; outside a word level there is nothing
    // to count into.
    if (level_) ++level_->hints;
}

// --- the game's own events -------------------------------------------------------------------------

void AnalyticsManager::GameEvent(const std::string& event, const engine::EventMembers& members) {
    if (auto* c = clients(); c && c->progression) c->progression->NewGameEvent(event, members);
}

void AnalyticsManager::OnSwap() {
    if (level_) ++level_->swaps;
}

void AnalyticsManager::ResourceEvent(CoinFlow flow, const std::string& currencyId, int32_t amount, const CoinItem& item,
                                     int32_t balance) {
    // The game has one currency; the lines call it by what the player sees.
    const std::string currency = currencyId == kGameCurrency ? "coin" : currencyId;
    GameEvent("resource", {{"flow", std::string(flow == CoinFlow::Source ? "source" : "sink")},
                           {"currency", currency},
                           {"amount", int64_t{amount}},
                           {"itemType", item.itemType},
                           {"itemId", item.itemId},
                           {"balance", int64_t{balance}}});
}

// Reads level_ without a check, so callers must make sure it is set. The seconds are game clock
// time: a start at 12.5 read at 40.0 gives 27.5.
engine::EventMembers AnalyticsManager::LevelMembers(int32_t level) const {
    return {{"level", int64_t{level}},
            {"seconds", engine().clock().time() - level_->startTime},
            {"swaps", level_->swaps},
            {"hints", level_->hints}};
}

void AnalyticsManager::BeginSession() {
    // Must be set before the event is sent: GameEvent goes through clients(), which would
    // otherwise find no open session and call back here without end.
    sessionOpen_ = true;
    sessionStart_ = engine().clock().realtimeSinceStartup();
    GameEvent("session_start");
}

void AnalyticsManager::OpenNewSession() {
    // The session is renewed first, so that session_start is already written under the new one.
    if (auto& session = engine().analytics().session) session->Renew();
    BeginSession();
}

void AnalyticsManager::EndSession() {
    // A pause followed by a quit calls this twice; the second call finds the session closed and
    // writes nothing.
    if (!sessionOpen_ || !analyticsState) return;
    // level_ is kept, so a player who comes back to the level can still finish it and have its
    // result counted.
    if (level_) GameEvent("level_quit", LevelMembers(level_->level));
    GameEvent("session_end", {{"seconds", engine().clock().realtimeSinceStartup() - sessionStart_}});
    // Closed only after both events are out; cleared earlier, clients() would open a new session
    // just to carry them.
    sessionOpen_ = false;
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    if (paused)
        EndSession();
    else if (!sessionOpen_ && analyticsState)
        OpenNewSession();
}

// --- the switch ------------------------------------------------------------------------------------

void AnalyticsManager::ToggleAnalytics() {
    // The state changes first, because the sound and the session steps below go by the new value.
    SetAnalytics(!analyticsState);
    if (SFXManager::Instance) SFXManager::Instance->PlaySwitch(analyticsState);
    // Off ends the session without a word (nothing may be written); on begins a new one.
    if (!analyticsState)
        sessionOpen_ = false;
    else
        OpenNewSession();
}

void AnalyticsManager::SetAnalytics(bool value) {
    analyticsState = value;
    engine().prefs().SetInt(PlayerPrefKeys::AnalyticsConsent, value ? 1 : 0);
    if (analyticsBtnIMG) analyticsBtnIMG->SetSprite(value ? analyticsOnSprite : analyticsOffSprite);
}

}  // namespace game
