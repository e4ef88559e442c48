/*
 * Keeps the player's language as an index into Languages(). SettleLanguage fills the entry if it
 * is absent, then reads it back through ChosenLanguage.
 */
#include "game/content/LanguageChoice.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/common/PlayerPrefKeys.h"
#include "game/content/Languages.h"

namespace game {

std::string_view ChosenLanguage(const engine::PlayerPrefs& prefs) {
    const auto all = Languages();
    const int32_t stored = prefs.GetInt(PlayerPrefKeys::Language, 0);
    return stored >= 0 && static_cast<std::size_t>(stored) < all.size() ? all[static_cast<std::size_t>(stored)].code : kEnglish;
}

void StoreLanguage(engine::PlayerPrefs& prefs, std::string_view code) {
    const auto all = Languages();
    // A code that matches no language writes nothing, leaving the stored choice as it was.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].code == code) prefs.SetInt(PlayerPrefKeys::Language, static_cast<int32_t>(i));
}

std::string_view SettleLanguage(engine::PlayerPrefs& prefs, const std::vector<std::string>& deviceLanguages) {
    // HasKey is asked because a stored 0 is a valid choice.
    if (!prefs.HasKey(PlayerPrefKeys::Language)) StoreLanguage(prefs, DeviceLanguage(deviceLanguages));
    return ChosenLanguage(prefs);
}

}  // namespace game
