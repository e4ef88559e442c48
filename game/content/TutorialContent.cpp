/*
 * Turns the tutorial's JSON into a TutorialContent and checks that it can be played by acting the
 * script out on the dealt letters. The columns and words come first, as they fill the
 * per-collection lookups levelOf and wordOf that the pop-in, the spots and the play work from. The
 * pointer comes before the spots, because its cardTip is part of every resolved card position.
 * Sections are read under Recover calls of their own, so a fault in one leaves the others to be
 * read, and a section that builds on a failed one is skipped.
 */
#include "game/content/TutorialContent.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/common/PointerRequest.h"
#include "game/common/StepAside.h"
#include "game/content/ContentFaults.h"
#include "game/content/ContentFields.h"
#include "game/content/ContentReader.h"
#include "game/content/WordLevel.h"

namespace game {
namespace {

std::string Format(float v) { return ContentReader::Format(v); }
std::string Quote(std::string_view text) { return ContentReader::Quote(text); }
std::string Number(std::size_t n) { return std::to_string(n); }

// Which level deals a collection's word; levels are dealt in this order.
enum class Level { None, One, Two };

// Meant for One and Two: None would come out as "level two".
const char* Name(Level level) { return level == Level::One ? "level one" : "level two"; }

// The world centre of every card slot of a column, top card first.
std::vector<engine::Vector2> ColumnSlots(const TutorialColumnContent& column, const std::string& word, const BoardContent& board) {
    // Borrowing a word level's layout keeps both kinds of column alike. For three letters and a
    // spacing d, the start offset is 2d above the centre and each slot steps down by d, which puts
    // the cards at +d, 0 and -d.
    return CardSlots(WordSlot{word, /*vertical=*/true, column.position}, board);
}

// The letters that move the pointer on, as a designer would list them: "A, G, N, O or U".
std::string LettersThatMoveThePointer() {
    // Asks PointerRequestFor about each letter instead of repeating its list, so the message
    // follows that function when it changes.
    std::string letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (PointerRequestFor(std::string(1, c)) != PointerRequest::None) letters += c;
    std::string out;
    // The last letter is joined by " or ": "AGN" reads "A, G or N", and a single letter stands
    // alone.
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i > 0) out += i + 1 == letters.size() ? " or " : ", ";
        out += letters[i];
    }
    return out;
}

// Both levels share levelOf and wordPath, which must already hold one entry per collection. A word
// claims its collection there, so a second claim is caught within a level and across the two.
std::vector<TutorialWordContent> ReadLevel(const ContentReader& list, Level level, std::vector<Level>& levelOf,
                                           std::vector<std::string>& wordPath) {
    std::vector<TutorialWordContent> words;
    std::string letters, dealt;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const auto entry = list.At(i);
        TutorialWordContent w;
        w.word = ReadWord(entry.Field("word"));
        if (entry.Has("clue")) {
            const auto clue = entry.Field("clue");
            w.clue = clue.String();
            // The size counts bytes, not characters. Leaving the key out is how a word goes
            // without a clue; a clue that is written but empty is refused.
            if (w.clue.empty() || w.clue.size() > 32) clue.Fail("must be one emoji (1 to 32 bytes of UTF-8)");
        }
        const auto scramble = entry.Field("scramble");
        w.scramble = ReadWord(scramble);
        // Later code relies on equal lengths: ReadSpot bounds a slot by the word's length, and
        // PlayScript uses that slot to index the scramble.
        if (w.scramble.size() != w.word.size())
            scramble.Fail(Quote(w.scramble) + " has " + Number(w.scramble.size()) + " letters but " + Quote(w.word) + " has " +
                          Number(w.word.size()) + ": the column holds one card for each letter of its word");
        if (w.scramble == w.word) scramble.Fail(Quote(w.scramble) + " is the word itself: the column would be solved as it is dealt");
        const auto collection = entry.Field("collection");
        w.collection = static_cast<std::size_t>(collection.Int(0, static_cast<int32_t>(levelOf.size()) - 1));
        if (levelOf[w.collection] != Level::None)
            collection.Fail("is " + Number(w.collection) + ", which already carries the word of " + wordPath[w.collection] +
                            ": a collection carries one word");
        levelOf[w.collection] = level;
        wordPath[w.collection] = entry.path();
        letters += w.word;
        dealt += w.scramble;
        words.push_back(std::move(w));
    }
    // Cards only trade places, across the columns of the level too: together the scrambles must
    // deal the letters the words need.
    std::sort(letters.begin(), letters.end());
    std::sort(dealt.begin(), dealt.end());
    // Sorted, the strings compare as bags of letters. The words "CAT" and "DOG" give "ACDGOT", and
    // so do the scrambles "CAD" and "TOG", though neither column then holds the letters of its own
    // word.
    if (dealt != letters)
        list.Fail("the scrambles deal the letters " + Quote(dealt) + " but the words need " + Quote(letters) +
                  ": swaps only move the cards that are dealt");
    return words;
}

// The order matters: the columns are read first to size levelOf, then the two levels claim them,
// and only then can the checks on the whole board count on every collection having a word.
void ReadCollectionsAndWords(const ContentReader& root, const BoardContent& board, const PlayArea& area, TutorialContent& t,
                             std::vector<Level>& levelOf) {
    const auto collections = root.Field("collections");
    if (collections.Size() == 0) collections.Fail("lists no collection");
    for (std::size_t i = 0; i < collections.Size(); ++i) {
        const auto entry = collections.At(i);
        TutorialColumnContent c;
        c.position = ReadPoint(entry.Field("position"));
        if (entry.Has("levelOneTutorial")) c.levelOneTutorial = entry.Field("levelOneTutorial").Bool();
        t.collections.push_back(c);
    }

    // Every collection starts unclaimed, so one still at None after both levels are read carries
    // no word.
    levelOf.assign(t.collections.size(), Level::None);
    std::vector<std::string> wordPath(t.collections.size());
    const auto levelOne = root.Field("levelOne");
    // The flag check below reads levelOne[0], so it depends on this count.
    if (levelOne.Size() != 1) levelOne.Fail("must hold exactly one word, holds " + Number(levelOne.Size()));
    t.levelOne = ReadLevel(levelOne, Level::One, levelOf, wordPath);
    const auto levelTwo = root.Field("levelTwo");
    if (levelTwo.Size() == 0) levelTwo.Fail("lists no word");
    t.levelTwo = ReadLevel(levelTwo, Level::Two, levelOf, wordPath);

    std::optional<std::size_t> flagged;
    for (std::size_t i = 0; i < t.collections.size(); ++i) {
        if (levelOf[i] == Level::None) collections.At(i).Fail("carries no word of either level: it would stand empty");
        if (!t.collections[i].levelOneTutorial) continue;
        if (flagged)
            collections.At(i).Field("levelOneTutorial").Fail("is also set on collections[" + Number(*flagged) +
                                                             "]: exactly one collection is level one's");
        flagged = i;
    }
    if (!flagged) collections.Fail("flags no collection \"levelOneTutorial\": level one's collection must be flagged");
    // The flag and the word's index state the same thing twice in the JSON, and they must agree.
    // Reading *flagged here relies on Fail not returning when no collection is flagged.
    if (*flagged != t.levelOne[0].collection)
        levelOne.At(0).Field("collection").Fail("puts level one's word on collections[" + Number(t.levelOne[0].collection) +
                                                "], but collections[" + Number(*flagged) + "] is the one flagged \"levelOneTutorial\"");

    // Cards lie like a level's cards: wholly inside the play area, and no two columns dealt together
    // on each other.
    const engine::Vector2 half = board.card.size * 0.5f;
    std::vector<std::vector<engine::Vector2>> slots(t.collections.size());
    // Each level is checked against its own words, so a column of level one may share its place
    // with one of level two.
    for (const auto* words : {&t.levelOne, &t.levelTwo}) {
        for (const TutorialWordContent& w : *words) {
            const auto position = collections.At(w.collection).Field("position");
            slots[w.collection] = ColumnSlots(t.collections[w.collection], w.word, board);
            for (const engine::Vector2& centre : slots[w.collection]) {
                // The small tolerance lets a card lie exactly on the edge despite float rounding.
                if (centre.x - half.x < area.min.x - 1e-4f || centre.x + half.x > area.max.x + 1e-4f ||
                    centre.y - half.y < area.min.y - 1e-4f || centre.y + half.y > area.max.y + 1e-4f)
                    position.Fail("puts a card of " + Quote(w.word) + " from (" + Format(centre.x - half.x) + ", " +
                                  Format(centre.y - half.y) + ") to (" + Format(centre.x + half.x) + ", " + Format(centre.y + half.y) +
                                  "), outside the play area of levels.json");
            }
            for (const TutorialWordContent& other : *words) {
                // Stopping at the word itself compares each pair once, and only with columns whose
                // slots this loop has already filled.
                if (&other == &w) break;
                // Cards overlap when their centres are closer than a card's size on both axes;
                // columns exactly one card width apart touch and pass.
                for (const engine::Vector2& mine : slots[w.collection])
                    for (const engine::Vector2& theirs : slots[other.collection])
                        if (std::fabs(mine.x - theirs.x) < board.card.size.x && std::fabs(mine.y - theirs.y) < board.card.size.y)
                            position.Fail("puts a card of " + Quote(w.word) + " over a card of " + Quote(other.word) + " (collections[" +
                                          Number(other.collection) + "])");
            }
        }
    }
}

TutorialPointerContent ReadPointer(const ContentReader& r, const BoardContent& board) {
    TutorialPointerContent p;
    p.size = ReadPositiveVec2(r.Field("size"));
    const auto tip = r.Field("tip");
    p.tip = tip.Vector2();
    // The tip is measured from the box's centre, so each axis allows half the size: a box 1.2 wide
    // takes x from -0.6 to 0.6.
    if (std::fabs(p.tip.x) > p.size.x / 2 || std::fabs(p.tip.y) > p.size.y / 2)
        tip.Fail("lies outside the hand's box (" + Format(p.size.x) + " by " + Format(p.size.y) + " around its centre)");
    // A column card takes taps on the band of it that shows above the next card.
    const auto cardTip = r.Field("cardTip");
    p.cardTip = cardTip.Vector2();
    const engine::Vector2 card = board.card.size;
    // For a card 1.0 high and a spacing of 0.4, the band is 0.4 and cardTip.y may run from 0.1 to
    // 0.5. With a spacing beyond the card's height the whole card counts. The same band holds for
    // the last card of a column, as one cardTip serves every slot.
    const float band = std::min(card.y, board.collection.columnSpacing);
    if (!(std::fabs(p.cardTip.x) < card.x / 2 && p.cardTip.y >= card.y / 2 - band && p.cardTip.y <= card.y / 2))
        cardTip.Fail("lies outside a column card's tap area (x between " + Format(-card.x / 2) + " and " + Format(card.x / 2) +
                     ", y between " + Format(card.y / 2 - band) + " and " + Format(card.y / 2) +
                     " of the card's centre): the tap the pointer shows would miss");
    p.start = ReadPoint(r.Field("start"));
    p.sortingOrder = ReadOrder(r.Field("sortingOrder"));
    p.easing = r.Field("easing").Curve(kClampedShare);
    p.swapingDuration = ReadPositiveSeconds(r.Field("swapingDuration"));
    p.xCurve = r.Field("xCurve").Curve(kShare);
    p.yCurve = r.Field("yCurve").Curve(kBow);
    return p;
}

// Needs the finished levelOf, since the objects are checked by the level that claimed them.
TutorialPopInContent ReadPopIn(const ContentReader& r, const std::vector<Level>& levelOf) {
    TutorialPopInContent p;
    const auto objects = r.Field("objects");
    if (objects.Size() != 2) objects.Fail("must name two collections (cardOne and cardTwo), names " + Number(objects.Size()));
    for (std::size_t i = 0; i < 2; ++i) {
        const auto entry = objects.At(i);
        const auto c = static_cast<std::size_t>(entry.Int(0, static_cast<int32_t>(levelOf.size()) - 1));
        // Unclaimed collections were refused earlier, so whatever is not Two here belongs to level
        // one.
        if (levelOf[c] != Level::Two) entry.Fail("is collections[" + Number(c) + "], which is level one's: only level two's pop in");
        if (!p.objects.empty() && p.objects[0] == c) entry.Fail("names collections[" + Number(c) + "] a second time");
        p.objects.push_back(c);
    }
    p.scalingDuration = ReadSeconds(r.Field("scalingDuration"));
    p.scalingCurve = r.Field("scalingCurve").Curve(kScaleFactor);
    p.targetScale = ReadPositive(r.Field("targetScale"));
    return p;
}

// A spot as written: {"card": [collection, slot]} or {"at": [x, y]}.
TutorialSpotContent ReadSpot(const ContentReader& r, const TutorialContent& t, const std::vector<std::string>& wordOf) {
    TutorialSpotContent s;
    s.onCard = r.Has("card");
    // The two answers are equal when both keys are present or neither is; a spot needs exactly
    // one.
    if (s.onCard == r.Has("at")) r.Fail("expected either \"card\": [collection, slot] or \"at\": [x, y]");
    if (!s.onCard) {
        s.position = ReadPoint(r.Field("at"));
        return s;
    }
    // A card spot leaves here with its position still zero. Where the card stands depends on what
    // is picked when the pointer heads there, so PlayScript fills it in.
    const auto card = r.Field("card");
    if (card.Size() != 2) card.Fail("expected [collection, slot]");
    s.collection = static_cast<std::size_t>(card.At(0).Int(0, static_cast<int32_t>(t.collections.size()) - 1));
    s.slot = static_cast<std::size_t>(card.At(1).Int(0, static_cast<int32_t>(wordOf[s.collection].size()) - 1));
    return s;
}

// Plays the script as a player who taps exactly where the pointer rests, and resolves each card
// spot to where the pointer's tip lands on it. Every step moves the pointer on to a spot of its
// own, so the play ends within as many steps as there are spots.
void PlayScript(const ContentReader& spots, TutorialContent& t, const BoardContent& board, const std::vector<Level>& levelOf,
                const std::vector<std::string>& wordOf) {
    std::vector<std::string> shown(t.collections.size());  // the letters of a dealt column, top card first
    auto deal = [&](const std::vector<TutorialWordContent>& words) {
        // Dealing level two leaves level one's solved column in `shown`; columns not dealt yet are
        // empty strings.
        for (const auto& w : words) shown[w.collection] = w.scramble;
    };
    auto solved = [&](std::size_t c) { return shown[c] == wordOf[c]; };
    // The first column of the level that does not read its word yet.
    auto unsolvedColumn = [&](Level level) -> std::optional<std::size_t> {
        // Filtering by level keeps level two's undealt columns from counting as unsolved while
        // level one is played.
        for (std::size_t c = 0; c < shown.size(); ++c)
            if (levelOf[c] == level && !solved(c)) return c;
        return std::nullopt;
    };
    std::size_t next = 0;  // the pointer's spot counter
    auto request = [&](const std::string& by) {
        // Stands for one move of the pointer: it hands out the next spot and counts it as used, so
        // no spot is visited twice. `by` only says in the message what asked for it.
        if (next == t.spots.size())
            spots.Fail("the script asks for spot " + Number(next) + " but only " + Number(t.spots.size()) + " are given (" + by + ")");
        return next++;
    };

    Level level = Level::One;
    deal(t.levelOne);
    std::optional<std::pair<std::size_t, std::size_t>> picked;  // collection, slot
    // The loop has no condition of its own: it ends at the break once level two is solved and the
    // pointer rests off the board, or at a Fail. The first spot answers the tap on play, with
    // level one already dealt.
    for (std::size_t at = request("the tap on play");;) {
        TutorialSpotContent& spot = t.spots[at];
        const auto here = spots.At(at);
        const std::string name = "spots[" + Number(at) + "]";
        // An off-board spot closes a level, so it is accepted only when every column of that level
        // reads its word. After level one it deals level two and asks for another spot; after
        // level two it ends the play.
        if (!spot.onCard) {
            if (const auto open = unsolvedColumn(level))
                here.Fail("rests off the board while " + std::string(Name(level)) + " is unsolved (collections[" + Number(*open) +
                          "] shows " + Quote(shown[*open]) + " for " + Quote(wordOf[*open]) + "): the player would have nothing to tap");
            if (level == Level::Two) break;
            level = Level::Two;
            deal(t.levelTwo);
            at = request("the start of level two");
            continue;
        }

        const std::size_t c = spot.collection, s = spot.slot;
        // Tested before the solved check, which would otherwise report an undealt card as solved
        // already. Past this test, a card of the wrong level can only be level one's, and that
        // level is solved by then.
        if (levelOf[c] == Level::Two && level == Level::One)
            here.Fail("is a card of level two, which is not dealt yet: level one is still being played");
        if (levelOf[c] != level || solved(c))
            here.Fail("is a card of " + Quote(wordOf[c]) + ", which is solved already and takes no tap");
        // The cards after a picked card in its column stand lower while it is picked.
        const bool steppedDown = picked && picked->first == c && s > picked->second;
        // Worked out before this tap changes `picked`, because the pointer travels while the
        // earlier pick still stands. With slot 0 picked, slot 2 of the same column is aimed at
        // kStepAsideDistance lower; cards above the picked one and in other columns keep their
        // place.
        spot.position = ColumnSlots(t.collections[c], wordOf[c], board)[s] + t.pointer.cardTip -
                        engine::Vector2{0, steppedDown ? kStepAsideDistance : 0.0f};

        // Taken before the swap, after which this slot shows the other card's letter.
        const char letter = shown[c][s];
        // Taps work in pairs: the first picks, the second swaps and lets go. For "GUN" dealt as
        // "NUG", tapping slot 0 and then slot 2 trades N and G and solves the column. A second tap
        // on the picked card swaps it with itself, which only lets go.
        if (!picked) {
            picked.emplace(c, s);
        } else {
            std::swap(shown[picked->first][picked->second], shown[c][s]);
            picked.reset();
        }
        if (PointerRequestFor(std::string(1, letter)) == PointerRequest::None)
            here.Fail("is a card showing " + Quote(std::string(1, letter)) + ": only a tap on a card showing " +
                      LettersThatMoveThePointer() + " moves the pointer on, so it would stay there");
        at = request("the tap on " + name);
    }
    // `next` counts the spots used, so next - 1 is where the script ended; any spot after it is a
    // fault.
    if (next < t.spots.size()) spots.At(next).Fail("is never reached: the script ends at spot " + Number(next - 1));
}

}  // namespace

TutorialContent ParseTutorialContent(std::string_view text, const std::string& file, const BoardContent& board, const PlayArea& area) {
    // The lambda carries `board` and `area` along, as ReadWholeFile passes just the root and the
    // faults.
    return ReadWholeFile(text, file,
                         [&](const ContentReader& root, ContentFaults& faults) { return ReadTutorialContent(root, board, area, faults); });
}

TutorialContent ReadTutorialContent(const ContentReader& root, const BoardContent& board, const PlayArea& area, ContentFaults& faults) {
    TutorialContent t;
    faults.Recover(root, "caption", [&](const ContentReader& r) { t.caption = r.String(); });
    std::vector<Level> levelOf;
    // The columns and their words: the pop-in and the script play on them.
    const bool dealt = faults.Recover(root, [&] { ReadCollectionsAndWords(root, board, area, t, levelOf); });
    // Filled even when the columns or words failed to read: a level is stored only once read
    // whole, with its collection indexes checked against t.collections, so this loop stays in
    // range.
    std::vector<std::string> wordOf(t.collections.size());
    for (const auto* words : {&t.levelOne, &t.levelTwo})
        for (const auto& w : *words) wordOf[w.collection] = w.word;

    // Needs only the board's card size and spacing, so a fault in the words does not keep the
    // pointer from being checked.
    const bool pointed = faults.Recover(root, "pointer", [&](const ContentReader& r) { t.pointer = ReadPointer(r, board); });
    if (dealt) faults.Recover(root, "popIn", [&](const ContentReader& r) { t.popIn = ReadPopIn(r, levelOf); });
    faults.Recover(root, "card", [&](const ContentReader& r) { t.card = ParseCardPulse(r); });
    faults.Recover(root, "collection", [&](const ContentReader& r) { t.collection = ParseCollectionMotion(r); });
    faults.Recover(root, "swap", [&](const ContentReader& r) { t.swap = ParseSwapContent(r); });

    // The spots need the words to bound their slots and the pointer's cardTip to place them.
    // Without both, the play would report faults that merely follow from the earlier ones.
    if (dealt && pointed)
        faults.Recover(root, "spots", [&](const ContentReader& spots) {
            // All spots are read before the play starts, since PlayScript takes t.spots.size() as
            // the script's length and writes the resolved positions back into t.spots.
            for (std::size_t i = 0; i < spots.Size(); ++i) t.spots.push_back(ReadSpot(spots.At(i), t, wordOf));
            PlayScript(spots, t, board, levelOf, wordOf);
        });
    return t;
}

}  // namespace game
