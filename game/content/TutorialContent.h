// The designer data of content/tutorial.json: the two scripted tutorial levels (their columns,
// words and the scrambles they are dealt as), the guide pointer's spots in script order, the two
// objects that pop in when level two begins, and every duration and curve of the tutorial board.
//
// The file is checked by playing its script: a player who taps exactly where the pointer rests
// must solve both levels, every tap must move the pointer on, and every spot must be visited.
// A spot on a card is given as (collection, slot) and resolved here to the world point the
// pointer's tip rests on, so it stays right when the card layout changes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "game/content/BoardContent.h"
#include "game/content/LevelList.h"

namespace game {

// One column of the tutorial board. Every tutorial collection is a column, top card first, laid
// out like a column of a word level (board.collection.columnSpacing).
struct TutorialColumnContent {
    engine::Vector2 position{};  // world centre of the column
    bool levelOneTutorial = false;  // exactly one: the collection of level one
    bool operator==(const TutorialColumnContent&) const = default;
};

struct TutorialWordContent {
    std::string word;      // the target, letters A-Z, upper case
    // As dealt, top card first: as many letters as `word` and not `word` itself. Cards trade places
    // across the columns of a level, so it is the level's scrambles together that hold the letters
    // of its words.
    std::string scramble;
    std::size_t collection = 0;  // index into `collections`
    std::string clue;  // the word's picture, one emoji, shown beside the column; may be empty
    bool operator==(const TutorialWordContent&) const = default;
};

// A spot of the guide pointer, as resolved: the world point its tip rests on.
struct TutorialSpotContent {
    bool onCard = false;        // a card the script taps (else a resting place off the board)
    std::size_t collection = 0;  // for a card spot: where the card is when the pointer heads there
    std::size_t slot = 0;
    engine::Vector2 position{};
    bool operator==(const TutorialSpotContent&) const = default;
};

// The guide pointer's glides and where it rests on a card: what the tutorial manager keeps.
struct TutorialGuideContent {
    // Where on a card the tip rests, from the card's centre; inside the card's tap area. The hand's
    // own way (off the script) aims there too.
    engine::Vector2 cardTip{};
    engine::AnimationCurve easing;  // straight glide, held to [0, 1]
    float swapingDuration = 0.6f;   // arched glide
    engine::AnimationCurve xCurve;
    engine::AnimationCurve yCurve;
    bool operator==(const TutorialGuideContent&) const = default;
};

struct TutorialPointerContent : TutorialGuideContent {
    engine::Vector2 size{1.2f, 1.2f};  // the hand's drawn box
    // Where the fingertip lies in the hand's box, from its centre: the art is drawn shifted by
    // -tip, so the pointer object's position is the point it shows.
    engine::Vector2 tip{};
    // Where the tip rests before the first spot, beside the play control, in world units of the
    // default view (100 reference pixels a unit, centred): the scene maps it through its zoom.
    engine::Vector2 start{};
    int32_t sortingOrder = 400;
    bool operator==(const TutorialPointerContent&) const = default;
};

// How level two's objects pop in: what the tutorial manager keeps.
struct TutorialPopInMotionContent {
    float scalingDuration = 0.35f;
    engine::AnimationCurve scalingCurve;  // scale = targetScale * curve(t), from nothing
    float targetScale = 1;
    bool operator==(const TutorialPopInMotionContent&) const = default;
};

struct TutorialPopInContent : TutorialPopInMotionContent {
    std::vector<std::size_t> objects;  // cardOne and cardTwo: two collections of level two
    bool operator==(const TutorialPopInContent&) const = default;
};

struct TutorialContent {
    std::string caption;  // a line above the board for a new player; may be empty
    std::vector<TutorialColumnContent> collections;
    std::vector<TutorialWordContent> levelOne;  // exactly one word
    std::vector<TutorialWordContent> levelTwo;  // at least one word
    std::vector<TutorialSpotContent> spots;     // script order
    TutorialPointerContent pointer;
    TutorialPopInContent popIn;
    CardPulseContent card;
    CollectionMotionContent collection;
    SwapContent swap;
    bool operator==(const TutorialContent&) const = default;
};

class ContentFaults;
class ContentReader;

// Throws ContentErrors naming the file and the field of every fault. `board` gives the card size,
// tap band and column spacing; `area` bounds where cards may lie.
TutorialContent ParseTutorialContent(std::string_view text, const std::string& file, const BoardContent& board,
                                     const PlayArea& area);
// The same on a parsed file, keeping the faults: each section is read on its own.
TutorialContent ReadTutorialContent(const ContentReader& root, const BoardContent& board, const PlayArea& area, ContentFaults& faults);

}  // namespace game
