/*
 * Steps the stored language on and rewrites the labels from it. Cycle only stores the choice; Show
 * reads it back from the prefs, so the first display and each later change take the same path.
 */
#include "game/audio_settings/LanguageSwitch.h"

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/LanguageChoice.h"
#include "game/content/Languages.h"

namespace game {

void LanguageSwitch::Cycle() {
    StoreLanguage(engine().prefs(), NextLanguage(ChosenLanguage(engine().prefs())));
    Show();
}

void LanguageSwitch::Show() {
    if (!tables) return;
    const std::string_view code = ChosenLanguage(engine().prefs());
    const Texts texts(*tables, code);
    if (nameLabel) {
        const std::string name(FindLanguage(code)->name);
        nameLabel->SetText(name);
        nameLabel->fontSize = FittedFontSize(name, nameSize, nameWidth);
    }
    for (const Line& line : lines) {
        if (!line.label) continue;
        // The size is worked out from line.fontSize, not from the label's present size, so a text
        // shrunk for one language returns to full size in the next.
        line.label->SetText(texts(line.key));
        line.label->fontSize = FittedFontSize(texts(line.key), line.fontSize, line.width);
    }
    for (const auto& caption : captions) {
        if (!caption) continue;
        caption->onWord = texts("settings.on");
        caption->offWord = texts("settings.off");
    }
}

}  // namespace game
