// Stands in for a level's progress keeper until the real board exists: records the scene as the
// last played level and, on its button, leads to the current room.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PlaceholderLevel : public engine::Component {
public:
    void Finish();

protected:
    void Start() override;
};

}  // namespace game
