#include "game/scenes/GlobalManagerTemplate.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/AnimatedPanelGroup.h"
#include "engine/ui/UIRect.h"
#include "engine/render/CanvasGroup.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/audio_settings/LanguageSwitch.h"
#include "game/audio_settings/MusicManager.h"
#include "game/audio_settings/SFXManager.h"
#include "game/audio_settings/SwitchCaption.h"
#include "game/hints/HintButton.h"
#include "game/hints/HintRefusal.h"
#include "game/level/GameTimeManager.h"
#include "game/level/GlobalManager.h"
#include "game/level/LevelManager.h"
#include "game/scenes/Palette.h"
#include "game/scenes/CurrencyBuilder.h"
#include "game/scenes/UiFactory.h"

namespace game {
namespace {

constexpr float kW = 1080, kH = 1920;

void BuildSettingsUi(engine::GameObject& root, GameAssets& assets, GameSettingsManager& settings, SFXManager& sfx,
                     MusicManager& music, LanguageSwitch& language) {
    // Written in the player's language by the language row, at once when it changes.
    auto say = [&language](engine::TextLabel& label, const char* key, float width) {
        language.lines.push_back({&label, key, label.fontSize, width});
    };
    const auto& timing = assets.content().settingsScreen;
    auto& canvasObject = root.scene().CreateObject("SettingsCanvas", &root.transform());
    ui::MakeCanvas(canvasObject, 200);
    auto& t = canvasObject.transform();

    // The header bar with the settings button at its right end.
    auto& header = ui::MakePanel(t, "Header", {kW / 2, kH - 90}, {kW, 180}, true, timing.showSeconds, timing.hideSeconds);
    auto& settingsButtonPanel =
        ui::MakePanel(header.transform(), "SettingsButton", {kW - 100, kH - 90}, {130, 130}, true, timing.showSeconds, timing.hideSeconds);
    // The bar spans the screen; its button keeps to the screen's top right corner.
    settingsButtonPanel.GetComponent<engine::UIRect>()->anchor = engine::Vector2{1, 1};

    auto& screen = ui::MakePanel(t, "SettingsScreen", {kW / 2, kH / 2}, {kW, kH}, false, timing.showSeconds, timing.hideSeconds);
    ui::MakeImage(screen.transform(), "Shade", {kW / 2, kH / 2}, {kW, kH}, palette::kShade);
    // Tall enough for five rows under the title and the Close button.
    auto& card = ui::MakeImage(screen.transform(), "Card", {kW / 2, kH / 2 - 25}, {820, 1230}, palette::kPanel, assets.Sprite("rounded_card"));
    auto& ct = card.transform();
    say(ui::MakeText(ct, "Title", {kW / 2, kH / 2 + 500}, "", 72, palette::kInk), "settings.title", 740);

    // A switch's button is white under its badge: the badge's sprite carries the on or off colour,
    // its glyph is crossed out while off, and the word beside it says which. The whole row, its
    // name and its word as well as the button, is one tap target: an unseen button behind them
    // that does what the round one does, its sound included. `label` is the key of the row's name.
    auto row = [&](const char* name, const char* label, float y, const char* onSprite, std::function<void()> onClick) -> engine::Image& {
        ui::MakeButton(ct, std::string(name) + "Row", {kW / 2 + 10, y}, {760, 170}, engine::Color{1, 1, 1, 0}, nullptr, onClick);
        say(ui::MakeText(ct, std::string(name) + "Label", {kW / 2 - 170, y}, "", 54, palette::kInk), label, 400);
        auto& button = ui::MakeButton(ct, std::string(name) + "Button", {kW / 2 + 150, y}, {150, 150}, engine::Color::white(),
                                      assets.Sprite(onSprite), std::move(onClick));
        auto& image = *button.GetComponent<engine::Image>();
        auto& caption = button.gameObject().AddComponent<SwitchCaption>();
        caption.button = &image;
        caption.onPicture = assets.Sprite(onSprite);
        caption.caption = &ui::MakeText(ct, std::string(name) + "State", {kW / 2 + 310, y}, "", 48, palette::kInk);
        language.captions.emplace_back(&caption);
        return image;
    };
    engine::Ref<MusicManager> musicRef(music);
    engine::Ref<SFXManager> sfxRef(sfx);
    engine::Ref<GameSettingsManager> settingsRef(settings);
    music.musicIMG = &row("Music", "settings.music", kH / 2 + 330, "icon_music_on", [musicRef] { if (musicRef) musicRef->ToggleMusic(); });
    sfx.sfxBtnIMG = &row("Sound", "settings.sound", kH / 2 + 155, "icon_sound_on", [sfxRef] { if (sfxRef) sfxRef->ToggleSFX(); });
    settings.vibrationBtnIMG = &row("Vibration", "settings.vibration", kH / 2 - 20, "icon_vibration_on", [settingsRef] {
        if (settingsRef) settingsRef->ToggleVibration();
    });
    if (auto* analytics = root.GetComponent<AnalyticsManager>()) {
        engine::Ref<AnalyticsManager> analyticsRef(*analytics);
        analytics->analyticsBtnIMG = &row("Analytics", "settings.analytics", kH / 2 - 195, "icon_analytics_on", [analyticsRef] {
            if (analyticsRef) analyticsRef->ToggleAnalytics();
        });
        analytics->analyticsOnSprite = assets.Sprite("icon_analytics_on");
        analytics->analyticsOffSprite = assets.Sprite("icon_analytics_off");
    }

    // The language row is a row like the switches, but its word is the language's own name, in a
    // smaller size that fits the longest of them; it has no off.
    engine::Ref<LanguageSwitch> languageRef(language);
    auto& languageButton = row("Language", "settings.language", kH / 2 - 370, "icon_language", [languageRef, sfxRef] {
        if (!languageRef) return;
        languageRef->Cycle();
        if (sfxRef) sfxRef->PlayClick();
    });
    auto* languageCaption = languageButton.GetComponent<SwitchCaption>();
    language.captions.pop_back();
    language.nameLabel = languageCaption->caption;
    languageCaption->caption = nullptr;

    engine::Ref<engine::AnimatedPanel> screenRef(screen);
    ui::MakeButton(ct, "CloseButton", {kW / 2, kH / 2 - 545}, {360, 120}, palette::kAccent, assets.Sprite("rounded_button"),
                   [screenRef] { if (screenRef) screenRef->Hide(); });
    say(ui::MakeText(ct, "CloseLabel", {kW / 2, kH / 2 - 545}, "", 54, palette::kPanel), "settings.close", 320);
    ui::MakeButton(settingsButtonPanel.transform(), "Gear", {kW - 100, kH - 90}, {130, 130}, palette::kAccent,
                   assets.Sprite("icon_gear"), [screenRef] { if (screenRef) screenRef->Show(); });

    settings.headerUIE = &header;
    settings.settingsBtnUIE = &settingsButtonPanel;
    settings.settingsScreen = &screen;
    settings.vibrationOnSprite = assets.Sprite("icon_vibration_off");   // shown while vibration is off
    settings.vibrationOffSprite = assets.Sprite("icon_vibration_on");   // shown while vibration is on
    sfx.muteSprite = assets.Sprite("icon_sound_off");
    sfx.unmuteSprite = assets.Sprite("icon_sound_on");
    music.muteIMG = assets.Sprite("icon_music_on");     // shown while music plays
    music.unmuteIMG = assets.Sprite("icon_music_off");  // shown while music is off
}

// The hint button sits bottom right and shows itself only in word levels. Its price hangs on its
// foot; beside it, a note that a refused request shows for a moment.
void BuildHintButton(engine::GameObject& root, GameAssets& assets, LanguageSwitch& language) {
    constexpr engine::Vector2 kAt{kW - 120, 150};
    auto& hintCanvas = root.scene().CreateObject("HintCanvas", &root.transform());
    ui::MakeCanvas(hintCanvas, 120);
    auto& hintButton = ui::MakeButton(hintCanvas.transform(), "HintButton", kAt, {150, 150}, palette::kTeal,
                                      assets.Sprite("icon_hint"), [] {});
    auto& hintObject = hintButton.gameObject();
    hintObject.AddComponent<HintButton>().hintButton = &hintButton;

    const engine::Vector2 tagAt{kAt.x, kAt.y - 78};
    auto& tag = ui::MakeImage(hintObject.transform(), "HintPrice", tagAt, {118, 58}, palette::kPanel, assets.Sprite("rounded_bar"));
    tag.raycastTarget = false;
    ui::MakeImage(tag.transform(), "Coin", {tagAt.x - 28, tagAt.y}, {72, 72}, engine::Color::white(), assets.Sprite("icon_coin"))
        .raycastTarget = false;
    ui::MakeText(tag.transform(), "Amount", {tagAt.x + 22, tagAt.y}, std::to_string(assets.content().economy.hintPrice), 42,
                 palette::kInk);

    // The note keeps to the screen's bottom right corner with the button, but does not shake with it.
    constexpr engine::Vector2 kNoteAt{kAt.x - 355, kAt.y + 10};
    auto& note = ui::MakeImage(hintCanvas.transform(), "HintRefusedNote", kNoteAt, {520, 150}, palette::kPanel,
                               assets.Sprite("rounded_panel"));
    note.raycastTarget = false;
    note.GetComponent<engine::UIRect>()->anchor = engine::Vector2{1, 0};
    language.lines.push_back({&ui::MakeText(note.transform(), "Why", {kNoteAt.x, kNoteAt.y + 28}, "", 44, palette::kInk), "hint.refused", 44, 520});
    language.lines.push_back({&ui::MakeText(note.transform(), "How", {kNoteAt.x, kNoteAt.y - 32}, "", 34, palette::kInk), "hint.earnMore", 34, 520});
    auto& refusal = hintObject.AddComponent<HintRefusal>();
    refusal.shaken = &hintObject;
    refusal.line = &note.gameObject();
    refusal.lineFade = &note.gameObject().AddComponent<engine::CanvasGroup>();
    note.gameObject().SetActive(false);
    refusal.refusedSFX = assets.Sound("switchOff");
}

void BuildLoadingScreen(engine::GameObject& root, GameAssets& assets, LevelManager& levels) {
    const auto& timing = assets.content().loadingScreen;
    auto& canvasObject = root.scene().CreateObject("LoadingCanvas", &root.transform());
    ui::MakeCanvas(canvasObject, 300);
    auto& panel = ui::MakePanel(canvasObject.transform(), "LoadingScreen", {kW / 2, kH / 2}, {kW, kH}, false, timing.showSeconds,
                                timing.hideSeconds);
    auto& pt = panel.transform();
    ui::MakeImage(pt, "Backdrop", {kW / 2, kH / 2}, {kW, kH}, palette::kBackdrop);
    ui::MakeText(pt, "Title", {kW / 2, kH / 2 + 200}, "Letterloft", 120, palette::kInk);
    ui::MakeImage(pt, "BarBack", {kW / 2, kH / 2 - 200}, {700, 56}, palette::kBarBack, assets.Sprite("rounded_bar"));
    auto& fill = ui::MakeImage(pt, "BarFill", {kW / 2, kH / 2 - 200}, {700, 56}, palette::kAccent, assets.Sprite("rounded_bar"));
    fill.SetFillAmount(0);
    auto& group = canvasObject.AddComponent<engine::AnimatedPanelGroup>();
    group.panels.emplace_back(&panel);
    levels.loadingScreenUIEG = &group;
    levels.loadingBarFillIMG = &fill;
}

}  // namespace

void BuildGlobalManager(engine::GameObject& root, GameAssets& assets) {
    const auto& scenes = assets.content().scenes;
    root.AddComponent<GlobalManager>();

    auto& levels = root.AddComponent<LevelManager>();
    levels.firstLevelIndex = scenes.firstLevelIndex;
    levels.lastLevelIndex = scenes.lastLevelIndex;
    levels.firstRoomIndex = scenes.firstRoomIndex;
    levels.lastRoomIndex = scenes.lastRoomIndex;
    levels.tutorialLevelAvailable = scenes.tutorialLevelAvailable;
    levels.tutorialLevelIndex = scenes.tutorialLevelIndex;

    root.AddComponent<GameTimeManager>();
    root.AddComponent<AnalyticsManager>().debugEnabled = assets.content().analyticsDebug;

    auto& sfxObject = root.scene().CreateObject("SFXManager", &root.transform());
    auto& sfx = sfxObject.AddComponent<SFXManager>();
    for (int i = 0; i < assets.content().audio.sfxSources; ++i) {
        auto& source = root.scene().CreateObject("SFXSource" + std::to_string(i), &sfxObject.transform()).AddComponent<engine::AudioSource>();
        sfx.Sources.emplace_back(&source);
    }
    sfx.uiSounds = {assets.Sound("buttonClick"), assets.Sound("switchOn"), assets.Sound("switchOff")};

    auto& musicObject = root.scene().CreateObject("Music", &root.transform());
    auto& music = musicObject.AddComponent<MusicManager>();
    auto& musicSource = musicObject.AddComponent<engine::AudioSource>();
    musicSource.clip = assets.Clip(assets.content().audio.musicClip);
    musicSource.loop = true;
    musicSource.outputAudioMixerGroup = assets.Group("Music");
    music.musicVolume = assets.content().audio.musicVolume;
    music.musicAudioSource = &musicSource;

    // The balance keeps to the screen's top left corner, as the gear to its top right.
    for (auto& bar : BuildCurrency(root.transform(), assets, assets.content().currency).bars)
        if (bar) bar->GetComponent<engine::UIRect>()->anchor = engine::Vector2{0, 1};

    auto& settings = root.AddComponent<GameSettingsManager>();
    auto& language = root.AddComponent<LanguageSwitch>();
    language.tables = &assets.content().strings;
    BuildSettingsUi(root, assets, settings, sfx, music, language);

    BuildHintButton(root, assets, language);
    BuildLoadingScreen(root, assets, levels);
}

}  // namespace game
