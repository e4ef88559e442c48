#include <gtest/gtest.h>

#include "support/GameHarness.h"
#include "tools/economy/EconomyDoc.h"

namespace {

TEST(EconomyDoc, TheCommittedDocumentIsTheOneTheContentMakes) {
    std::ifstream in(std::string(LETTERLOFT_SOURCE_DIR) + "/docs/economy.md", std::ios::binary);
    std::ostringstream committed;
    committed << in.rdbuf();
    EXPECT_EQ(committed.str(), economy::EconomyDocument(testing_support::ShippedContent()))
        << "docs/economy.md disagrees with the content; write it again with "
           "build/ci/tools/economy/letterloft_economy --content content --out docs/economy.md";
}

// Three rooms: the first paid off by the tutorial's visit, the second exactly by level 1 (or
// partly, with a hint bought), the third out of reach.
game::GameContent SmallRooms() {
    game::GameContent content = testing_support::ShippedContent();
    content.economy.coinsPerWord = 2;
    auto& rooms = content.rooms.rooms;
    rooms.resize(3);
    const std::vector<std::vector<int32_t>> prices = {{3, 5}, {10, 9}, {100000}};
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        rooms[r].parts.resize(prices[r].size());
        for (std::size_t p = 0; p < prices[r].size(); ++p) rooms[r].parts[p].price = prices[r][p];
    }
    return content;
}

TEST(EconomyDoc, APlayThroughPaysEachVisitWithEverythingThereIs) {
    const game::GameContent content = SmallRooms();
    ASSERT_EQ(content.levels.levels.at(0).words.size(), 2u);
    ASSERT_EQ(content.levels.levels.at(1).words.size(), 2u);
    const economy::Pass plain = economy::PlayThrough(content, 0);
    ASSERT_GE(plain.visits.size(), 3u);
    // Start 20 and the tutorial's 3: the first room's 8 paid, 15 left.
    EXPECT_EQ(plain.visits[0].level, 0);
    EXPECT_EQ(plain.visits[0].earned, 23);
    EXPECT_TRUE(plain.visits[0].completesRoom);
    EXPECT_EQ(plain.visits[0].left, 15);
    // Level 1 pays 2 words at 2 coins: 19, exactly the second room.
    EXPECT_EQ(plain.visits[1].room, 1u);
    EXPECT_EQ(plain.visits[1].earned, 27);
    EXPECT_TRUE(plain.visits[1].completesRoom);
    EXPECT_EQ(plain.visits[1].left, 0);
    EXPECT_EQ(plain.visits[2].room, 2u);
    EXPECT_EQ(plain.visits[2].paidIntoRoom, 4);
    EXPECT_EQ(plain.completedAfter, (std::vector<std::optional<int32_t>>{0, 1, std::nullopt}));

    // A hint a level: level 1 leaves 18, the second part keeps 1 to pay, paid off after level 2.
    const economy::Pass hinted = economy::PlayThrough(content, 1);
    ASSERT_GE(hinted.visits.size(), 3u);
    EXPECT_EQ(hinted.visits[1].paidIntoRoom, 18);
    EXPECT_FALSE(hinted.visits[1].completesRoom);
    EXPECT_TRUE(hinted.visits[2].completesRoom);
    EXPECT_EQ(hinted.visits[2].left, 2);
    EXPECT_EQ(hinted.completedAfter, (std::vector<std::optional<int32_t>>{0, 2, std::nullopt}));

    const std::string doc = economy::EconomyDocument(content);
    EXPECT_NE(doc.find("| 3, 5 | 8 | 8 | the tutorial | 0 | the tutorial |"), std::string::npos) << doc;
    EXPECT_NE(doc.find("| 10, 9 | 19 | 27 | 1 | 1 | 2 |"), std::string::npos) << doc;
    // Out of reach: not complete after the pack's last level.
    const std::string last = "after " + std::to_string(content.levels.levels.size());
    EXPECT_NE(doc.find("| 100000 | 100027 | " + last + " |  | " + last + " |"), std::string::npos) << doc;
}

}  // namespace
