// A marker designers leave on particle effects; it does nothing of its own (the effects end
// with their scene). No game code uses it: it stays for the toolkit's designers, who place it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PEDestoryTimed : public engine::Component {};

}  // namespace game
