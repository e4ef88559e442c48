// The one place that talks to the three analytics clients: level starts and wins, room visits and
// completions, and hint uses become events with fixed names, mirrored in the log.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace game {

class AnalyticsManager : public engine::Component {
public:
    static inline engine::Ref<AnalyticsManager> Instance;

    // Also writes the level events and the game start to the log.
    bool debugEnabled = false;

    void OnLevelStart(int32_t _level);
    void OnLevelEnd(bool won);
    void EnterRoomEvent(int32_t roomID);
    void ExitRoomEvent(int32_t roomID, int32_t purchasesDone);
    void RoomCompletedEvent(int32_t roomID);
    void OnUseHint(int32_t levelID);

protected:
    void Awake() override { Instance = this; }
    void Start() override;
    void OnDisable() override;

private:
    void DesignEvent(const std::string& name);

    // From Start to OnDisable.
    engine::Connection levelStart_;
    engine::Connection levelEnd_;
};

}  // namespace game
