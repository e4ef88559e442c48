#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/BoardTestHelpers.h"

using testing_support::BoardFixture;
using testing_support::Level;

namespace {

game::WordLevel CatDogs() { return Level({{"CAT", false, {0, 4}}, {"DOGS", false, {0, 1}}}); }

TEST(ShuffleManager, DealsSharesOfOnePermutationOfAllTheLetters) {
    std::u16string dealt;
    {
        BoardFixture f(CatDogs(), testing_support::LinearBoardContent(), 77);
        // Muted, the sound player draws no random numbers, so the deal is the generator's first permutation.
        game::SFXManager::Instance->SetMute(true);
        f.TapPlay();

        dealt = f.collection(0).GetCurrentWord() + f.collection(1).GetCurrentWord();
        EXPECT_EQ(f.collection(0).cards.size(), 3u);
        EXPECT_EQ(f.collection(1).cards.size(), 4u);
        EXPECT_EQ(f.collection(0).GetCorrectWord(), u"CAT");
        EXPECT_EQ(f.collection(1).GetCorrectWord(), u"DOGS");
        // Letters travel between words: this seed sends some of CAT into the second word.
        EXPECT_NE(f.collection(0).GetCurrentWord().find_first_not_of(u"CAT"), std::u16string::npos);
    }
    // One game at a time: its global managers are the process's own.
    BoardFixture again(CatDogs(), testing_support::LinearBoardContent(), 77);
    EXPECT_EQ(again.shuffler().ShuffleString(u"CATDOGS"), dealt);
}

TEST(ShuffleManager, PlayStartsTheGameOnce) {
    BoardFixture f(CatDogs());
    EXPECT_FALSE(f.shuffler().GetGameState());
    f.TapPlay();
    EXPECT_TRUE(f.shuffler().GetGameState());
    EXPECT_FALSE(f.board.tapToPlay->visible());
    EXPECT_EQ(f.Plays("shuffle"), 1);
    EXPECT_EQ(f.swapper().cards.size(), 7u);  // the swapper hears every dealt card
    EXPECT_EQ(f.shuffler().GetCollectionCount(), 2);
    std::u16string letters = f.collection(0).GetCurrentWord() + f.collection(1).GetCurrentWord();
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, u"ACDGOST");

    // A second call deals nothing more.
    f.shuffler().ShuffleCards();
    EXPECT_EQ(f.collection(0).cards.size(), 3u);
    EXPECT_EQ(f.swapper().cards.size(), 7u);
    EXPECT_EQ(f.Plays("shuffle"), 1);
}

TEST(ShuffleManager, ShuffleStringIsAUniformPermutation) {
    BoardFixture f(CatDogs());
    auto& shuffler = f.shuffler();
    EXPECT_EQ(shuffler.ShuffleString(u""), u"");
    EXPECT_EQ(shuffler.ShuffleString(u"Q"), u"Q");
    int exchanged = 0;
    for (int i = 0; i < 2000; ++i) exchanged += shuffler.ShuffleString(u"AB") == u"BA";
    EXPECT_NEAR(exchanged, 1000, 120);
    std::map<std::u16string, int> seen;
    for (int i = 0; i < 6000; ++i) ++seen[shuffler.ShuffleString(u"ABC")];
    ASSERT_EQ(seen.size(), 6u);  // the identity included
    for (const auto& [permutation, count] : seen) EXPECT_NEAR(count, 1000, 150);
}

}  // namespace
