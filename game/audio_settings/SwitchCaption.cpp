#include "game/audio_settings/SwitchCaption.h"

namespace game {

void SwitchCaption::Show() {
    if (!button || !caption) return;
    const char* word = button->sprite && button->sprite == onPicture ? "On" : "Off";
    if (caption->text != word) caption->SetText(word);
}

}  // namespace game
