/*
 * Follows a finished match from its record to the screen: how LDGameHistoryData is made from a
 * save or from live records, how the store limits and orders entries, and how the list, a row and
 * the board view present them. Seats and pieces travel as JSON texts inside the entry, so the
 * helpers seat() and entry() write them by hand. The store keeps the oldest entry first and the
 * list shows the newest first, so a row's index is a position in the store and not on the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LDChessboardController.h"
#include "data/LDGameHistoryData.h"
#include "data/LDGameLogicData.h"
#include "engine/Animator.h"
#include "engine/HeadlessRunner.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "shell/LDHistoryController.h"
#include "shell/LDPopupChessboardManager.h"
#include "shell/LDPopupHistoryManager.h"
#include "tests/data/ProfileFixture.h"

namespace TARN::LUDO {
namespace {

// Writes one player record as the JSON text an entry carries. The won chips go to ChipInGame and
// table goes to ColorTableEnum, the two values later read back for the user's seat.
std::string seat(int colour, bool user, long long won, int table = 0) {
    return R"({"IsLose":false,"WinIndex":0,"PlayerName":"S","PlayerChip":10,"PlayerAvatarID":1,)"
           R"("ID_FB":"","PlayerColorEnum":)" +
           std::to_string(colour) + R"(,"AIStyle":0,"isUser":)" + (user ? "true" : "false") +
           R"(,"ChipInGame":)" + std::to_string(won) + R"(,"ColorTableEnum":)" +
           std::to_string(table) + R"(,"MissCount":0,"MissCountOffline":0,"CountTurnOffline":0})";
}

// A lost match with a fixed end time, so that texts containing the time can be compared exactly.
LDGameHistoryData entry(const std::string& bet, std::vector<std::string> seats) {
    LDGameHistoryData data;
    data.Bettery = bet;
    data.IsUserWin = "False";
    data.TimeEnd = "12/1/2026 1:00:00 PM";
    data.PlayerInfo = std::move(seats);
    return data;
}

using HistoryTest = ProfileFixture;

// A save given up early becomes a loss that keeps its bet, pieces and seats, while the end time is
// the fixture's present time. The two extra lists stay empty although the save filled
// PlayerInfoList.
TEST_F(HistoryTest, AnAbandonedSavedMatchIsALossEndedNowWithTheSavedBetAndSeats) {
    LDGameLogicData saved;
    saved.Bettery = "2500";
    saved.ChessInfo = {R"({"HouseIndex":1,"ColorEnum":0,"StateEnum":0,"Index":0,"CountWalk":-1})"};
    // The user sits second here. Colour and chips must therefore be found through isUser: taking
    // the first seat would give table 0 and no winnings instead of BLUE and +300.
    saved.PlayerInfo = {seat(1, false, 0), seat(0, true, 300, 2)};
    saved.PlayerInfoList = saved.PlayerInfo;
    const LDGameHistoryData made(saved);
    EXPECT_EQ(made.Bettery, "2500");
    EXPECT_EQ(made.IsUserWin, "False");
    EXPECT_EQ(made.TimeEnd, "12/23/2026 6:00:30 PM");
    EXPECT_EQ(made.PlayerInfo, saved.PlayerInfo);
    EXPECT_TRUE(made.PlayerInfoList.empty());
    EXPECT_TRUE(made.ChessInfoList.empty());
    EXPECT_EQ(made.getColorEnum(), LDColorTableEnum::BLUE);
    EXPECT_EQ(made.getChipInGame(), "+300");
    ASSERT_EQ(made.getChessInfo().size(), 1u);
    EXPECT_EQ(made.getChessInfo()[0].HouseIndex, 1);

    // From the live records: the person won when their seat comes first.
    LDBetteryManager::setCurrentBettery(40);
    // With no save to copy from, the bet is the current one, 40, and the result follows from the
    // seat order: the user in first place means a win.
    const LDGameHistoryData won({}, {seat(2, true, 80), seat(0, false, 0)});
    EXPECT_EQ(won.IsUserWin, "True");
    EXPECT_EQ(won.Bettery, "40");
    EXPECT_EQ(won.PlayerInfoList, won.PlayerInfo);
    const LDGameHistoryData lost({}, {seat(0, false, 80), seat(2, true, 0)});
    EXPECT_EQ(lost.IsUserWin, "False");
    // Without a user seat the getters fall back to RED and an empty text.
    const LDGameHistoryData nobody({}, {seat(0, false, 80)});
    EXPECT_EQ(nobody.getColorEnum(), LDColorTableEnum::RED);
    EXPECT_EQ(nobody.getChipInGame(), "");
}

TEST_F(HistoryTest, TheStoreKeepsTheNewestTwentyAndTheQueueIsJsonOfJsonTexts) {
    // Entries 1 to 21 go in, one more than the store holds. Entry 1 drops out, which leaves 2 at
    // the front and 21 at the back.
    for (int i = 1; i <= 21; ++i) LDDataManager::SaveHistory(entry(std::to_string(i), {}));
    newRun();
    const auto history = LDDataManager::LoadHistory();
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 20u);
    EXPECT_EQ(history->front().Bettery, "2");
    EXPECT_EQ(history->back().Bettery, "21");
    EXPECT_EQ(LDDataManager::LoadHistoryIndex(0)->Bettery, "2");
    // Valid positions run from 0 to 19, so 20 gives an empty result instead of an entry.
    EXPECT_FALSE(LDDataManager::LoadHistoryIndex(20));
    // Each entry is first written as a JSON text of its own and then stored as a string in the
    // outer array, which is why its quotes come out escaped.
    const LDQueueGameHistoryData queue({entry("7", {})});
    EXPECT_EQ(eng::JsonRecord::write(queue),
              R"({"QueueHistory":["{\"Bettery\":\"7\",\"IsUserWin\":\"False\",)"
              R"(\"TimeEnd\":\"12/1/2026 1:00:00 PM\",\"ChessInfo\":[],\"ChessInfoList\":[],)"
              R"(\"PlayerInfo\":[],\"PlayerInfoList\":[]}"]})");
}

TEST_F(HistoryTest, RowsGoNewestFirstInAContentAreaThatGrowsBeyondSixEntries) {
    eng::HeadlessRunner runner;
    auto* popup = runner.runtime().createObject("PopupHistory")->add<LDPopupHistoryManager>();
    struct Case {
        int entries;
        float height;
    };
    // The height stays at 1000 for up to six entries and grows by 160 for each one beyond: 7 give
    // 1000 + 160 = 1160, and 20 give 1000 + 14 * 160 = 3240.
    for (const Case c : {Case{0, 1000}, Case{6, 1000}, Case{7, 1160}, Case{20, 3240}}) {
        std::vector<LDGameHistoryData> list;
        for (int i = 0; i < c.entries; ++i) list.push_back(entry(std::to_string(i), {}));
        popup->Load(list);
        // A frame runs before the children are counted, because the same popup is loaded again in
        // each round and the old rows must be gone by then.
        runner.step();
        EXPECT_EQ(popup->Content->transform().size().y, c.height) << c.entries;
        ASSERT_EQ(popup->Content->childCount(), static_cast<std::size_t>(c.entries)) << c.entries;
        // With no entries there are no rows, and front() and back() below need at least one.
        if (c.entries == 0) continue;
        const auto& rows = popup->Rows();
        // The first row holds the last stored entry: with 7 entries it has index 6, and the bottom
        // row has index 0.
        EXPECT_EQ(rows.front()->index, c.entries - 1);
        EXPECT_EQ(rows.front()->TxtBettery->text(), std::to_string(c.entries - 1));
        // The first row lies 100 below the top edge, measured from the middle of the area: 400 for
        // a height of 1000, 480 for 1160. Each following row is lower by the row height and a gap
        // of 10.
        EXPECT_EQ(rows.front()->transform().localPosition().y, c.height * 0.5f - 100);
        if (c.entries > 1) {
            EXPECT_EQ(rows[1]->transform().localPosition().y,
                      c.height * 0.5f - 100 - rows.front()->Height - 10);
        }
        EXPECT_EQ(rows.back()->index, 0);
    }
    // A missing history must clear the twenty rows left by the last round, just as an empty one
    // would.
    popup->Load(std::nullopt);
    runner.step();
    EXPECT_EQ(popup->Content->childCount(), 0u);
}

TEST_F(HistoryTest, ARowShowsBetTimeChipGainAndResult) {
    eng::HeadlessRunner runner;
    auto* row = runner.runtime().createObject("Row")->add<LDHistoryController>();
    struct Case {
        long long won;
        const char* isUserWin;
        const char* chip;
        const char* result;
    };
    // Gains carry a plus sign, zero has no sign and losses a minus, with dots between the
    // thousands. The three backspace characters before Lose are part of the expected text.
    for (const Case c : {Case{1500, "True", "+1.500", "Win"}, Case{0, "False", "0", "\b\b\bLose"},
                         Case{-2000, "False", "-2.000", "\b\b\bLose"}}) {
        // The other seat holds 5 chips, which must not appear: the row shows the chips of the
        // user's seat. One row object serves all cases, so each Load() must replace every text of
        // the one before.
        LDGameHistoryData data = entry("1234567", {seat(0, false, 5), seat(1, true, c.won)});
        data.IsUserWin = c.isUserWin;
        row->Load(data);
        EXPECT_EQ(row->TxtBettery->text(), "1.234.567");
        EXPECT_EQ(row->TxtTimeEnd->text(), "12/1/2026 1:00:00 PM");
        EXPECT_EQ(row->TxtChipInGame->text(), c.chip);
        EXPECT_EQ(row->TxtResult->text(), c.result);
    }
}

TEST_F(HistoryTest, TheBoardViewPutsEachRecordOnItsCell) {
    eng::HeadlessRunner runner;
    LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
    auto* view = runner.runtime().createObject("PopupChessboard")->add<LDPopupChessboardManager>();
    LDChessboardController& board = *view->Chessboard;
    ASSERT_EQ(board.ReturnListChess().size(), 16u);
    LDGameHistoryData data = entry("1", {});
    // The first three records put one piece on track cell 20, one on cell 3 of an end lane and one
    // in its waiting place.
    data.ChessInfo = {
        R"({"HouseIndex":0,"ColorEnum":1,"StateEnum":1,"Index":20,"CountWalk":7})",
        R"({"HouseIndex":2,"ColorEnum":3,"StateEnum":2,"Index":3,"CountWalk":53})",
        R"({"HouseIndex":1,"ColorEnum":0,"StateEnum":0,"Index":0,"CountWalk":-1})",
        // Records that fit no cell of the view are left out.
        R"({"HouseIndex":1,"ColorEnum":2,"StateEnum":1,"Index":900,"CountWalk":7})",
        R"({"HouseIndex":9,"ColorEnum":2,"StateEnum":1,"Index":4,"CountWalk":7})",
        R"({"HouseIndex":0,"ColorEnum":8,"StateEnum":1,"Index":4,"CountWalk":7})",
        "{\"HouseIndex\":",
    };
    view->Load(data);
    const LDChessManager* running = board.ReturnCurrentListChess(LDTurnEnum::PLAYER_1)[0];
    EXPECT_EQ(running->StateEnum, LDChessStateEnum::RUN);
    EXPECT_EQ(board.ListIndex[20]->ChessManager, running);
    EXPECT_EQ(running->transform().position(), board.ListIndex[20]->transform().position());
    const LDChessManager* lane = board.ReturnCurrentListChess(LDTurnEnum::PLAYER_3)[2];
    EXPECT_EQ(lane->StateEnum, LDChessStateEnum::IN_STABLE);
    EXPECT_TRUE(board.ReturnCurrentListEnd(LDTurnEnum::PLAYER_3)[3]->isFill);
    // This is the piece that the record with index 900 names. It still waits, so a record that
    // cannot be placed leaves its piece untouched.
    EXPECT_EQ(board.ReturnCurrentListChess(LDTurnEnum::PLAYER_2)[1]->StateEnum,
              LDChessStateEnum::WAIT);
    // Tapping a row shows the stored entry of that row.
    LDDataManager::SaveHistory(entry("1", {}));
    // Saved second, so it stands at position 1 of the store, the index given to the row below.
    LDDataManager::SaveHistory(data);
    auto* row = runner.runtime().createObject("Row")->add<LDHistoryController>();
    row->PopupChessboard = view;
    row->index = 1;
    // Empties the board first, so that the piece found on cell 20 after the click must come from
    // the stored entry.
    view->Load(entry("3", {}));
    row->Click();
    EXPECT_TRUE(view->Anim->getBool(eng::Animator::kOpen));
    EXPECT_EQ(board.ListIndex[20]->ChessManager, running);
    // Loading another entry starts from an empty board.
    view->Load(entry("2", {}));
    EXPECT_EQ(board.ListIndex[20]->ChessManager, nullptr);
    EXPECT_EQ(running->StateEnum, LDChessStateEnum::WAIT);
}

}  // namespace
}  // namespace TARN::LUDO
