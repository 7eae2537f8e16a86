/*
 * Checks the mapping between plain structs and JSON text. Each struct is registered with a macro
 * naming its fields, and the writer and reader both work from that list. Writing is compact and in
 * field order, while reading tolerates unknown, missing and null members but refuses malformed
 * text or a value of the wrong kind. A refused read leaves a default record, never a half-filled
 * one.
 */
#include "engine/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace records {

enum class Colour { RED, GREEN, BLUE };

struct Seat {
    std::int32_t index = 0;
    Colour colour = Colour::RED;
    bool isUser = false;
};
ENG_JSON_RECORD(Seat, index, colour, isUser)

struct Table {
    // The defaults here are deliberately not zero or empty, so that a member left at its default
    // can be told from one that was cleared.
    std::string name = "default";
    std::int64_t chips = -1;
    float speed = 1.5f;
    std::vector<Seat> seats;
    std::vector<bool> flags;
};
ENG_JSON_RECORD(Table, name, chips, speed, seats, flags)

struct Wrapper {
    std::int32_t Result = 0;
    std::string Token;
};
ENG_JSON_RECORD(Wrapper, Result, Token)

struct Empty {};
// A record without fields still needs registering, and is written as an empty object.
ENG_JSON_RECORD_NO_FIELDS(Empty)

struct Answer : Wrapper {
    Empty Data;
};
// The base is named too, so its fields are written before those added here.
ENG_JSON_RECORD_DERIVED(Answer, Wrapper, Data)

}  // namespace records

namespace {

using eng::JsonRecord;
using records::Colour;

TEST(JsonRecord, WritesFieldsInDeclarationOrderCompactlyWithEnumsAsIntegers) {
    records::Table table;
    table.name = "six";
    // Too large for 32 bits, so narrowing on the way out would show.
    table.chips = 9'000'000'000LL;
    table.seats = {{0, Colour::BLUE, true}, {1, Colour::GREEN, false}};
    table.flags = {true, false};
    EXPECT_EQ(JsonRecord::write(table),
              R"({"name":"six","chips":9000000000,"speed":1.5,"seats":[{"index":0,"colour":2,)"
              R"("isUser":true},{"index":1,"colour":1,"isUser":false}],"flags":[true,false]})");
    records::Answer answer;
    answer.Result = 1;
    answer.Token = "t";
    EXPECT_EQ(JsonRecord::write(answer), R"({"Result":1,"Token":"t","Data":{}})");
}

TEST(JsonRecord, ReadsBackWhatItWrote) {
    records::Table table;
    table.name = "x";
    table.chips = -5;
    table.seats = {{3, Colour::GREEN, true}};
    records::Table back;
    ASSERT_TRUE(JsonRecord::read(JsonRecord::write(table), back));
    EXPECT_EQ(JsonRecord::write(back), JsonRecord::write(table));
}

TEST(JsonRecord, IgnoresUnknownMembersAndKeepsDefaultsForMissingOrNullOnes) {
    records::Table table;
    // The single seat is an empty object: it still adds an element, with every field at its
    // default. A null name counts as missing, not as an error.
    ASSERT_TRUE(
        JsonRecord::read(R"({"chips":7,"extra":{"a":[1]},"name":null,"seats":[{}]})", table));
    EXPECT_EQ(table.chips, 7);
    EXPECT_EQ(table.name, "default");
    EXPECT_EQ(table.speed, 1.5f);
    ASSERT_EQ(table.seats.size(), 1u);
    EXPECT_EQ(table.seats[0].colour, Colour::RED);

    records::Answer answer;
    ASSERT_TRUE(JsonRecord::read(R"({"Result":1})", answer));
    EXPECT_EQ(answer.Result, 1);
    EXPECT_EQ(answer.Token, "");
}

TEST(JsonRecord, BadTextGivesTheDefaultRecordAndFailure) {
    const char* bad[] = {
        "",
        "   ",
        "{\"chips\":",
        "[1,2]",
        "42",
        "null",
        R"({"chips":"many"})",
        R"({"seats":{"index":1}})",
        R"({"seats":[{"isUser":1}]})",
        R"({"flags":[true,"no"]})",
        "{\"name\":\"a\"} trailing",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        records::Table table;
        // The record is dirtied first, so the comparison below passes only if a failed read resets
        // it. This matters most for input such as the bad flag, where earlier elements are valid.
        table.name = "changed";
        table.seats.push_back({});
        EXPECT_FALSE(JsonRecord::read(text, table));
        EXPECT_EQ(JsonRecord::write(table), JsonRecord::write(records::Table{}));
    }
    EXPECT_EQ(JsonRecord::readOr<records::Table>("oops").chips, -1);
}

TEST(JsonRecord, TextThatIsNotUtf8IsWrittenWithReplacements) {
    records::Wrapper w;
    w.Token = "a\xff";
    // The byte ff can never occur in UTF-8, so it is replaced by U+FFFD, whose encoding is ef bf
    // bd.
    EXPECT_EQ(JsonRecord::write(w), "{\"Result\":0,\"Token\":\"a\xef\xbf\xbd\"}");
}

}  // namespace
