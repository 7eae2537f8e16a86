// Matching a random joiner against the open rooms' lobby-visible properties.
#include <gtest/gtest.h>

#include "server/rooms/OpenRoomIndex.h"

namespace ludo::server {
namespace {

using net::Props;

// Accepts every candidate, so that application, size and properties alone decide the match.
const auto anyRoom = [](const std::string&) { return true; };

// Rooms are tried in the order they were added, so with nothing wanted the first one, "cheap",
// wins.
TEST(OpenRoomIndex, FindsTheFirstRoomHoldingEveryWantedPropertyOfTheSameAppAndSize) {
    OpenRoomIndex index;
    index.put("cheap", "ludo", 4, {{"Gem", std::string("50")}, {"Rule", std::int32_t{0}}});
    index.put("dear", "ludo", 4, {{"Gem", std::string("500")}, {"Rule", std::int32_t{0}}});
    index.put("pair", "ludo", 2, {{"Gem", std::string("50")}});
    index.put("other", "ludo-2", 4, {{"Gem", std::string("50")}});
    struct Case {
        const char* what;
        std::string app;
        Props wanted;
        int max;
        std::optional<std::string> room;
    };
    // A max of 0 accepts rooms of any size. Values must agree in kind as well as number: a 64-bit
    // 0 does not match the stored 32-bit 0. The last case finds nothing because no room is for
    // six.
    for (const auto& c : {
             Case{"nothing wanted", "ludo", {}, 0, "cheap"},
             Case{"one of two", "ludo", {{"Gem", std::string("500")}}, 0, "dear"},
             Case{"both",
                  "ludo",
                  {{"Gem", std::string("50")}, {"Rule", std::int32_t{0}}},
                  4,
                  "cheap"},
             Case{"size", "ludo", {{"Gem", std::string("50")}}, 2, "pair"},
             Case{"other kind of value", "ludo", {{"Rule", std::int64_t{0}}}, 0, std::nullopt},
             Case{"unknown key", "ludo", {{"Bet", std::string("50")}}, 0, std::nullopt},
             Case{"other app", "ludo-2", {{"Rule", std::int32_t{0}}}, 0, std::nullopt},
             Case{"no such size", "ludo", {}, 6, std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(index.find(c.app, c.wanted, c.max, anyRoom), c.room);
    }
}

TEST(OpenRoomIndex, ReplacedAndRemovedRoomsMatchOnlyWhatTheyHoldNowAndRefusedOnesAreSkipped) {
    OpenRoomIndex index;
    const Props fifty{{"Gem", std::string("50")}};
    index.put("a", "ludo", 4, fifty);
    index.put("b", "ludo", 4, fifty);
    // Putting a known room again replaces its properties, so "a" no longer matches 50 and the
    // search goes on to "b".
    index.put("a", "ludo", 4, {{"Gem", std::string("100")}});
    EXPECT_EQ(index.find("ludo", fifty, 0, anyRoom), "b");
    index.put("a", "ludo", 4, fifty);  // keeps its place in the order
    EXPECT_EQ(index.find("ludo", fifty, 0, anyRoom), "a");
    // A room refused by the caller's predicate is passed over and does not end the search.
    EXPECT_EQ(index.find("ludo", fifty, 0, [](const std::string& r) { return r != "a"; }), "b");
    index.remove("a");
    index.remove("b");
    EXPECT_EQ(index.find("ludo", {}, 0, anyRoom), std::nullopt);
    // Removal must leave nothing behind: no match even for an empty wish, and a size of zero.
    EXPECT_EQ(index.size(), 0u);
}

}  // namespace
}  // namespace ludo::server
