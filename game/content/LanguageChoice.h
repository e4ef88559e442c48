// The player's language in the store (PlayerPrefKeys::Language). The store keeps whole numbers, so
// a language is kept as its place in Languages(), which only ever grows at its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PlayerPrefs;
}

namespace game {

// The stored language; English when none is stored or the number names none.
std::string_view ChosenLanguage(const engine::PlayerPrefs& prefs);
void StoreLanguage(engine::PlayerPrefs& prefs, std::string_view code);
// On a first start (no language stored) stores the device's (DeviceLanguage); a stored choice is
// kept. Returns the language now chosen.
std::string_view SettleLanguage(engine::PlayerPrefs& prefs, const std::vector<std::string>& deviceLanguages);

}  // namespace game
