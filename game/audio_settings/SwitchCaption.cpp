/*
 * Sets the caption text only when it differs, counting a button without a sprite as off.
 */
#include "game/audio_settings/SwitchCaption.h"

namespace game {

void SwitchCaption::Show() {
    if (!button || !caption) return;
    const std::string& word = button->sprite && button->sprite == onPicture ? onWord : offWord;
    if (caption->text != word) caption->SetText(word);
}

}  // namespace game
