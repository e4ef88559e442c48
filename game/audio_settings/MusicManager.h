// Plays, pauses and resumes the background music and stores the music switch.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class MusicManager : public engine::Component {
public:
    // The music button shows muteIMG while music is on (tap to mute) and unmuteIMG while it is off.
    engine::SpriteRef muteIMG;
    engine::SpriteRef unmuteIMG;
    engine::Ref<engine::Image> musicIMG;
    engine::Ref<engine::AudioSource> musicAudioSource;
    // Where the music sits under the effects; given to its source at the start.
    float musicVolume = 1;
    bool isOn = true;

    void ToggleMusic();

protected:
    void Start() override;

private:
    void ShowPicture(const engine::SpriteRef& sprite);
};

}  // namespace game
