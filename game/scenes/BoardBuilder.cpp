/*
 * Builds a level's board as scene objects. BuildBoard first makes what the words share (the main
 * card, the popup and the card template), then one collection per word, then the swapper, the
 * shuffler and the play control whose tap starts the shuffle. No letter card is made here: the
 * collections and the swapper's neighbours only get references, and BuildCard runs when the
 * template is applied to a root object. Sizes and offsets on a card are divided by its rest scale,
 * so they come out as the content gives them once the root is scaled; collections, clues and
 * badges use plain world units.
 */
#include "game/scenes/BoardBuilder.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawLift.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/board/BoardLayout.h"
#include "game/board/Card.h"
#include "game/board/TextVerticalAlignment.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiFactory.h"

namespace game {
namespace {

// The marker bubble's share of the card face.
constexpr float kMarkerShare = 0.75f;
// Draw orders of what a word shows besides its cards: the clue under them, the solved badge over
// the gathered stack (whose cards sort at the face and letter orders plus their place).
constexpr int32_t kClueOrder = 2;
// The plate takes 40 and the word on it 41, so a gathered card's face and letter orders plus its
// place in the stack have to stay below 40, or the card would show through the badge.
constexpr int32_t kBadgeOrder = 40;
constexpr int kConfettiLift = 100;
// A word's burst spreads about this many world units from its centre.
constexpr float kConfettiScale = 2.2f;
// Not divided by the rest scale as a card's letter size is, because the badge hangs under the
// collection and not under a card.
constexpr float kBadgeLetterSize = 0.5f;
// Used only when the caller brings no canvas of its own for the play control.
constexpr int32_t kCanvasOrder = 10;
// A picked card's face: a warm amber that the ink letter reads on, unlike any other card's.
constexpr engine::Color kPickedFace{1.0f, 0.80f, 0.45f, 1};

// The pieces of one marker that BuildCard hands on to the card; the scene object owns them, these
// are plain pointers for wiring.
struct MarkerParts {
    engine::GameObject* object;
    engine::WorldText* label;
    engine::CanvasGroup* group;
};

// Makes one marker bubble as a child of the card. It starts hidden in three ways, with zero scale,
// a clear bubble colour and a group alpha of 0, so a show has to bring back all three.
MarkerParts MakeMarker(engine::GameObject& card, const char* name, engine::Vector3 originalPos, const CardContent& look,
                       const engine::SpriteRef& sprite, bool mirrored) {
    // Undoes the card's rest scale: at a rest scale of 0.5 unit is 2, so a card 1.0 wide gets a
    // bubble of 1.0 * 0.75 * 2 = 1.5 local units, which is 0.75 on the board.
    const float unit = 1 / look.restScale;
    auto& object = card.scene().CreateObject(name, &card.transform());
    object.transform().SetLocalPosition(originalPos);
    object.transform().SetLocalScale({0, 0, 0});  // hidden until the first show
    auto& bubble = object.AddComponent<engine::SpriteRenderer>();
    bubble.sprite = sprite;
    bubble.color = {1, 1, 1, 0};
    bubble.sortingOrder = look.markerOrder;
    bubble.size = look.size * (kMarkerShare * unit);
    auto& group = object.AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    auto& letterObject = card.scene().CreateObject("Letter", &object.transform());
    // The vertical marker is mirrored as a whole; its letter is mirrored back so that it reads.
    if (mirrored) letterObject.transform().SetLocalScale({-1, 1, 1});
    auto& label = letterObject.AddComponent<engine::WorldText>();
    label.fontSize = look.markerLetterSize * unit;
    label.color = look.markerLetterColor;
    // One above the bubble, or the bubble could cover its own letter.
    label.sortingOrder = look.markerOrder + 1;
    return {&object, &label, &group};
}

// The template's work for one card: the face first, since the Card component is wired to its
// letter and canvas, then the tap areas, the puff and the two markers.
void BuildCard(engine::GameObject& root, const BoardContent& content, const engine::SpriteRef& faceSprite,
               const engine::SpriteRef& markerSprite) {
    const CardContent& look = content.card;
    const float unit = 1 / look.restScale;
    const engine::Vector2 size = look.size;
    const CardFaceParts parts = BuildCardFace(root, content, faceSprite);
    auto& card = root.AddComponent<Card>();
    // Each tap area is the part of the card that shows: the top band in a column, the left band in
    // a row.
    auto& columnTap = AddColumnTapArea(root, content);
    // Cards in a row overlap with the left part showing. With a width of 1.0 and a spacing of 0.6
    // the band is 0.6 wide and its centre moves by -0.2, so it covers -0.5 to 0.1. A spacing wider
    // than the card gives the whole card and no offset.
    const float rowBand = std::min(size.x, content.collection.rowSpacing);
    auto& rowTap = root.AddComponent<engine::BoxCollider2D>();
    rowTap.size = engine::Vector2{rowBand, size.y} * unit;
    rowTap.offset = engine::Vector2{-(size.x - rowBand) / 2, 0} * unit;
    // The column's area goes first and the row's second; keep this order when changing either.
    card.colliders = {&columnTap, &rowTap};
    auto& alignment = parts.letter->gameObject().AddComponent<TextVerticalAlignment>();
    // The letter's place in a column is the middle of the band that shows, so it stays readable
    // under the next card.
    alignment.topPosition = ColumnLetterPosition(content);
    card.letter = parts.letter;
    card.canvas = parts.canvas;

    auto& poff = root.scene().CreateObject("PoffEffect", &root.transform()).AddComponent<engine::ParticleEffect>();
    poff.duration = look.poffDuration;
    card.poffEffect = &poff;

    const MarkerParts v = MakeMarker(root, "SolutionV", look.solutionVOriginalPos, look, markerSprite, true);
    card.solutionVTransform = v.object;
    card.solutionVLetter = v.label;
    card.solutionVCanvasGroup = v.group;
    const MarkerParts h = MakeMarker(root, "SolutionH", look.solutionHOriginalPos, look, markerSprite, false);
    card.solutionHTransform = h.object;
    card.solutionHLetter = h.label;
    card.solutionHCanvasGroup = h.group;
    // Assigning through the base reference copies just the marker settings out of the card content
    // and leaves the rest of the card alone.
    static_cast<SolutionMarkersContent&>(card) = look;

    FitPulse(card, look);
    FitStateColours(card);
}

}  // namespace

// The word's picture on a pale disc, beside or above its first card (see ClueSpot).
engine::GameObject& BuildClue(engine::GameObject& collection, GameAssets& assets, const WordLevel& level, std::size_t index,
                              const BoardContent& content) {
    const engine::Vector2 at = ClueSpot(level, index, content);
    auto& clue = collection.scene().CreateObject("Clue", &collection.transform());
    // A world position, although the clue is a child: ClueSpot answers in board space, and the
    // clue then moves along with its collection.
    clue.transform().SetPosition({at.x, at.y, 0});
    auto& disc = clue.AddComponent<engine::SpriteRenderer>();
    disc.sprite = assets.Sprite("clue_disc");
    disc.color = palette::kClueDisc;
    disc.size = {kClueSize, kClueSize};
    disc.sortingOrder = kClueOrder;
    auto& picture = collection.scene().CreateObject("Picture", &clue.transform()).AddComponent<engine::SpriteRenderer>();
    picture.sprite = assets.GlyphSprite(level.words[index].clue);
    // At 0.72 of the disc, half the picture's diagonal is about 0.51 of the disc's width against a
    // radius of 0.5, so even the square's corners reach only about to the rim.
    picture.size = engine::Vector2{kClueSize, kClueSize} * 0.72f;
    picture.sortingOrder = kClueOrder + 1;
    return clue;
}

namespace {

// The solved word, whole, on a badge in the solved colour over the stack; hidden until solved.
engine::GameObject& BuildSolvedBadge(engine::GameObject& collection, GameAssets& assets, const std::string& word, engine::Vector2 at) {
    auto& badge = collection.scene().CreateObject("SolvedBadge", &collection.transform());
    badge.transform().SetPosition({at.x, at.y, 0});
    auto& plate = badge.AddComponent<engine::SpriteRenderer>();
    plate.sprite = assets.Sprite("solved_badge");
    plate.color = palette::kSolved;
    // Counts letters with BoardLetters, as the collection's plate and the shuffler's words do, and
    // not the string's bytes, which differ for letters outside ASCII.
    plate.size = SolvedBadgeSize(BoardLetters(word).size());
    plate.sortingOrder = kBadgeOrder;
    auto& label = collection.scene().CreateObject("Word", &badge.transform()).AddComponent<engine::WorldText>();
    label.text = word;
    label.fontSize = kBadgeLetterSize;
    label.color = palette::kPanel;
    label.sortingOrder = kBadgeOrder + 1;
    badge.SetActive(false);
    return badge;
}

// Builds one word's collection: root, plate, confetti and slot offsets, then the clue and the
// solved badge.
Collection& BuildCollection(engine::Scene& scene, GameAssets& assets, const BoardContent& content, const WordLevel& level,
                            std::size_t index, const CollectionParts& parts) {
    const WordSlot& slot = level.words[index];
    auto& object = scene.CreateObject("Collection " + std::to_string(index) + " " + slot.word);
    // The root is placed before its clue and badge are made: those get world positions, and moving
    // the root afterwards would carry them off their spots.
    object.transform().SetPosition({slot.position.x, slot.position.y, 0});
    auto& collection = object.AddComponent<Collection>();
    collection.isHorizontal = !slot.vertical;
    FitCollection(collection, assets, content, BoardLetters(slot.word).size(), slot.vertical, content.collection, parts);
    // A word with no clue gets no disc at all, and the collection's clue is left as it was.
    if (!slot.clue.empty()) collection.clue = &BuildClue(object, assets, level, index, content);
    collection.solvedBadge = &BuildSolvedBadge(object, assets, slot.word, SolvedBadgeSpot(level, index, content));
    return collection;
}
}  // namespace

// Gives a collection everything but its clue and badge. The motion is a parameter of its own, so a
// caller can pair the board's look with other timings; BuildCollection passes content.collection,
// the same content as the look.
void FitCollection(CollectionBase& collection, GameAssets& assets, const BoardContent& content, std::size_t letters, bool vertical,
                   const CollectionMotionContent& motion, const CollectionParts& parts) {
    const CollectionContent& look = content.collection;
    engine::GameObject& object = collection.gameObject();
    // The collection's own look, which its completion pop scales: a plate under its cards.
    auto& plate = object.AddComponent<engine::SpriteRenderer>();
    plate.sprite = assets.Sprite("rounded_bar");
    plate.color = look.plateColor;
    plate.sortingOrder = look.plateOrder;
    // The number of gaps between cards. The test for 0 matters because letters is unsigned: 0 - 1
    // would wrap to a huge number and give an endless plate.
    const float span = static_cast<float>(letters > 0 ? letters - 1 : 0);
    const engine::Vector2 card = content.card.size;
    // One whole card plus a spacing for each further one: 5 letters in a column, with cards 1.2
    // high and 0.6 apart, give 1.2 + 4 * 0.6 = 3.6 before the margin is added on both sides.
    plate.size = vertical ? engine::Vector2{card.x, card.y + span * look.columnSpacing} : engine::Vector2{card.x + span * look.rowSpacing, card.y};
    plate.size = plate.size + engine::Vector2{2 * kPlateMargin, 2 * kPlateMargin};

    auto& confettiObject = object.scene().CreateObject("Confetti", &object.transform());
    // The burst flies over the cards and the solved badge around it.
    confettiObject.AddComponent<engine::DrawLift>().lift = kConfettiLift;
    confettiObject.transform().SetLocalScale({kConfettiScale, kConfettiScale, 1});
    auto& confetti = confettiObject.AddComponent<engine::ParticleEffect>();
    confetti.duration = look.confettiDuration;

    collection.mainCardTransform = &parts.mainCard;
    collection.cardTemplate = parts.cardTemplate;
    // The offsets come from the same letter count and direction as the plate, which keeps the
    // cards on it.
    const SlotOffsets offsets = SlotOffsetsFor(letters, vertical, content);
    collection.startOffset = offsets.startOffset;
    collection.cardsOffset = offsets.cardsOffset;
    collection.confetieParticles = &confetti;
    collection.textPopup = &parts.popup;
    collection.collectionCompletedSfx = assets.Sound("collectionCompleted");
    static_cast<CollectionMotionContent&>(collection) = motion;
}

// Each pair is the face colour followed by the letter colour.
void FitStateColours(CardBase& card) {
    card.pickedColours = {kPickedFace, palette::kInk};
    // As the solved badge: the word reads the same before and after its cards gather.
    card.solvedColours = {palette::kSolved, palette::kPanel};
}

// The resting place, scale and colour go on the label's own object and not on the popup's root,
// which stays at the origin.
TextPopup& BuildPopup(engine::Scene& scene, const PopupContent& look) {
    auto& object = scene.CreateObject("TextPopup");
    auto& popup = object.AddComponent<TextPopup>();
    auto& labelObject = scene.CreateObject("PopupText", &object.transform());
    labelObject.transform().SetLocalPosition(look.restPosition);
    labelObject.transform().SetLocalScale(look.restScale);
    auto& label = labelObject.AddComponent<engine::WorldText>();
    label.fontSize = look.fontSize;
    label.color = look.restColor;
    label.sortingOrder = look.sortingOrder;
    popup.popupText = &label;
    static_cast<PopupMotionContent&>(popup) = look;
    return popup;
}


// Adds the face to the root and the letter to a child, so that the letter can be moved within the
// card without moving the face.
CardFaceParts BuildCardFace(engine::GameObject& root, const BoardContent& content, const engine::SpriteRef& faceSprite) {
    const CardContent& look = content.card;
    const float unit = 1 / look.restScale;
    auto& face = root.AddComponent<engine::SpriteRenderer>();
    face.sprite = faceSprite;
    face.color = look.faceColor;
    face.size = look.size * unit;
    face.sortingOrder = look.faceOrder;
    root.AddComponent<engine::DrawLift>();  // raised while the card is picked or flies
    auto& letterObject = root.scene().CreateObject("Letter", &root.transform());
    auto& letter = letterObject.AddComponent<engine::WorldText>();
    letter.fontSize = look.letterSize * unit;
    letter.color = look.letterColor;
    letter.sortingOrder = look.letterOrder;
    auto& canvas = letterObject.AddComponent<engine::Canvas>();
    // The same order as the letter itself, so the two have to be changed together.
    canvas.sortingOrder = look.letterOrder;
    return {&face, &letter, &canvas};
}

// Neighbours in a column overlap, later over earlier: the part that shows is a band at the top.
engine::BoxCollider2D& AddColumnTapArea(engine::GameObject& root, const BoardContent& content) {
    const CardContent& look = content.card;
    const float unit = 1 / look.restScale;
    // With a height of 1.2 and a spacing of 0.5 the band is 0.5 high and its centre is raised by
    // 0.35, so it covers 0.1 to 0.6, the card's top edge. A spacing above the height makes the
    // whole card tappable.
    const float band = std::min(look.size.y, content.collection.columnSpacing);
    auto& tap = root.AddComponent<engine::BoxCollider2D>();
    tap.size = engine::Vector2{look.size.x, band} * unit;
    tap.offset = engine::Vector2{0, (look.size.y - band) / 2} * unit;
    return tap;
}

engine::Vector3 ColumnLetterPosition(const BoardContent& content) {
    const float band = std::min(content.card.size.y, content.collection.columnSpacing);
    return {0, (content.card.size.y - band) / 2 / content.card.restScale, 0};
}

// An object with nothing to draw: it carries the cards' rest scale in its transform, which the
// collections refer to.
engine::GameObject& BuildMainCard(engine::Scene& scene, const BoardContent& content) {
    auto& mainCard = scene.CreateObject("MainCard");
    const float s = content.card.restScale;
    mainCard.transform().SetLocalScale({s, s, s});
    return mainCard;
}

// Builds the panel with its button and label, on the given canvas or, when that is null, on a new
// one made for the board.
PlayControl BuildPlayControl(engine::Scene& scene, GameAssets& assets, const BoardContent& content, engine::Transform* uiCanvas,
                             std::function<void()> onTap) {
    if (!uiCanvas) {
        auto& canvasObject = scene.CreateObject("BoardCanvas");
        ui::MakeCanvas(canvasObject, kCanvasOrder);
        uiCanvas = &canvasObject.transform();
    }
    const PlayControlContent& play = content.playControl;
    auto& panel = ui::MakePanel(*uiCanvas, "TapToPlay", play.position, play.size, true, play.showDuration, play.hideDuration);
    auto& button = ui::MakeButton(panel.transform(), "PlayButton", play.position, play.size, palette::kAccent,
                                  assets.Sprite("rounded_button"), std::move(onTap));
    const std::string& label = assets.TextsFor(scene.engine().prefs())(kPlayKey);
    // The label's font is fitted to the button's width less 60, so a button 400 wide leaves 340
    // for a long translation.
    ui::MakeText(panel.transform(), "PlayLabel", play.position, label, FittedFontSize(label, play.labelSize, play.size.x - 60), palette::kPanel);
    return {&panel, &button};
}

// Returns two objects: moving the pointer moves the spot pointed at, while the hand under it can
// be animated on its own.
GuideHand BuildGuideHand(engine::Scene& scene, const char* name, const engine::SpriteRef& art, engine::Vector2 size, engine::Vector2 tip,
                         int32_t sortingOrder, engine::Vector3 at) {
    auto& pointer = scene.CreateObject(name);
    pointer.transform().SetPosition(at);
    auto& hand = scene.CreateObject("Hand", &pointer.transform());
    // Shifts the art back by its fingertip's offset from the centre: a tip at (0.3, 0.4) puts the
    // hand at (-0.3, -0.4), and the fingertip lands exactly on the pointer's origin.
    hand.transform().SetLocalPosition({-tip.x, -tip.y, 0});
    auto& sprite = hand.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = art;
    sprite.size = size;
    sprite.sortingOrder = sortingOrder;
    return {&pointer, &hand};
}

engine::ObjectTemplate MakeCardTemplate(GameAssets& assets, const BoardContent& content) {
    engine::SpriteRef face = assets.Sprite("card");
    engine::SpriteRef marker = assets.Sprite("bubble");
    // Captures by value, since the template is kept and run after this function has returned.
    // Later edits to the caller's content therefore do not reach the cards it makes.
    return [content, face, marker](engine::GameObject& root) { BuildCard(root, content, face, marker); };
}

BoardObjects BuildBoard(engine::Scene& scene, GameAssets& assets, const BoardContent& content, const WordLevel& level,
                        engine::Transform* uiCanvas) {
    // Designer data is all in place before anything wakes, also when the scene is already running.
    engine::Engine::BuildScope scope(scene.engine());
    BoardObjects board;

    auto& mainCard = BuildMainCard(scene, content);
    board.mainCardTransform = &mainCard;

    TextPopup& popup = BuildPopup(scene, content.popup);
    board.textPopup = &popup;

    const engine::ObjectTemplate cardTemplate = MakeCardTemplate(assets, content);
    const CollectionParts parts{cardTemplate, mainCard, popup};
    // Goes in the level's word order, so that a collection and the shuffler's word for it share an
    // index.
    for (std::size_t i = 0; i < level.words.size(); ++i) board.collections.emplace_back(&BuildCollection(scene, assets, content, level, i, parts));

    auto& swapper = scene.CreateObject("SwapingManager").AddComponent<SwapingManager>();
    FitSwapper(swapper, assets, content.swap);
    board.swappingManager = &swapper;

    auto& shuffler = scene.CreateObject("ShuffleManager").AddComponent<ShuffleManager>();
    for (const WordSlot& slot : level.words) shuffler.words.push_back(BoardLetters(slot.word));
    // Taken after the loop above has filled the list; collections added to the board later would
    // be unknown to the shuffler.
    shuffler.collections = board.collections;
    shuffler.shuffleSFX = assets.Sound("shuffle");
    board.shuffleManager = &shuffler;

    engine::Ref<ShuffleManager> shufflerRef(shuffler);
    // The button needs the shuffler and the shuffler needs the panel, so the shuffler comes first
    // and gets its panel afterwards. The tap holds a Ref and tests it, so a tap without a shuffler
    // does nothing.
    const PlayControl play = BuildPlayControl(scene, assets, content, uiCanvas, [shufflerRef] {
        if (shufflerRef) shufflerRef->ShuffleCards();
    });
    shuffler.tapToPlayButton = play.panel;
    board.tapToPlay = play.panel;
    board.playButton = play.button;
    return board;
}

}  // namespace game
