/*
 * Builds the level's collections and blank cards once, then for each seed overwrites the same
 * cards with a new shuffle and counts the swaps the solver returns.
 */
#include "tools/levelgen/DealSwaps.h"

#include "engine/Engine.h"
#include "engine/base/Random.h"
#include "engine/base/Utf8.h"
#include "game/autoplay/BoardSolver.h"
#include "game/board/Card.h"
#include "game/board/Collection.h"
#include "game/board/ShuffleManager.h"
#include "game/content/WordLevel.h"

namespace levelgen {

std::vector<int> DealSwaps(const Level& level, int deals) {
    // The solver reads cards and collections, so the board is built as plain objects: no scene
    // runs, nothing is drawn.
    engine::Engine engine;
    std::vector<engine::Ref<game::Collection>> collections;
    std::u16string all;
    engine.Build("board", [&](engine::GameObject& board) {
        for (const PlacedWord& w : level.words) {
            auto& slot = board.scene().CreateObject(w.word, &board.transform());
            auto& collection = slot.AddComponent<game::Collection>();
            collection.correctWord = game::BoardLetters(w.word);
            collection.isHorizontal = !w.vertical;
            // One card per UTF-16 unit of the word, so the cards of the board number as many as
            // the letters gathered in `all`.
            for (std::size_t i = 0; i < collection.correctWord.size(); ++i)
                collection.cards.push_back(&slot.scene().CreateObject("card", &slot.transform()).AddComponent<game::Card>());
            collections.push_back(&collection);
            all += collection.correctWord;
        }
    });
    std::vector<int> swaps;
    engine::Random random;
    for (int seed = 1; seed <= deals; ++seed) {
        // Seeding anew each round keeps a deal independent of those before it: asking for 20 deals
        // starts with the same shuffles as asking for 10.
        random.Seed(static_cast<uint64_t>(seed));
        const std::u16string dealt = game::ShuffleLetters(all, random);
        // Runs on across collections: after a three-letter word, a four-letter one takes dealt[3]
        // to dealt[6].
        std::size_t next = 0;
        for (const auto& collection : collections)
            for (const auto& card : collection->cards) card->SetValue(dealt[next++]);
        swaps.push_back(static_cast<int>(game::SolvingSwaps(collections).size()));
    }
    return swaps;
}

}  // namespace levelgen
