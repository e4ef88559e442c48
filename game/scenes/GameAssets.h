// The recordings, output groups, sprites and named sound effects built once from the content,
// shared by every scene builder.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "game/audio_settings/SFXManager.h"
#include "game/content/GameContent.h"
#include "game/content/Strings.h"

namespace engine {
class PlayerPrefs;
}

namespace game {

class GameAssets {
public:
    explicit GameAssets(GameContent content);

    const GameContent& content() const { return content_; }
    // The texts and the word levels of the language the store holds now; scenes read them as they
    // are built, so a new choice shows from the next scene on.
    Texts TextsFor(const engine::PlayerPrefs& prefs) const;
    const LevelList& LevelsFor(const engine::PlayerPrefs& prefs) const;
    // A language's own pack, arrived after the start (the web page fetches only the chosen one).
    void AddLevels(const std::string& language, LevelList levels) { content_.languageLevels[language] = std::move(levels); }
    engine::AudioClipRef Clip(const std::string& name) const;
    engine::AudioMixerGroupRef Group(const std::string& name) const;
    // A named effect of the content as the player's clip record; an unknown name plays nothing.
    SFXClip Sound(const std::string& name) const;
    // Sprites are procedural: the art table describes each by name.
    engine::SpriteRef Sprite(const std::string& name);
    // A colour emoji on its own, as tall as the drawn box (room parts), made once per glyph.
    engine::SpriteRef GlyphSprite(const std::string& glyph);

    // Front-ends that make sound fill in the samples of every recording (the synth).
    std::map<std::string, std::shared_ptr<engine::AudioClip>>& clips() { return clips_; }

private:
    GameContent content_;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips_;
    std::map<std::string, engine::AudioMixerGroupRef> groups_;
    std::map<std::string, engine::SpriteRef> sprites_;
    std::map<std::string, engine::SpriteRef> glyphSprites_;
};

}  // namespace game
