// The settings screen's language row. Each tap stores the next language of the cycle; the row shows
// the language by its own name, and the always-present interface (the settings screen, the hint's
// note) is written again in it at once. Scenes take the language as they are built, so the level
// in play keeps its words and the next one comes in the new language.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/TextLabel.h"
#include "game/audio_settings/SwitchCaption.h"
#include "game/content/Strings.h"

namespace game {

class LanguageSwitch : public engine::Component {
public:
    const StringTables* tables = nullptr;  // the content's, which outlives every scene
    engine::Ref<engine::TextLabel> nameLabel;
    float nameSize = 34, nameWidth = 170;  // the longest name is set smaller to keep beside its button
    // The labels written in the player's language, each with its text's key.
    struct Line {
        engine::Ref<engine::TextLabel> label;
        std::string key;
        float fontSize = 48;  // set smaller where the text would be wider than `width`
        float width = 1e6f;
    };
    std::vector<Line> lines;
    std::vector<engine::Ref<SwitchCaption>> captions;  // their "On" and "Off"

    void Cycle();

protected:
    void Start() override { Show(); }

private:
    void Show();
};

}  // namespace game
