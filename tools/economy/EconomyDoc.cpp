/*
 * Plays the word levels against the room prices and writes the outcome as a Markdown document.
 * PlayThrough carries one balance through the tutorial and the levels and hands it to Rooms after
 * each win; Rooms pays down what the current room still owes and moves on once nothing is owed.
 * The visits made this way are collected in a Pass. EconomyDocument makes two passes over the same
 * content, without hints and with one hint a level, and fills its tables from both.
 */
#include "tools/economy/EconomyDoc.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "game/common/CurrencyId.h"

namespace economy {
namespace {

// The first levels are shown one by one up to the first visit of this room.
constexpr std::size_t kLevelTableUntilRoom = 2;
// Counted in bytes and without the line break, so a letter that takes two bytes in UTF-8 counts as
// two.
constexpr std::size_t kWrapColumn = 100;

// The first currency with the game's ID decides; content without one starts the player at 0
// instead of failing.
int32_t StartAmount(const game::GameContent& content) {
    for (const auto& c : content.currency.currencies)
        if (c.GetID() == game::kGameCurrency) return c.GetStartAmount();
    return 0;
}

// The full price from the content, whatever has been paid already; Rooms counts the debt down in
// its own copy.
int32_t RoomPrice(const game::RoomContent& room) {
    int32_t sum = 0;
    for (const auto& part : room.parts) sum += part.price;
    return sum;
}

// Visits the first room not complete and pays its parts in order with everything there is.
class Rooms {
public:
    // Copies the part prices into owed_, because Visit counts them down while the content stays
    // const. rooms_ is only a reference, so the room list must outlive this object. rooms_, owed_
    // and paid_ share one index.
    explicit Rooms(const game::RoomList& rooms) : rooms_(rooms.rooms) {
        for (const auto& room : rooms_) {
            std::vector<int32_t> prices;
            for (const auto& part : room.parts) prices.push_back(part.price);
            owed_.push_back(std::move(prices));
        }
        paid_.assign(rooms_.size(), 0);
    }

    // Has to be false before Visit is called, since Visit indexes with current_ unchecked. An
    // empty room list is complete from the start.
    bool allComplete() const { return current_ >= rooms_.size(); }

    // Fills in the room, what it has been paid and whether this visit completed it.
    void Visit(int32_t& balance, economy::Visit& visit) {
        // Taken before current_ moves on below, so a completing visit still names the room it
        // completed.
        visit.room = current_;
        for (int32_t& owed : owed_[current_]) {
            // The balance can be negative when hints cost more than a level pays; without this
            // check std::min would pick the negative number and raise the debt.
            if (balance <= 0) break;
            // With parts at 30 and 50 and a balance of 40, the first part takes 30 and the second
            // the last 10, still owing 40. A next visit with 60 pays those 40 and keeps 20.
            const int32_t pay = std::min(balance, owed);
            owed -= pay;
            balance -= pay;
            paid_[current_] += pay;
        }
        visit.paidIntoRoom = paid_[current_];
        // Judged by the debts and not by the balance, so a part that takes the very last coin
        // still completes the room. A room without parts is complete on its first visit.
        visit.completesRoom = std::all_of(owed_[current_].begin(), owed_[current_].end(), [](int32_t o) { return o == 0; });
        visit.left = balance;
        // One room at most per visit: coins left over wait for the next visit, even if they would
        // cover the next room at once.
        if (visit.completesRoom) ++current_;
    }

private:
    const std::vector<game::RoomContent>& rooms_;
    // What each part still costs, by room and then by part.
    std::vector<std::vector<int32_t>> owed_;
    // The sum paid into each room over all its visits, not only the latest.
    std::vector<int32_t> paid_;
    // Index of the first room not complete; equal to the number of rooms once all are.
    std::size_t current_ = 0;
};

std::string Coins(int32_t n) { return std::to_string(n) + (n == 1 ? " coin" : " coins"); }

// The cast to unsigned char matters: where char is signed, bytes above 127 would reach
// std::tolower as negative numbers, which is undefined.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Join(const std::vector<int32_t>& numbers) {
    std::string text;
    for (int32_t n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

// One paragraph as lines of at most kWrapColumn characters, broken between words.
std::string Paragraph(std::string_view text) {
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        // After the last word find returns npos, which std::min turns into the end of the text; at
        // then lands one past the end and the loop stops.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // The 1 is the space before the word: a line of 95 still takes a word of 4 (100) but not
        // one of 5 (101). A word longer than the column gets an unbroken line of its own.
        if (!line.empty() && line.size() + 1 + word.size() > kWrapColumn) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
        at = end + 1;
    }
    // The loop leaves the last line unwritten; the empty line after it ends the Markdown
    // paragraph.
    return out + line + "\n\n";
}

// No level means the room was still open when the levels ran out, so with 40 levels the cell reads
// "after 40".
std::string CompletedAfter(std::optional<int32_t> level, std::size_t levels) {
    if (!level) return "after " + std::to_string(levels);
    return *level > 0 ? std::to_string(*level) : "the tutorial";
}

}  // namespace

Pass PlayThrough(const game::GameContent& content, int32_t hintsPerLevel) {
    const game::Economy& economy = content.economy;
    Pass pass;
    pass.completedAfter.assign(content.rooms.rooms.size(), std::nullopt);
    Rooms rooms(content.rooms);
    // balance is what can be spent, earned is what has come in; hints and rooms lower only the
    // first.
    int32_t balance = StartAmount(content), earned = balance;
    // The caller fills in level, words and earned, Rooms the rest. Nothing is recorded once all
    // rooms are complete, so there can be fewer visits than levels, and each recorded room index
    // is valid.
    auto visit = [&](Visit v) {
        if (rooms.allComplete()) return;
        rooms.Visit(balance, v);
        if (v.completesRoom) pass.completedAfter[v.room] = v.level;
        pass.visits.push_back(v);
    };
    // The tutorial's win leads to the first room too.
    if (content.scenes.tutorialLevelAvailable) {
        balance += economy.tutorialCoins;
        earned += economy.tutorialCoins;
        visit({.level = 0, .earned = earned});
    }
    for (std::size_t i = 0; i < content.levels.levels.size(); ++i) {
        const auto words = static_cast<int32_t>(content.levels.levels[i].words.size());
        const int32_t pay = words * economy.coinsPerWord;
        // At 3 coins a word and 10 a hint, a level of 5 words with one hint adds 5 to the balance
        // but 15 to earned. A balance below 0 is carried on, and later pay has to make it up
        // before any part is paid.
        balance += pay - hintsPerLevel * economy.hintPrice;
        earned += pay;
        visit({.level = static_cast<int32_t>(i) + 1, .words = words, .earned = earned});
    }
    return pass;
}

std::string EconomyDocument(const game::GameContent& content) {
    const game::Economy& economy = content.economy;
    const auto& rooms = content.rooms.rooms;
    const auto& levels = content.levels.levels;
    const std::size_t levelCount = levels.size();
    // Starting from the first level's count lets std::min work; without levels all three stay 0
    // and levels[0] is not touched.
    std::size_t fewest = levelCount ? levels[0].words.size() : 0, most = fewest, words = 0;
    for (const auto& level : levels) {
        fewest = std::min(fewest, level.words.size());
        most = std::max(most, level.words.size());
        words += level.words.size();
    }
    const Pass plain = PlayThrough(content, 0), hinted = PlayThrough(content, 1);
    const std::string currency = game::kGameCurrency;

    std::string doc = "# Economy: coins against room prices\n\n";
    doc += Paragraph("Written by `letterloft_economy` (`tools/economy`) from the content: run `build/ci/tools/economy/letterloft_economy "
                     "--content content --out docs/economy.md` after a change to it; a test fails while this file and the "
                     "content disagree.");
    doc += Paragraph("Coins come from three places: the start amount of \"" + currency + "\" (" + std::to_string(StartAmount(content)) +
                     ", the `currency` section of `content/tuning.json`), " + std::to_string(economy.tutorialCoins) +
                     " for the tutorial, and " + std::to_string(economy.coinsPerWord) +
                     " per word of each won word level (`content/levels.json`: " + std::to_string(levelCount) + " levels of " +
                     std::to_string(fewest) + " to " + std::to_string(most) + " words, " + std::to_string(words) +
                     " words in all; after the last level the levels start over and keep paying). Hints cost " +
                     Coins(economy.hintPrice) + " each. These sums are the `economy` section of `content/tuning.json`, with the "
                     "end-screen bonus (" + std::to_string(economy.endScreenBonus) +
                     "), which is paid only where a scene has an end-screen manager; none of the game's scenes has one, so the "
                     "tables leave it out. Coins buy the parts of the rooms (`content/rooms.json`, " + std::to_string(rooms.size()) +
                     " rooms); a tap with too few coins pays them all in and the part keeps its lower price, so no coin is ever "
                     "wasted and a room is complete on the first visit where everything earned so far covers its price and the "
                     "prices of the rooms before it.");
    // Only the last room's title is filled in; the rest is fixed wording, to be reread when prices
    // or layouts change.
    doc += Paragraph("Rooms are priced so that the first one completes within a few levels, while the player is still learning what "
                     "coins are for, and each later room costs more than the one before, so the rooms last as long as the levels: a "
                     "player who buys no hint completes the last room, the " + Lower(rooms.empty() ? "" : rooms.back().title) +
                     ", at the end of the pack. From the sixth room on, each room reuses the layout of one of the first five (the "
                     "places of its parts and buttons) with parts of its own, and its prices follow that layout's shape scaled to "
                     "the room's price.");
    doc += Paragraph("The tables follow the game level by level over `content/levels.json` and `content/rooms.json`: after the "
                     "tutorial and after each won level the game visits the current room, and the player pays for its parts in "
                     "order with everything they have. Levels are counted in the order of `content/levels.json`" +
                     std::string(content.scenes.tutorialLevelAvailable ? " (the game shows the first as \"Level 2\", the tutorial being "
                                                                         "level 1)"
                                                                       : "") +
                     ". The last column takes one hint's price off every level's pay.");

    doc += "| Room | Parts | Part prices | Room price | All rooms so far | Complete after level | Levels it takes | "
           "Complete after level, one hint a level |\n|---|---:|---|---:|---:|---:|---:|---:|\n";
    int32_t sum = 0;
    // Starting at 0 makes the first room count its levels from the beginning of the pack.
    std::optional<int32_t> previous = 0;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        std::vector<int32_t> prices;
        for (const auto& part : rooms[r].parts) prices.push_back(part.price);
        sum += RoomPrice(rooms[r]);
        const std::optional<int32_t> after = plain.completedAfter[r];
        // A room completed after level 12 following one completed after level 7 took 5. The cell
        // stays empty when either room is still open at the end.
        const std::string takes = after && previous ? std::to_string(*after - *previous) : "";
        doc += "| " + rooms[r].title + " | " + std::to_string(prices.size()) + " | " + Join(prices) + " | " +
               std::to_string(RoomPrice(rooms[r])) + " | " + std::to_string(sum) + " | " + CompletedAfter(after, levelCount) + " | " +
               takes + " | " + CompletedAfter(hinted.completedAfter[r], levelCount) + " |\n";
        previous = after;
    }
    doc += "\n";

    if (!rooms.empty() && !plain.visits.empty()) {
        for (const auto& part : rooms[0].parts) {
            if (!part.tutorial) continue;
            // Nothing has been spent before the first visit and this pass buys no hints, so earned
            // is also the balance the player arrives with.
            const int32_t arrives = plain.visits[0].earned;
            doc += Paragraph("The room tutorial's part (the " + Lower(rooms[0].title) + "'s " + part.name + ", " + Coins(part.price) +
                             ") is shown at the first visit: the player arrives with " + Coins(arrives) +
                             (arrives >= part.price ? ", so the tutorial's tap buys it outright." : ", too few to buy it outright."));
        }
    }

    doc += "## The first levels, level by level\n\n";
    doc += Paragraph("A player who wins every level, buys no hint and spends everything at each visit. \"Earned so far\" counts the "
                     "start amount and the tutorial. A room completed during a visit hands over to the next room at the next visit; "
                     "coins left over stay in the balance.");
    doc += "| Level | Words | Earned so far | Room visited | Paid into it / price | Left over |\n|---:|---:|---:|---|---:|---:|\n";
    for (const Visit& v : plain.visits) {
        if (v.room > kLevelTableUntilRoom) break;
        // Level 0 is the tutorial, which has no word count, so its words cell stays empty.
        doc += "| " + (v.level > 0 ? std::to_string(v.level) : std::string("tutorial")) + " | " +
               (v.level > 0 ? std::to_string(v.words) : std::string()) + " | " + std::to_string(v.earned) + " | " +
               rooms[v.room].title + " | " + std::to_string(v.paidIntoRoom) + "/" + std::to_string(RoomPrice(rooms[v.room])) +
               (v.completesRoom ? " (complete)" : "") + " | " + std::to_string(v.left) + " |\n";
        // Breaks after the row is written, so the table ends with the first visit to that room.
        if (v.room == kLevelTableUntilRoom) break;
    }
    return doc;
}

}  // namespace economy
