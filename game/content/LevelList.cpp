/*
 * Turns the level file into words placed in world units, checking each word against the play area
 * and the other words of its level. The play area and the grid are read first, since they give the
 * mapping from cells to positions; then the levels are walked in order, each under its own
 * Recover, so a fault ends that level but not the list. A level read to its end is compared with
 * the earlier ones through BoardKey. Starting from text or from a parsed file leads to the same
 * reading code.
 */
#include "game/content/LevelList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "game/content/ContentFaults.h"
#include "game/content/ContentFields.h"
#include "game/content/ContentReader.h"

namespace game {
namespace {

constexpr std::size_t kMinWords = 1, kMaxWords = 8;

// What the player sees of a level's board, the same whatever order its words are listed in.
std::string BoardKey(const WordLevel& level) {
    // Each slot becomes its word, a direction mark, the raw bytes of its centre and its clue;
    // sorting them gives CAT, DOG and DOG, CAT the same key. The theme is left out, so levels that
    // differ only in theme count as repeats.
    std::vector<std::string> slots;
    for (const WordSlot& s : level.words) {
        std::string slot = s.word + (s.vertical ? "|" : "-");
        slot.append(reinterpret_cast<const char*>(&s.position), sizeof s.position);
        slots.push_back(slot + s.clue);
    }
    std::sort(slots.begin(), slots.end());
    std::string key;
    for (const std::string& slot : slots) key += slot + '\0';
    return key;
}

}  // namespace

LevelList ParseLevelList(std::string_view text, const std::string& file, const BoardContent& board, const LevelChecks& checks) {
    return ReadWholeFile(text, file,
                         [&](const ContentReader& root, ContentFaults& faults) { return ReadLevelList(root, board, checks, faults); });
}

LevelList ReadLevelList(const ContentReader& root, const BoardContent& board, const LevelChecks& checks, ContentFaults& faults) {
    LevelList list;
    int32_t columns = 0, rows = 0;
    // The three sections are each tried before the early return below, so one run can report a
    // fault in all of them. That return hands back a list without levels.
    const bool placed = faults.Recover(root, "playArea", [&](const ContentReader& area) {
        list.playArea.min = ReadPoint(area.Field("min"));
        list.playArea.max = ReadPoint(area.Field("max"));
        if (list.playArea.max.x <= list.playArea.min.x || list.playArea.max.y <= list.playArea.min.y)
            area.Field("max").Fail("must lie above and to the right of playArea.min");
    });
    const bool gridded = faults.Recover(root, "grid", [&](const ContentReader& grid) {
        columns = grid.Field("columns").Int(1, 20);
        rows = grid.Field("rows").Int(1, 30);
    });
    const bool listed = faults.Recover(root, "levels", [](const ContentReader& levels) {
        if (levels.Size() == 0) levels.Fail("lists no level");
    });
    // Every level is placed on the play area and the grid: without them none can be checked.
    if (!placed || !gridded || !listed) return list;
    // Cards of a row lie side by side, so rowSpacing is the horizontal step and columnSpacing the
    // vertical one.
    const float dx = board.collection.rowSpacing, dy = board.collection.columnSpacing;
    // Cell (c, r) centre, with the grid centred on the world origin and row 0 at the top.
    auto cell = [&](int32_t c, int32_t r) {
        // With 5 columns, column 0 lies at -2 * dx and column 4 at 2 * dx; with 4 rows, row 0 lies
        // at 1.5 * dy and row 3 at -1.5 * dy.
        return engine::Vector2{(static_cast<float>(c) - static_cast<float>(columns - 1) / 2) * dx,
                               (static_cast<float>(rows - 1) / 2 - static_cast<float>(r)) * dy};
    };
    const engine::Vector2 half = board.card.size * 0.5f;  // the face as drawn at its resting scale

    auto levels = root.Field("levels");
    std::unordered_map<std::string, std::size_t> boards;  // what the player sees -> the first level that shows it
    auto name = [&](std::size_t l) {
        return "Level " + std::to_string(checks.firstLevelNumber + static_cast<int32_t>(l)) + " (" + levels.At(l).path() + ")";
    };
    for (std::size_t l = 0; l < levels.Size(); ++l) {
        auto level = levels.At(l);
        level.Label(name(l));
        WordLevel wordLevel;
        // A level that fails still counts: the ones after it keep their numbers.
        const bool whole = faults.Recover(level, [&] {
            auto words = level.Field("words");
            if (words.Size() < kMinWords || words.Size() > kMaxWords)
                words.Fail("must hold " + std::to_string(kMinWords) + " to " + std::to_string(kMaxWords) + " words");
            if (level.Has("bubbles")) {
                auto bubbles = level.Field("bubbles");
                // The number is only held against the word count; it is not stored in the level.
                if (bubbles.Int() != static_cast<int32_t>(words.Size()))
                    bubbles.Fail("is " + std::to_string(bubbles.Int()) + " but the level has " + std::to_string(words.Size()) +
                                 " words: one bubble fills per solved word");
            }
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
                    // Without a canDrawClue function the font check is skipped, but the length
                    // check above still holds.
                    if (checks.canDrawClue && !checks.canDrawClue(slot.clue))
                        clue.Fail(ContentReader::Quote(slot.clue) + " is not in the emoji font: the badge would show empty");
                }
                auto layout = entry.Field("layout");
                const std::string kind = layout.String();
                if (kind != "row" && kind != "column") layout.Fail("must be \"row\" or \"column\"");
                slot.vertical = kind == "column";
                auto at = entry.Field("at");
                if (at.Size() != 2) at.Fail("expected a grid cell [column, row]");
                const int32_t c = at.At(0).Int(0, columns - 1), r = at.At(1).Int(0, rows - 1);
                // Steps from the first card to the middle of the word: five letters give (5 - 1) /
                // 2 = 2, so a row's centre lies 2 * dx right of its first cell and a column's 2 *
                // dy below it. The size is unsigned, so the word must have at least one letter
                // here.
                const float span = static_cast<float>(BoardLetters(slot.word).size() - 1) / 2;  // cards, not bytes
                const engine::Vector2 first = cell(c, r);
                slot.position = slot.vertical ? engine::Vector2{first.x, first.y - span * dy} : engine::Vector2{first.x + span * dx, first.y};
                for (const engine::Vector2& centre : CardSlots(slot, board)) {
                    // The whole card face must fit, not just its centre. The 1e-4 lets a card
                    // flush with the edge pass despite float rounding.
                    if (centre.x - half.x < list.playArea.min.x - 1e-4f || centre.x + half.x > list.playArea.max.x + 1e-4f ||
                        centre.y - half.y < list.playArea.min.y - 1e-4f || centre.y + half.y > list.playArea.max.y + 1e-4f)
                        at.Fail("puts a card of \"" + slot.word + "\" outside the play area");
                    for (const auto& [other, index] : taken) {
                        // Slots clash when their centres are nearer than half a step on both axes,
                        // so neighbours a full step apart on either axis pass.
                        if (std::fabs(other.x - centre.x) < dx * 0.5f && std::fabs(other.y - centre.y) < dy * 0.5f)
                            at.Fail("puts a card of \"" + slot.word + "\" on a card slot of \"" + wordLevel.words[index].word + "\"");
                    }
                }
                // Added only after the word's own checks, or each of its cards would clash with
                // itself. The index w matches words[] because a fault leaves the whole level, so
                // no word is ever skipped.
                for (const engine::Vector2& centre : CardSlots(slot, board)) taken.emplace_back(centre, w);
                wordLevel.words.push_back(std::move(slot));
            }
        });
        // A level cut short by a fault may hold only some of its words, so it is not compared.
        // emplace keeps the first entry, so a third copy also names the first level. The fault is
        // added rather than thrown, and the repeating level stays in the list.
        if (whole) {
            auto [first, added] = boards.emplace(BoardKey(wordLevel), l);
            if (!added) faults.Add(level.Fault("repeats " + name(first->second) + ": the same words in the same places"));
        }
        list.levels.push_back(std::move(wordLevel));
    }
    return list;
}

}  // namespace game
