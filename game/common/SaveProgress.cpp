#include "game/common/SaveProgress.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

bool SaveProgress(engine::PlayerPrefs& prefs, SaveMoment /*moment*/) {
    // Every moment flushes the same way today; the moment names why at the call, and is the place
    // a moment that needs more (or less) than a flush would say so.
    return prefs.Save();
}

}  // namespace game
