// The one place that talks to the three analytics clients: level starts and wins, room visits and
// completions, and hint uses become events with fixed names, mirrored in the log. Beside them, on
// the progression client, the game's own events: the session's start and end, every coin earned
// or spent, a won level's time, swaps and hints, and a word level left unfinished at session end.
// The player's analytics switch lives here too: while it is off no client hears anything (the
// log lines stay).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/analytics/AnalyticsClients.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/common/CoinItem.h"

namespace game {

enum class CoinFlow { Source, Sink };

class AnalyticsManager : public engine::Component {
public:
    LETTERLOFT_COMPONENT_TYPE(AnalyticsManager, engine::Component)
    static inline engine::Ref<AnalyticsManager> Instance;

    // Also writes the level events and the game start to the log.
    bool debugEnabled = false;

    // The settings screen's analytics switch: its button and the pictures it shows while the
    // switch is on and off.
    engine::Ref<engine::Image> analyticsBtnIMG;
    engine::SpriteRef analyticsOnSprite;
    engine::SpriteRef analyticsOffSprite;
    bool analyticsState = true;

    void OnLevelStart(int32_t _level);
    void OnLevelEnd(bool won);
    void EnterRoomEvent(int32_t roomID);
    void ExitRoomEvent(int32_t roomID, int32_t purchasesDone);
    void RoomCompletedEvent(int32_t roomID);
    void OnUseHint(int32_t levelID);

    // A swap on the word board, counted for the level's result.
    void OnSwap();
    // Coins as the wallet books them: `amount` is what the balance moved by, `balance` what it
    // holds after.
    void ResourceEvent(CoinFlow flow, const std::string& currencyId, int32_t amount, const CoinItem& item, int32_t balance);

    void ToggleAnalytics();

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // Paused, a phone may end the game without another word: the session ends here, and a game
    // that comes back begins a new one.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { EndSession(); }

private:
    // A word level from its start to its win: where the level's result is counted.
    struct LevelUnderWay {
        int32_t level = 0;
        double startTime = 0;
        int64_t swaps = 0;
        int64_t hints = 0;
    };

    void DesignEvent(const std::string& name);
    // The clients while the player lets analytics run, else none.
    engine::AnalyticsClients* clients();
    void GameEvent(const std::string& event, const engine::EventMembers& members = {});
    void BeginSession();
    // A new id, numbering from 1, and its first line.
    void OpenNewSession();
    void EndSession();
    void SetAnalytics(bool value);
    engine::EventMembers LevelMembers(int32_t level) const;

    std::optional<LevelUnderWay> level_;
    double sessionStart_ = 0;  // real time
    bool sessionOpen_ = false;
    // From Start to OnDisable.
    engine::Connection levelStart_;
    engine::Connection levelEnd_;
};

}  // namespace game
