/*
 * Turns the content's names into shared engine objects. Clips and mixer groups are all made in the
 * constructor, while sprites are made on first request and kept, so repeated requests for a name
 * share one object. Texts and levels are looked up by the language stored at the time of the call.
 */
#include "game/scenes/GameAssets.h"

#include "game/content/LanguageChoice.h"
#include "game/scenes/ArtLibrary.h"

namespace game {

GameAssets::GameAssets(GameContent content) : content_(std::move(content)) {
    // A clip starts with just its name and length; its samples are filled in later through
    // clips().
    for (const auto& [name, length] : content_.audio.clipLengths) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name;
        clip->length = length;
        clips_[name] = std::move(clip);
    }
    for (const auto& name : content_.audio.mixerGroups)
        groups_[name] = std::make_shared<engine::AudioMixerGroup>(engine::AudioMixerGroup{name, 1});
}

Texts GameAssets::TextsFor(const engine::PlayerPrefs& prefs) const { return Texts(content_.strings, ChosenLanguage(prefs)); }

const LevelList& GameAssets::LevelsFor(const engine::PlayerPrefs& prefs) const { return content_.LevelsOf(ChosenLanguage(prefs)); }

// Looks up with find, so an unknown name gives null and adds no entry to the map.
engine::AudioClipRef GameAssets::Clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

engine::AudioMixerGroupRef GameAssets::Group(const std::string& name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : it->second;
}

SFXClip GameAssets::Sound(const std::string& name) const {
    SFXClip sfx;
    auto it = content_.audio.sounds.find(name);
    if (it == content_.audio.sounds.end()) return sfx;
    for (const auto& clip : it->second.clips) sfx.clips.push_back(Clip(clip));
    sfx.volume = it->second.volume;
    sfx.pitch = it->second.pitch;
    // A sound that names no group keeps the default audioMixer of SFXClip.
    if (!it->second.group.empty()) sfx.audioMixer = Group(it->second.group);
    return sfx;
}

engine::SpriteRef GameAssets::Sprite(const std::string& name) {
    // The reference points into the map: a first request inserts an empty entry, and the next line
    // fills it in place.
    auto& sprite = sprites_[name];
    if (!sprite) sprite = std::make_shared<engine::Sprite>(ArtLibrary::Describe(name));
    return sprite;
}

engine::SpriteRef GameAssets::GlyphSprite(const std::string& glyph) {
    // Cached like Sprite, but in a map of its own, so a glyph can never collide with an art name.
    auto& sprite = glyphSprites_[glyph];
    if (!sprite) {
        auto made = std::make_shared<engine::Sprite>();
        made->name = "glyph " + glyph;
        made->shape = engine::Sprite::Shape::Glyph;
        made->glyph = glyph;
        made->glyphScale = 1;
        sprite = std::move(made);
    }
    return sprite;
}

}  // namespace game
