/*
 * Fixes the text form of a match snapshot and the rules for taking one back. LDMatchSnapshot fills
 * an LDGameLogicData from the managers, tokens and seats, and ToJson writes it; Parse reads it,
 * the getters turn the inner texts into records, and the To functions build tokens and seats from
 * those. Tokens and seats are JSON texts held as strings inside the outer JSON, so their quotes
 * are escaped once more. CheckFits then compares a snapshot with a board and returns an empty
 * string if it fits, or else a reason.
 */
#include "data/LDGameLogicData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LDChessManager.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "engine/HeadlessRunner.h"
#include "match/LDMatchSnapshot.h"
#include "match/LDPlayerManager.h"
#include "match/LDTimePlayManager.h"
#include "match/LDTurnManager.h"
#include "tests/board/BoardFixture.h"

namespace TARN::LUDO {
namespace {

// Builds a token that belongs to no board. The arguments follow the order of the members in the
// written text, so a call can be compared with its expected line from left to right.
LDChessManager token(int mp, int house, int colour, int table, LDChessStateEnum state, int index,
                     int walk) {
    LDChessManager chess;
    chess.IndexMP = mp;
    chess.HouseIndex = house;
    chess.ColorEnum = static_cast<LDTurnEnum>(colour);
    chess.ColorTable = static_cast<LDColorTableEnum>(table);
    chess.StateEnum = state;
    chess.Index = index;
    chess.CountWalk = walk;
    return chess;
}

// A two-seat, two-token match as the reader on another device expects it, written out by
// hand: six settings texts, every token and seat text escaped inside the outer text, and
// each list twice.
TEST(LDGameLogicData, WritesTheExactSnapshotText) {
    // Comes before the managers are touched, so that they are set with an engine in place.
    eng::HeadlessRunner runner;
    // SetSettings is given nothing but the record to fill, so the settings have to be in the
    // shared managers before it is called.
    LDBetteryManager::setCurrentChessCount(0);
    LDBetteryManager::setCurrentTableIndex(0);
    LDBetteryManager::setCurrentBettery(1000);
    LDTurnManager::getInstance()->setCurrentTurn(LDTurnEnum::PLAYER_1);
    LDTimePlayManager::getInstance()->SetTimePlay(42);

    std::vector<LDChessManager> tokens;
    // One token for each state, written as its number: RUN 1, WAIT 0, IN_STABLE 2 and END 3. A
    // waiting token has walked -1 cells, which tells it from one standing on its start cell with
    // 0.
    tokens.push_back(token(0, 0, 0, 2, LDChessStateEnum::RUN, 5, 5));
    tokens.push_back(token(0, 1, 0, 2, LDChessStateEnum::WAIT, 0, -1));
    tokens.push_back(token(1, 0, 1, 4, LDChessStateEnum::IN_STABLE, 3, 53));
    tokens.push_back(token(1, 1, 1, 4, LDChessStateEnum::END, 5, 56));
    LDPlayerManager person;
    // The quotes test both layers of escaping: each gets one backslash in the seat text and three
    // in the outer text.
    person.PlayerName = "Ann \"A\"";
    // Too large for 32 bits, so chips that pass through a narrower type on the way out or back
    // would show.
    person.PlayerChip = 9'000'000'000LL;
    person.PlayerAvatarID = 3;
    person.isUser = true;
    person.ChipInGame = -1000;
    person.ColorTableEnum = LDColorTableEnum::BLUE;
    // The three counters have different values, so members written in the wrong place would show,
    // and the last two can be seen to be dropped on reading.
    person.MissCount = 1;
    person.MissCountOffline = 2;
    person.CountTurnOffline = 7;
    LDPlayerManager computer;
    computer.WinIndex = 1;
    computer.PlayerName = "Bo";
    computer.PlayerChip = 4000;
    computer.PlayerAvatarID = 7;
    computer.PlayerColorEnum = LDTurnEnum::PLAYER_1;
    computer.AIStyle = 3;
    computer.ChipInGame = 2000;
    computer.ColorTableEnum = LDColorTableEnum::ORANGE;

    LDGameLogicData data;
    LDMatchSnapshot::SetSettings(data);
    // The addresses are taken after the last push_back; a later one could move the tokens and
    // leave these pointers dangling.
    LDMatchSnapshot::SetChess(data, {&tokens[0], &tokens[1], &tokens[2], &tokens[3]});
    LDMatchSnapshot::SetPlayers(data, {&person, &computer});

    const std::string chess =
        R"(["{\"IndexMP\":0,\"HouseIndex\":0,\"ColorEnum\":0,\"ColorTable\":2,\"StateEnum\":1,\"Index\":5,\"CountWalk\":5}",)"
        R"("{\"IndexMP\":0,\"HouseIndex\":1,\"ColorEnum\":0,\"ColorTable\":2,\"StateEnum\":0,\"Index\":0,\"CountWalk\":-1}",)"
        R"("{\"IndexMP\":1,\"HouseIndex\":0,\"ColorEnum\":1,\"ColorTable\":4,\"StateEnum\":2,\"Index\":3,\"CountWalk\":53}",)"
        R"("{\"IndexMP\":1,\"HouseIndex\":1,\"ColorEnum\":1,\"ColorTable\":4,\"StateEnum\":3,\"Index\":5,\"CountWalk\":56}"])";
    const std::string players =
        R"(["{\"IsLose\":false,\"WinIndex\":0,\"PlayerName\":\"Ann \\\"A\\\"\",\"PlayerChip\":9000000000,)"
        R"(\"PlayerAvatarID\":3,\"ID_FB\":\"\",\"PlayerColorEnum\":0,\"AIStyle\":0,\"isUser\":true,)"
        R"(\"ChipInGame\":-1000,\"ColorTableEnum\":2,\"MissCount\":1,\"MissCountOffline\":2,)"
        R"(\"CountTurnOffline\":7}",)"
        R"("{\"IsLose\":false,\"WinIndex\":1,\"PlayerName\":\"Bo\",\"PlayerChip\":4000,)"
        R"(\"PlayerAvatarID\":7,\"ID_FB\":\"\",\"PlayerColorEnum\":1,\"AIStyle\":3,\"isUser\":false,)"
        R"(\"ChipInGame\":2000,\"ColorTableEnum\":4,\"MissCount\":0,\"MissCountOffline\":0,)"
        R"(\"CountTurnOffline\":0}"])";
    // The whole text is compared, so member order, the lack of spaces and the quotes around the
    // settings numbers all count. A new or moved member has to be changed here as well.
    EXPECT_EQ(data.ToJson(),
              R"({"ChessCount":"0","TableIndex":"0","TurnIndex":"PLAYER_1","Bettery":"1000",)"
              R"("TimePlay":"42","ChessInfo":)" +
                  chess + R"(,"ChessInfoList":)" + chess + R"(,"PlayerInfo":)" + players +
                  R"(,"PlayerInfoList":)" + players + "}");

    // What a reader gets back: only its own members, the name unescaped.
    const auto back = LDGameLogicData::Parse(data.ToJson());
    // Stops the test here if parsing failed, as the lines below use the value.
    ASSERT_TRUE(back);
    const std::vector<PlaySaveInfo> seats = back->getPlayerInfo();
    ASSERT_EQ(seats.size(), 2u);
    EXPECT_EQ(seats[0].PlayerName, "Ann \"A\"");
    EXPECT_EQ(seats[0].PlayerChip, 9'000'000'000LL);
    EXPECT_EQ(seats[1].AIStyle, 3);
    EXPECT_EQ(seats[1].ColorTableEnum, LDColorTableEnum::ORANGE);
    // A resumed seat keeps its MissCount of 1, but both offline counters start again at 0 although
    // the text holds 2 and 7.
    const LDPlayerManager resumed = LDMatchSnapshot::ToLDPlayerManager(seats[0]);
    EXPECT_TRUE(resumed.isUser);
    EXPECT_EQ(resumed.MissCount, 1);
    EXPECT_EQ(resumed.MissCountOffline, 0);
    EXPECT_EQ(resumed.CountTurnOffline, 0);
    const std::vector<ChessSaveInfo> saved = back->getChessInfo();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[2].StateEnum, LDChessStateEnum::IN_STABLE);
    EXPECT_EQ(saved[2].CountWalk, 53);
    const LDChessManager restored = LDMatchSnapshot::ToLDChessManager(saved[0]);
    EXPECT_EQ(restored.Index, 5);
    EXPECT_EQ(restored.IndexMP, 0);
    // The saved table colour was 2, which is BLUE, yet the token comes back as RED: the colour is
    // not carried over, so code that needs it must not take it from the restored token.
    EXPECT_EQ(restored.ColorTable, LDColorTableEnum::RED);
}

// The snapshot and seat texts are written without the serializer; other devices parse them
// with it, so both must agree on every character that can occur.
TEST(LDGameLogicData, WritesTextsExactlyAsTheSerializerDoes) {
    // Covers characters with short escapes, a zero byte (the explicit length of 5 keeps the text
    // from ending there), other control bytes, multi-byte characters, and several kinds of invalid
    // UTF-8: bytes that cannot occur, an overlong form, a surrogate, a value past the Unicode
    // range and a sequence cut short. The last two entries put a bad byte and a multi-byte
    // character after a longer run of plain ones.
    const std::vector<std::string> names = {"plain",
                                            "quote \" and \\ back",
                                            "tab\tnew\nline\r\b\f",
                                            std::string("nul\0x", 5),
                                            "\x01\x1f\x7f",
                                            "Nguyễn Thị 🎲",
                                            "\xff\xfe broken",
                                            "\xc0\xaf overlong",
                                            "\xed\xa0\x80 surrogate",
                                            "\xf4\x90\x80\x80 too high",
                                            "cut \xe1\xbb",
                                            "0123456789ab\xff after eight",
                                            "0123456789abcdefghij ok ễ"};
    for (const std::string& name : names) {
        LDPlayerManager seat;
        seat.PlayerName = name;
        seat.ID_FB = name;
        const std::string text = LDMatchSnapshot::PlayerText(seat);
        // The parser throws on invalid UTF-8, so this line also shows that bad bytes were replaced
        // while the text was written.
        const auto parsed = nlohmann::ordered_json::parse(text);
        // Dumping the parsed value gives the serializer's own form: compact, with non-ASCII
        // characters left as they are. If that equals the text, PlayerText chose the same escapes,
        // number forms and member order.
        EXPECT_EQ(text,
                  parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        LDGameLogicData data;
        data.TurnIndex = name;
        // One entry is already JSON and needs its escapes escaped again, the other is the bare
        // name; both pass through the outer writer.
        data.PlayerInfo = {text, name};
        data.ChessInfoList = {name};
        EXPECT_EQ(data.ToJson(), eng::JsonRecord::write(data)) << name;
    }
}

TEST(LDGameLogicData, AnEmptySnapshotHasEightAndTwoEmptyEntries) {
    // The empty entries are defaults of the record, so a reader can meet texts that hold no token
    // or seat. The two List members have no such filler and are written as empty arrays.
    EXPECT_EQ(LDGameLogicData().ToJson(),
              R"({"ChessCount":"","TableIndex":"","TurnIndex":"","Bettery":"","TimePlay":"",)"
              R"("ChessInfo":["","","","","","","",""],"ChessInfoList":[],"PlayerInfo":["",""],)"
              R"("PlayerInfoList":[]})");
}

TEST(LDGameLogicData, ReadingIgnoresUnknownMembersAndKeepsDefaults) {
    // A member that is given replaces its default, so the empty PlayerInfo removes the two empty
    // entries, while the absent ChessInfo keeps its eight.
    const auto data = LDGameLogicData::Parse(R"({"Bettery":"5","Other":[1],"PlayerInfo":[]})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Bettery, "5");
    EXPECT_TRUE(data->PlayerInfo.empty());
    EXPECT_EQ(data->ChessInfo.size(), 8u);
    // Text that is cut off, or a number where a string is expected, fails the whole parse; no
    // half-filled record comes back.
    EXPECT_FALSE(LDGameLogicData::Parse(R"({"Bettery":"5","ChessInfo":[)"));
    EXPECT_FALSE(LDGameLogicData::Parse(R"({"Bettery":5})"));
}

TEST(LDGameLogicData, TheTurnIsANameOrANumberOfAColour) {
    // A name must match exactly, including case, and a number must be the whole text and stand for
    // a colour. What matches neither becomes PLAYER_0, as "2x" and "7" do, while 999 reads the
    // same as UNKNOW.
    const std::vector<std::pair<std::string, LDTurnEnum>> cases = {
        {"PLAYER_2", LDTurnEnum::PLAYER_2}, {"3", LDTurnEnum::PLAYER_3},
        {"UNKNOW", LDTurnEnum::UNKNOW},     {"999", LDTurnEnum::UNKNOW},
        {"player_2", LDTurnEnum::PLAYER_0}, {"7", LDTurnEnum::PLAYER_0},
        {"", LDTurnEnum::PLAYER_0},         {"2x", LDTurnEnum::PLAYER_0},
    };
    for (const auto& [text, turn] : cases) {
        LDGameLogicData data;
        data.TurnIndex = text;
        EXPECT_EQ(data.getTurn(), turn) << text;
    }
}

// A snapshot of a live four-seat board, then edits of it: each one must be refused with a
// reason before anything of the board is touched.
TEST(LDGameLogicData, RefusesSnapshotsThatDoNotFitTheBoard) {
    testing::Table table(LDRuleEnum::INDIA, 4, 1);
    const int start = LDConfig::GAMEPLAY::KEY_INDEX_START()[2][1];
    // The cell is seat 1's start plus the two cells walked, so position and walk count agree and
    // the snapshot taken from this board is a consistent one.
    table.put(1, 0, LDChessStateEnum::RUN, start + 2, 2);
    table.game.ListPlayer[1]->PlayerManager.PlayerName = "Cy";
    LDTimePlayManager::getInstance()->SetTimePlay(5);
    const LDGameLogicData good = LDMatchSnapshot::Of(table.game);
    // Four seats with three tokens each.
    ASSERT_EQ(good.ChessInfo.size(), 12u);
    ASSERT_EQ(good.PlayerInfo.size(), 4u);
    // The unedited snapshot must fit, or the refusals below would prove nothing about the edits.
    EXPECT_EQ(LDMatchSnapshot::CheckFits(good, table.board, 4), "");
    // The same snapshot is refused when three seats are expected, so the number of seats is
    // checked against the caller's and not only within the text.
    EXPECT_NE(LDMatchSnapshot::CheckFits(good, table.board, 3), "");

    using Edit = void (*)(LDGameLogicData&);
    // Each entry spoils one thing in a copy of the good snapshot, and its label is printed if the
    // copy is accepted. The lambdas capture nothing, which lets them convert to the plain function
    // pointer type.
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"bet not a number", [](LDGameLogicData& d) { d.Bettery = "12a"; }},
        {"negative bet", [](LDGameLogicData& d) { d.Bettery = "-5"; }},
        {"other table", [](LDGameLogicData& d) { d.TableIndex = "1"; }},
        {"token count choice", [](LDGameLogicData& d) { d.ChessCount = "3"; }},
        {"match length", [](LDGameLogicData& d) { d.TimePlay = ""; }},
        {"one token less", [](LDGameLogicData& d) { d.ChessInfo.pop_back(); }},
        {"a token of more", [](LDGameLogicData& d) { d.ChessInfo.push_back(d.ChessInfo[0]); }},
        {"token text cut",
         [](LDGameLogicData& d) { d.ChessInfo[3] = d.ChessInfo[3].substr(0, 20); }},
        {"unknown colour",
         [](LDGameLogicData& d) {
             // The rest describes an ordinary waiting token, in house place 0 with -1 walked, so
             // the refusal has to come from colour 9.
             d.ChessInfo[0] =
                 R"({"HouseIndex":0,"ColorEnum":9,"StateEnum":0,"Index":0,"CountWalk":-1})";
         }},
        {"unknown state",
         [](LDGameLogicData& d) {
             // Again a plain waiting token except for the state: the known ones are numbered 0 to
             // 3, and 7 is none of them.
             d.ChessInfo[0] =
                 R"({"HouseIndex":0,"ColorEnum":0,"StateEnum":7,"Index":0,"CountWalk":-1})";
         }},
        {"track index outside",
         [](LDGameLogicData& d) {
             // State 1 is a token on the track, where Index is a track cell, and 500 lies far past
             // the last one.
             d.ChessInfo[0] =
                 R"({"HouseIndex":0,"ColorEnum":0,"StateEnum":1,"Index":500,"CountWalk":5})";
         }},
        {"lane index outside",
         [](LDGameLogicData& d) {
             // In state 2, Index counts cells of the finishing lane instead of the track. A
             // finished token stands at 5 with 56 walked, so 40 with 90 lies beyond the end.
             d.ChessInfo[0] =
                 R"({"HouseIndex":0,"ColorEnum":0,"StateEnum":2,"Index":40,"CountWalk":90})";
         }},
        {"house place outside",
         [](LDGameLogicData& d) {
             // Seats have three tokens on this board, so house place 6 is out of range even though
             // the token is only waiting.
             d.ChessInfo[0] =
                 R"({"HouseIndex":6,"ColorEnum":0,"StateEnum":0,"Index":0,"CountWalk":-1})";
         }},
        {"two on one cell", [](LDGameLogicData& d) { d.ChessInfo[4] = d.ChessInfo[3]; }},
        {"seat missing", [](LDGameLogicData& d) { d.PlayerInfo.pop_back(); }},
        {"seat text cut", [](LDGameLogicData& d) { d.PlayerInfo[1] = "{\"IsLose\":"; }},
        {"seat colour twice", [](LDGameLogicData& d) { d.PlayerInfo[2] = d.PlayerInfo[1]; }},
        {"two persons",
         [](LDGameLogicData& d) {
             // Both texts keep the colour of the seat they replace, so colours stay unique and
             // only the second isUser is wrong.
             d.PlayerInfo[1] = R"({"PlayerColorEnum":1,"isUser":true})";
             d.PlayerInfo[2] = R"({"PlayerColorEnum":2,"isUser":true})";
         }},
        {"rank outside",
         [](LDGameLogicData& d) { d.PlayerInfo[1] = R"({"PlayerColorEnum":1,"WinIndex":9})"; }},
    };
    for (const auto& [what, edit] : edits) {
        // Each edit starts from a new copy, so the faults do not add up and a refusal belongs to
        // one edit alone.
        LDGameLogicData edited = good;
        edit(edited);
        // Only the presence of a reason is checked, so its wording can change freely, but it must
        // not be empty, because that means a fit.
        EXPECT_NE(LDMatchSnapshot::CheckFits(edited, table.board, 4), "") << what;
    }
}

}  // namespace
}  // namespace TARN::LUDO
