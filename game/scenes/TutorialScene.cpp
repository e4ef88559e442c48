#include "game/scenes/TutorialScene.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/WordLevel.h"
#include "game/scenes/BoardBuilder.h"
#include "game/scenes/LevelSceneParts.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneBasics.h"
#include "game/scenes/UiFactory.h"
#include "game/scenes/WordLevelScene.h"
#include "game/tutorial/TutorialCard.h"
#include "game/tutorial/TutorialCollection.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialShufflingManager.h"
#include "game/tutorial/TutorialSwapingManager.h"

namespace game {
namespace {


// A tutorial card: the board's card face and letter, one tap area (every tutorial collection is a
// column) and the letter in the band that shows.
void BuildTutorialCard(engine::GameObject& root, const BoardContent& board, const CardPulseContent& look,
                       const engine::SpriteRef& face) {
    const CardFaceParts parts = BuildCardFace(root, board, face);
    AddColumnTapArea(root, board);
    parts.letter->transform().SetLocalPosition(ColumnLetterPosition(board));
    auto& card = root.AddComponent<TutorialCard>();
    card.letter = parts.letter;
    card.canvas = parts.canvas;
    FitPulse(card, look);
    FitStateColours(card);
}

// The word a collection is dealt, of either level.
const TutorialWordContent* WordOf(const TutorialContent& tutorial, std::size_t collection) {
    for (const auto* level : {&tutorial.levelOne, &tutorial.levelTwo})
        for (const TutorialWordContent& word : *level)
            if (word.collection == collection) return &word;
    return nullptr;
}

TutorialCollection& BuildColumn(engine::Scene& scene, GameAssets& assets, const GameContent& content, std::size_t index,
                                const CollectionParts& parts) {
    const TutorialContent& tutorial = content.tutorial;
    const TutorialColumnContent& column = tutorial.collections.at(index);
    const TutorialWordContent* word = WordOf(tutorial, index);
    auto& object = scene.CreateObject("TutorialCollection " + std::to_string(index) + (word ? " " + word->word : ""));
    object.transform().SetPosition({column.position.x, column.position.y, 0});
    auto& collection = object.AddComponent<TutorialCollection>();
    collection.levelOneTutorial = column.levelOneTutorial;
    FitCollection(collection, assets, content.board, word ? word->word.size() : 0, true, tutorial.collection, parts);
    return collection;
}

void FillShuffler(TutorialShufflingManager& shuffler, const std::vector<TutorialWordContent>& words,
                  const std::vector<engine::Ref<TutorialCollection>>& columns, bool levelOne) {
    for (const TutorialWordContent& word : words) {
        (levelOne ? shuffler.levelOneWords : shuffler.levelTwoWords).push_back(BoardLetters(word.word));
        (levelOne ? shuffler.levelOneShuffledWords : shuffler.levelTwoShuffledWords).push_back(BoardLetters(word.scramble));
        (levelOne ? shuffler.levelOneCollections : shuffler.levelTwoCollections).push_back(columns.at(word.collection));
    }
}

}  // namespace

void BuildTutorialLevel(engine::Scene& scene, GameAssets& assets) {
    // Designer data is all in place before anything wakes.
    engine::Engine::BuildScope scope(scene.engine());
    const GameContent& content = assets.content();
    const TutorialContent& tutorial = content.tutorial;
    engine::Camera& camera = BuildSceneBasics(scene, assets);
    // The board as large as fits, as in a word level: the columns of both levels in one view, the
    // caption in the band a theme line takes.
    WordLevel extent;
    extent.theme = tutorial.caption;
    std::vector<std::size_t> columnOf;  // of each word of `extent`
    for (const auto* words : {&tutorial.levelOne, &tutorial.levelTwo})
        for (const TutorialWordContent& word : *words) {
            extent.words.push_back({word.word, true, tutorial.collections.at(word.collection).position, word.clue});
            columnOf.push_back(word.collection);
        }
    const BoardView view = WordLevelView(content, extent, scene.engine().screen());
    ShowView(camera, view);
    // What keeps its size on screen whatever the zoom: the hand and the solved word's popup.
    const float unzoom = kDefaultPixelsPerUnit / view.pixelsPerUnit();

    // Every solved column reports a checkpoint: one bubble per word of both levels.
    const std::size_t words = tutorial.levelOne.size() + tutorial.levelTwo.size();
    const LevelKeeper level = BuildLevelKeeper(scene, assets, words, content.economy.tutorialCoins, [](GameLevelManager& keeper) { keeper.OnTutroialNextLevel(); });
    if (!tutorial.caption.empty())
        MakeThemeLine(*level.canvas, content, "Caption", assets.TextsFor(scene.engine().prefs())(kTutorialCaptionKey), scene.engine().screen());

    auto& mainCard = BuildMainCard(scene, content.board);
    TextPopup& popup = BuildPopup(scene, content.board.popup);
    FitWordPopup(popup, content.board.popup, extent, view, scene.engine().screen());
    const engine::SpriteRef face = assets.Sprite("card");
    const BoardContent board = content.board;
    const CardPulseContent cardLook = tutorial.card;
    const engine::ObjectTemplate cardTemplate = [board, cardLook, face](engine::GameObject& root) {
        BuildTutorialCard(root, board, cardLook, face);
    };
    std::vector<engine::Ref<TutorialCollection>> columns;
    const CollectionParts dealing{cardTemplate, mainCard, popup};
    for (std::size_t i = 0; i < tutorial.collections.size(); ++i) columns.emplace_back(&BuildColumn(scene, assets, content, i, dealing));
    // Each word's picture beside its column, as on the word board: it pops in and leaves with it.
    for (std::size_t k = 0; k < extent.words.size(); ++k) {
        if (extent.words[k].clue.empty()) continue;
        TutorialCollection& column = *columns.at(columnOf[k]);
        column.clue = &BuildClue(column.gameObject(), assets, extent, k, content.board);
    }

    FitSwapper(scene.CreateObject("TutorialSwapingManager").AddComponent<TutorialSwapingManager>(), assets, tutorial.swap);

    auto& shuffler = scene.CreateObject("TutorialShufflingManager").AddComponent<TutorialShufflingManager>();
    FillShuffler(shuffler, tutorial.levelOne, columns, true);
    FillShuffler(shuffler, tutorial.levelTwo, columns, false);
    shuffler.shuffleSFX = assets.Sound("shuffle");
    engine::Ref<TutorialShufflingManager> shufflerRef(shuffler);
    const PlayControl play = BuildPlayControl(scene, assets, content.board, level.canvas, [shufflerRef] {
        if (shufflerRef) shufflerRef->ShuffleCardsLevelOne();
    });
    shuffler.tapToPlayButton = play.panel;
    StandBesideBoard(*level.canvas, scene.engine().screen());

    const TutorialPointerContent& pointerLook = tutorial.pointer;
    auto& guide = scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();
    // The start is written in the default view beside the play control, which keeps to the screen's
    // bottom: through the level's view it stays there.
    const engine::Vector2 startOnScreen =
        UiPointBelow(scene.engine().screen(), pointerLook.start * kDefaultPixelsPerUnit + engine::Vector2{540, 960});
    const engine::Vector2 start = ScreenToView(view, startOnScreen);
    guide.pointer = BuildGuideHand(scene, "TutorialPointer", assets.Sprite("tutorial_pointer"), pointerLook.size * unzoom,
                                   pointerLook.tip * unzoom, pointerLook.sortingOrder, {start.x, start.y, 0})
                        .pointer;
    for (std::size_t i = 0; i < tutorial.spots.size(); ++i) {
        auto& spot = scene.CreateObject("TutorialSpot" + std::to_string(i));
        spot.transform().SetPosition({tutorial.spots[i].position.x, tutorial.spots[i].position.y, 0});
        guide.pointerTransforms.emplace_back(&spot);
        TutorialManager::SpotCard shows;
        if (tutorial.spots[i].onCard) shows = {columns.at(tutorial.spots[i].collection), tutorial.spots[i].slot};
        guide.spotCards.push_back(shows);
    }
    static_cast<TutorialGuideContent&>(guide) = pointerLook;
    // Level two's columns wait at nothing until they pop in.
    const TutorialPopInContent& popIn = tutorial.popIn;
    for (std::size_t i = 0; i < popIn.objects.size() && i < 2; ++i) {
        engine::GameObject& object = columns.at(popIn.objects[i])->gameObject();
        object.transform().SetLocalScale({0, 0, 0});
        (i == 0 ? guide.cardOne : guide.cardTwo) = &object;
    }
    static_cast<TutorialPopInMotionContent&>(guide) = popIn;
}

}  // namespace game
