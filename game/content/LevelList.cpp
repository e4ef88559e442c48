#include "game/content/LevelList.h"

#include <cmath>

#include "game/content/ContentFields.h"
#include "game/content/ContentReader.h"

namespace game {
namespace {

constexpr std::size_t kMinWords = 1, kMaxWords = 8;

}  // namespace

LevelList ParseLevelList(std::string_view text, const std::string& file, const BoardContent& board) {
    auto root = ContentReader::Parse(text, file);
    LevelList list;
    auto area = root.Field("playArea");
    list.playArea.min = ReadPoint(area.Field("min"));
    list.playArea.max = ReadPoint(area.Field("max"));
    if (list.playArea.max.x <= list.playArea.min.x || list.playArea.max.y <= list.playArea.min.y)
        area.Field("max").Fail("must lie above and to the right of playArea.min");

    auto grid = root.Field("grid");
    const int32_t columns = grid.Field("columns").Int(1, 20);
    const int32_t rows = grid.Field("rows").Int(1, 30);
    const float dx = board.collection.rowSpacing, dy = board.collection.columnSpacing;
    // Cell (c, r) centre, with the grid centred on the world origin and row 0 at the top.
    auto cell = [&](int32_t c, int32_t r) {
        return engine::Vector2{(static_cast<float>(c) - static_cast<float>(columns - 1) / 2) * dx,
                               (static_cast<float>(rows - 1) / 2 - static_cast<float>(r)) * dy};
    };
    const engine::Vector2 half = board.card.size * 0.5f;  // the face as drawn at its resting scale

    auto levels = root.Field("levels");
    if (levels.Size() == 0) levels.Fail("lists no level");
    for (std::size_t l = 0; l < levels.Size(); ++l) {
        auto level = levels.At(l);
        auto words = level.Field("words");
        if (words.Size() < kMinWords || words.Size() > kMaxWords)
            words.Fail("must hold " + std::to_string(kMinWords) + " to " + std::to_string(kMaxWords) + " words");
        if (level.Has("bubbles")) {
            auto bubbles = level.Field("bubbles");
            if (bubbles.Int() != static_cast<int32_t>(words.Size()))
                bubbles.Fail("is " + std::to_string(bubbles.Int()) + " but the level has " + std::to_string(words.Size()) +
                             " words: one bubble fills per solved word");
        }
        WordLevel wordLevel;
        if (level.Has("theme")) {
            auto theme = level.Field("theme");
            wordLevel.theme = theme.String();
            if (wordLevel.theme.size() > 60) theme.Fail("is longer than 60 bytes: it must fit one line over the board");
        }
        std::vector<std::pair<engine::Vector2, std::size_t>> taken;  // slot centre, word index
        for (std::size_t w = 0; w < words.Size(); ++w) {
            auto entry = words.At(w);
            WordSlot slot;
            slot.word = ReadWord(entry.Field("word"));
            if (entry.Has("clue")) {
                auto clue = entry.Field("clue");
                slot.clue = clue.String();
                if (slot.clue.empty() || slot.clue.size() > 32) clue.Fail("must be one emoji (1 to 32 bytes of UTF-8)");
            }
            auto layout = entry.Field("layout");
            const std::string kind = layout.String();
            if (kind != "row" && kind != "column") layout.Fail("must be \"row\" or \"column\"");
            slot.vertical = kind == "column";
            auto at = entry.Field("at");
            if (at.Size() != 2) at.Fail("expected a grid cell [column, row]");
            const int32_t c = at.At(0).Int(0, columns - 1), r = at.At(1).Int(0, rows - 1);
            const float span = static_cast<float>(slot.word.size() - 1) / 2;
            const engine::Vector2 first = cell(c, r);
            slot.position = slot.vertical ? engine::Vector2{first.x, first.y - span * dy} : engine::Vector2{first.x + span * dx, first.y};
            for (const engine::Vector2& centre : CardSlots(slot, board)) {
                if (centre.x - half.x < list.playArea.min.x - 1e-4f || centre.x + half.x > list.playArea.max.x + 1e-4f ||
                    centre.y - half.y < list.playArea.min.y - 1e-4f || centre.y + half.y > list.playArea.max.y + 1e-4f)
                    at.Fail("puts a card of \"" + slot.word + "\" outside the play area");
                for (const auto& [other, index] : taken) {
                    if (std::fabs(other.x - centre.x) < dx * 0.5f && std::fabs(other.y - centre.y) < dy * 0.5f)
                        at.Fail("puts a card of \"" + slot.word + "\" on a card slot of \"" + wordLevel.words[index].word + "\"");
                }
            }
            for (const engine::Vector2& centre : CardSlots(slot, board)) taken.emplace_back(centre, w);
            wordLevel.words.push_back(std::move(slot));
        }
        list.levels.push_back(std::move(wordLevel));
    }
    return list;
}

}  // namespace game
