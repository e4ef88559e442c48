#include "app/StartAt.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <system_error>

#include "engine/prefs/FilePrefsBackend.h"
#include "game/common/CurrencyId.h"
#include "game/common/PlayerPrefKeys.h"
#include "game/rooms/RoomTutorialManager.h"

namespace app {
namespace {

using game::PlayerPrefKeys;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The number the level's screen shows for the first word level: the tutorial, when there is one,
// is level 1 (the progress counts on from it as from any other level).
int32_t FirstWordLevelNumber(const game::SceneLayout& scenes) { return scenes.tutorialLevelAvailable ? 2 : 1; }

const game::Currency* GameCurrency(const game::GameContent& content) {
    for (const game::Currency& currency : content.currency.currencies)
        if (currency.id == game::kGameCurrency) return &currency;
    return nullptr;  // the content check refuses such content
}

int64_t PriceOf(const game::RoomContent& room) {
    int64_t total = 0;
    for (const game::RoomPartContent& part : room.parts) total += part.price;
    return total;
}

engine::PrefsValues LevelSave(const game::GameContent& content, int32_t number) {
    const game::SceneLayout& scenes = content.scenes;
    if (number < FirstWordLevelNumber(scenes)) return {};  // a fresh player: the tutorial is due
    engine::PrefsValues save{{PlayerPrefKeys::CurrentLevel, number},
                             {PlayerPrefKeys::LevelIndex, scenes.firstLevelIndex + (number - FirstWordLevelNumber(scenes))}};
    if (scenes.tutorialLevelAvailable) save[PlayerPrefKeys::FinishedTutorialLevel] = 1;
    return save;
}

// A player enters room `k` from the win of a level, having bought every part of the rooms before
// it: the level after the one whose pay, added to everything won before, first covers those parts.
// A pack too short for that gives its last level (a player would have gone round it again).
engine::PrefsValues RoomSave(const game::GameContent& content, std::size_t k) {
    const game::SceneLayout& scenes = content.scenes;
    const game::Economy& economy = content.economy;
    const game::Currency* currency = GameCurrency(content);
    int64_t cost = 0;
    for (std::size_t r = 0; r < k; ++r) cost += PriceOf(content.rooms.rooms[r]);
    int64_t coins = currency ? currency->startAmount : 0;
    int32_t wonScene = scenes.firstLevelIndex, wonNumber = FirstWordLevelNumber(scenes);
    bool won = false;
    const auto win = [&](int32_t scene, int32_t number, int64_t pay) {
        coins += pay;
        if (currency && currency->isCapped) coins = std::min<int64_t>(coins, currency->maxCap);
        wonScene = scene;
        wonNumber = number;
        won = true;
    };
    if (scenes.tutorialLevelAvailable) win(scenes.tutorialLevelIndex, 1, economy.tutorialCoins);
    const auto& levels = content.levels.levels;
    std::size_t j = 0;
    const auto winWordLevel = [&] {
        const auto offset = static_cast<int32_t>(j);
        win(scenes.firstLevelIndex + offset, FirstWordLevelNumber(scenes) + offset,
            static_cast<int64_t>(levels[j].words.size()) * economy.coinsPerWord);
        ++j;
    };
    // The rooms before are bought on the visits after these wins...
    while (j < levels.size() && coins < cost) winWordLevel();
    // ... and the next win leads here (the tutorial's leads to the first room).
    if ((k > 0 || !won) && j < levels.size()) winWordLevel();
    const int64_t cash = std::max(coins - cost, PriceOf(content.rooms.rooms[k]));
    engine::PrefsValues save{{PlayerPrefKeys::CurrentRoom, scenes.firstRoomIndex + static_cast<int32_t>(k)},
                             {PlayerPrefKeys::GameRound, static_cast<int32_t>(k)},
                             {PlayerPrefKeys::WonLevelIndex, wonScene},
                             {PlayerPrefKeys::CurrentLevel, wonNumber},
                             {game::kGameCurrency, static_cast<int32_t>(std::min<int64_t>(cash, INT32_MAX))}};
    if (j > 0) save[PlayerPrefKeys::LevelIndex] = wonScene;  // a word level's win, not the tutorial's
    if (scenes.tutorialLevelAvailable) save[PlayerPrefKeys::FinishedTutorialLevel] = 1;
    // The first room's pointer was followed there.
    if (k > 0) save[game::RoomTutorialManager::kDoneKey] = 1;
    return save;
}

}  // namespace

std::optional<StartAt> StartAt::Parse(const std::vector<std::string>& words, std::string& error) {
    error = "expected \"level N\" or \"room NAME\", such as: level 40, room Kitchen";
    if (words.size() != 2) return std::nullopt;
    StartAt at;
    const std::string kind = Lower(words[0]);
    if (kind == "room") {
        at.kind = Kind::Room;
        at.room = words[1];
    } else if (kind == "level") {
        const std::string& number = words[1];
        const auto [end, fault] = std::from_chars(number.data(), number.data() + number.size(), at.level);
        if (fault != std::errc() || end != number.data() + number.size()) {
            error = "the level is a number, such as: level 40";
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    error.clear();
    return at;
}

std::optional<engine::PrefsValues> StartAtSave(const game::GameContent& content, const StartAt& at, std::string& error) {
    if (at.kind == StartAt::Kind::Level) {
        const int32_t first = 1;
        const int32_t last = FirstWordLevelNumber(content.scenes) + static_cast<int32_t>(content.levels.levels.size()) - 1;
        if (at.level >= first && at.level <= last) return LevelSave(content, at.level);
        error = "there is no level " + std::to_string(at.level) + "; the levels are " + std::to_string(first) + " to " +
                std::to_string(last) + (content.scenes.tutorialLevelAvailable ? " (level 1 is the tutorial)" : "");
        return std::nullopt;
    }
    const auto& rooms = content.rooms.rooms;
    const std::string wanted = Lower(at.room);
    for (std::size_t k = 0; k < rooms.size(); ++k)
        if (Lower(rooms[k].title) == wanted || Lower(rooms[k].roomID) == wanted) return RoomSave(content, k);
    error = "there is no room \"" + at.room + "\"; the rooms are:";
    for (std::size_t k = 0; k < rooms.size(); ++k) error += (k == 0 ? " " : ", ") + rooms[k].title;
    return std::nullopt;
}

std::optional<std::filesystem::path> MakeStartAtFolder(const std::filesystem::path& base, const engine::PrefsValues& values,
                                                       std::string& error) {
    const std::filesystem::path folder = base / "start-at";
    std::error_code ec;
    // Fresh each run: what the last visit bought or won there must not carry over.
    std::filesystem::remove_all(folder, ec);
    if (!ec) std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    engine::FilePrefsBackend save(folder / "prefs.dat");
    if (!save.Store(values)) {
        error = "cannot write " + save.File().string() + " (the log says why)";
        return std::nullopt;
    }
    return folder;
}

}  // namespace app
