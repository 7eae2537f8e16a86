/*
 * Plays offline matches on a test profile, stores or edits their saves, and checks what a reopened
 * match screen makes of them. Several tests call playAndLeave, which runs one Screen and drops it,
 * and then open a second Screen on the same profile; a few steps later that match has either
 * resumed or begun anew. The stored save is the path by which a match passes from one screen to
 * the next. Table settings, profile values and the turn manager are static or shared, so they
 * outlive a Screen and must be set before it is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/LDChessboardController.h"
#include "board/LDIndexSliderController.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "data/LDGameHistoryData.h"
#include "data/LDGameLogicData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Transform.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDMatchSnapshot.h"
#include "match/LDPlayerController.h"
#include "match/LDPlayerResultManager.h"
#include "match/LDPopupGameController.h"
#include "match/LDPopupResultManager.h"
#include "match/LDTableController.h"
#include "match/LDTimePlayManager.h"
#include "match/LDTurnManager.h"
#include "tests/data/ProfileFixture.h"

namespace TARN::LUDO {
namespace {

using ACTION = LDEnumActionEmojiChat::ACTION;

// The match controller of a test screen: writes down the table-talk triggers.
class WatchedMatch : public LDGameLogicController {
public:
    std::vector<ACTION> actions;
    // Notes the trigger first and then runs the base behaviour, so a watched match still talks as
    // an ordinary one does. The order of the list is the order of the calls, which lets tests ask
    // whether START_GAME came first.
    void ActionEmojiChat(ACTION action, LDTurnEnum seat) override {
        actions.push_back(action);
        LDGameLogicController::ActionEmojiChat(action, seat);
    }
};

// One opening of the offline match screen on the fixture's profile, every seat played by
// the computer. Closing it is dropping it, as a killed application would.
struct Screen {
    explicit Screen(int seats) {
        // What the menu does before it opens the screen.
        LDBetteryManager::setCurrentTableIndex(LDBetteryManager::TableCurrent);
        // The turn manager is shared between screens, so this setting would leak into later tests
        // if the destructor did not switch it off again.
        LDTurnManager::getInstance()->setIsAuto(true);
        // The scene has to be registered before loadScene names it. The factory may be called for
        // several boards, so the one to watch is picked by object name: for 4 seats that is
        // "Board2", as the number is seats minus 2.
        runner.runtime().registerScene("game", [this, seats](eng::Runtime& rt) {
            LDGameSceneBuilder::Build(rt, [this, seats](eng::GameObject* object) {
                auto* made = object->add<WatchedMatch>();
                if (object->name() == "Board" + std::to_string(seats - 2)) game = made;
                return made;
            });
        });
        runner.runtime().loadScene("game");
    }
    ~Screen() { LDTurnManager::getInstance()->setIsAuto(false); }
    LDChessboardController& board() { return *game->ChessboardController; }

    eng::HeadlessRunner runner;
    // Stays null until the factory meets the board with the matching name. board() follows it
    // unchecked, so the seat count must belong to a board that the scene has.
    WatchedMatch* game = nullptr;
};

class ResumeTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        LDBetteryManager::setModeOnline(false);
        LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
        LDBetteryManager::setCurrentChessCount(2);
        LDBetteryManager::setCurrentBettery(100);
        // Has to agree with the Screen(4) used by the tests: table index 2 is the four-seat table.
        // Screen copies this value into the current table index.
        LDBetteryManager::TableCurrent = 2;
        LDDataManager::setPlayerChip(5000);
        LDDataManager::setPlayerName("Quinn");
    }

    // Plays a fresh match for a while and returns the last periodic save.
    LDGameLogicData playAndLeave(double realSeconds) {
        // The screen lives only inside this call, so when it returns the match is closed without
        // ExitGame and its save stays stored.
        Screen screen(4);
        screen.runner.runtime().time().setTimeScale(5);
        screen.runner.runFor(realSeconds);
        // The ASSERT_ macros need a function that returns void, so this helper uses EXPECT_ and
        // falls back to an empty record when nothing was saved. Callers then go on with that
        // record, and the failure is already reported.
        EXPECT_FALSE(screen.game->isEnd);
        EXPECT_EQ(screen.game->actions.front(), ACTION::START_GAME);
        const auto saved = LDDataManager::LoadGame();
        EXPECT_TRUE(saved);
        return saved.value_or(LDGameLogicData{});
    }
};

TEST_F(ResumeTest, AReopenedScreenGoesOnFromTheLastSave) {
    const LDGameLogicData saved = playAndLeave(30);
    const std::int64_t chips = LDDataManager::getPlayerChip();
    // Name, stake and table are all changed from what the match was played with. The checks below
    // can then tell which values come from the save (stake 100, table 2) and which from the
    // profile (the name).
    LDDataManager::setPlayerName("Renamed");
    LDBetteryManager::setCurrentBettery(7);
    LDBetteryManager::TableCurrent = 0;

    Screen screen(4);
    // Time runs at normal speed here and for three steps only, so the restored play time and
    // tokens can still be compared for equality with the save.
    screen.runner.step(3);
    ASSERT_TRUE(screen.game->isResumed);
    EXPECT_EQ(LDBetteryManager::getCurrentTableIndex(), 2);
    EXPECT_EQ(LDBetteryManager::getCurrentBettery(), 100);
    // The chips were read after the first match had begun, so its stake is already out of them and
    // a second one would show here.
    EXPECT_EQ(LDDataManager::getPlayerChip(), chips) << "a resumed match takes no stake";
    EXPECT_EQ(screen.game->StakesTaken, 0);
    for (ACTION action : screen.game->actions) EXPECT_NE(action, ACTION::START_GAME);
    EXPECT_EQ(LDTimePlayManager::getInstance()->GetTimePlay(), std::stoi(saved.TimePlay));

    // Takes a new record from the live match in the same format as the save, so that restored
    // state can be compared field by field.
    const LDGameLogicData now = LDMatchSnapshot::Of(*screen.game);
    EXPECT_EQ(now.ChessInfo, saved.ChessInfo);
    EXPECT_EQ(now.TurnIndex, saved.TurnIndex);
    const std::vector<PlaySaveInfo> before = saved.getPlayerInfo();
    const std::vector<PlaySaveInfo> after = now.getPlayerInfo();
    // Must be fatal, since the loop indexes both lists with one counter.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].PlayerColorEnum, before[i].PlayerColorEnum);
        EXPECT_EQ(after[i].ColorTableEnum, before[i].ColorTableEnum);
        EXPECT_EQ(after[i].ChipInGame, before[i].ChipInGame);
        EXPECT_EQ(after[i].isUser, before[i].isUser);
        // The person's seat is refreshed from the current profile, while the computer seats keep
        // the name, chips and style they were saved with.
        if (after[i].isUser) {
            EXPECT_EQ(after[i].PlayerName, "Renamed");
            EXPECT_EQ(after[i].PlayerChip, chips);
            EXPECT_EQ(after[i].AIStyle, 0);
        } else {
            EXPECT_EQ(after[i].PlayerName, before[i].PlayerName);
            EXPECT_EQ(after[i].PlayerChip, before[i].PlayerChip);
            EXPECT_EQ(after[i].AIStyle, before[i].AIStyle);
        }
    }
    // Every token stands where its record says.
    for (const LDChessManager* chess : screen.board().ReturnListChess()) {
        const LDChessboradIndex* cell = screen.board().CellOf(chess);
        // A token without a cell has nothing to check, and safe cells are left out. On other cells
        // the link must hold both ways: the token leads to the cell and the cell back to the same
        // token.
        if (cell != nullptr && !cell->isSafe) {
            EXPECT_EQ(cell->ChessManager, chess);
        }
    }

    // And the match plays on from there, saving as it goes.
    screen.runner.runtime().time().setTimeScale(5);
    screen.runner.runFor(20);
    const auto later = LDDataManager::LoadGame();
    ASSERT_TRUE(later);
    EXPECT_NE(later->ChessInfo, saved.ChessInfo);
    // Play time is stored as text in whole seconds. Over 20 seconds of running it must grow by at
    // least 19, which leaves room for the last save being slightly older than the live match.
    EXPECT_GT(std::stoi(later->TimePlay), std::stoi(saved.TimePlay) + 18);
}

TEST_F(ResumeTest, AFinishedSeatIsBackInItsRankSlotAndNotPaidAgain) {
    LDGameLogicData saved = playAndLeave(5);
    // Seat 2 had brought all its tokens home and taken first place.
    const int max = LDConfig::GAMEPLAY::KEY_INDEX_MAX()[2];
    // The token records lie in groups of four by colour, so colour 2 owns entries 8 to 11. Each is
    // given a walk of max + 4.
    for (int slot = 0; slot < 4; ++slot)
        saved.ChessInfo[8 + slot] = R"({"HouseIndex":)" + std::to_string(slot) +
                                    R"(,"ColorEnum":2,"StateEnum":3,"Index":5,"CountWalk":)" +
                                    std::to_string(max + 4) + "}";
    // getPlayerInfo returns parsed copies, so a change to the winner reaches the save only when
    // the record is written back into PlayerInfo below.
    PlaySaveInfo winner = saved.getPlayerInfo()[2];
    winner.WinIndex = 1;
    winner.ChipInGame = 300;
    saved.PlayerInfo[2] = eng::JsonRecord::write(winner);
    // Fixes the turn on a seat that is still playing, so the check further down does not depend on
    // where the five seconds of play happened to stop.
    saved.TurnIndex = "PLAYER_3";
    LDDataManager::SaveGame(saved);

    Screen screen(4);
    screen.runner.step(3);
    ASSERT_TRUE(screen.game->isResumed);
    LDPlayerController* seat = screen.game->ListPlayer[2].get();
    // WinIndex counts from 1 and the slots from 0, so first place is slot 0. The table
    // controller's index, checked at the end, also counts from 0.
    EXPECT_EQ(screen.game->RankSlots[0], seat);
    EXPECT_EQ(screen.game->GetWinIndex(), 1);
    // The prize of 300 is shown as the seat's result, but its chips must equal the saved number;
    // paying again would raise them.
    EXPECT_EQ(seat->PlayerManager.PlayerChip, winner.PlayerChip);
    EXPECT_EQ(seat->PlayerManager.ChipInGame, 300);
    const std::vector<LDTurnEnum> order = LDTurnManager::getInstance()->getListPlayer();
    // A finished seat must be missing from the turn order, or the match would wait on a seat with
    // no token left to move.
    EXPECT_EQ(std::count(order.begin(), order.end(), LDTurnEnum::PLAYER_2), 0);
    EXPECT_EQ(LDTurnManager::getInstance()->getCurrentTurn(), LDTurnEnum::PLAYER_3);
    const LDPopupResultManager& popup = *screen.game->PopupGameController->PopupResultManager;
    EXPECT_TRUE(popup.ListPlayer[0]->isVisible);
    EXPECT_EQ(popup.ListPlayer[0]->PlayerName, winner.PlayerName);
    EXPECT_FALSE(popup.ListPlayer[1]->isVisible);
    EXPECT_EQ(screen.game->TableControllers[2]->getWinIndex(), 0);
}

TEST_F(ResumeTest, ATokenSavedOnASlideCellStandsAtTheSlideEnd) {
    LDGameLogicData saved = playAndLeave(2);
    const int start = LDConfig::GAMEPLAY::KEY_INDEX_START()[2][1];
    // Entries 4 to 7 are the tokens of colour 1. All four are first put back to a walk of -1, then
    // the first one alone is set on the track, so no other token of that colour can be on the cell
    // under test.
    for (int slot = 0; slot < 4; ++slot)
        saved.ChessInfo[4 + slot] = R"({"HouseIndex":)" + std::to_string(slot) +
                                    R"(,"ColorEnum":1,"StateEnum":0,"Index":0,"CountWalk":-1})";
    // Index and walk have to agree: a token that has walked 3 cells from its start stands at start
    // + 3.
    saved.ChessInfo[4] = R"({"HouseIndex":0,"ColorEnum":1,"StateEnum":1,"Index":)" +
                         std::to_string(start + 3) + R"(,"CountWalk":3})";
    LDDataManager::SaveGame(saved);

    // Building the screen does not yet resume the match; that happens in the steps below. The
    // slide can therefore still be added in between.
    Screen screen(4);
    // The slide is part of the screen: it exists before the match starts.
    LDChessboradIndex* cell = screen.board().ListIndex[start + 3];
    auto* slide = screen.runner.runtime()
                      .createObject("Slide", cell->gameObject())
                      ->add<LDIndexSliderController>();
    // The last point of the path is where the token must end up, at (7, 8, 0), though its Index
    // remains that of the cell the slide hangs on.
    slide->ListSlider = {{1, 2, 0}, {7, 8, 0}};
    screen.runner.step(3);
    ASSERT_TRUE(screen.game->isResumed);
    const LDChessManager* token = screen.board().ReturnCurrentListChess(LDTurnEnum::PLAYER_1)[0];
    EXPECT_EQ(token->Index, start + 3);
    EXPECT_EQ(token->transform().position(), (eng::Vec3{7, 8, 0}));
    EXPECT_EQ(screen.board().ListIndex[start + 3]->ChessManager, token);
}

// A stored match that is cut short or edited to no longer fit is reported and deleted, and
// the screen starts a new match with its stakes and greeting.
TEST_F(ResumeTest, ABrokenSaveIsDeletedAndANewMatchStarts) {
    const LDGameLogicData saved = playAndLeave(3);
    const std::string text = saved.ToJson();
    LDGameLogicData moreSeats = saved;
    // Gives five seat records to a four-seat table. This text is well-formed, so it can be turned
    // down only by comparing its content with the table, as with the two edits below.
    moreSeats.PlayerInfo.push_back(moreSeats.PlayerInfo.back());
    LDGameLogicData otherTable = saved;
    otherTable.TableIndex = "9";
    LDGameLogicData offBoard = saved;
    offBoard.ChessInfo[0] =
        R"({"HouseIndex":0,"ColorEnum":0,"StateEnum":1,"Index":4000,"CountWalk":2})";
    // The cases run from text that cannot be parsed, through a list where a record is expected, to
    // complete records with one value that does not fit.
    const std::vector<std::string> broken = {text.substr(0, text.size() / 2),
                                             "",
                                             "[]",
                                             moreSeats.ToJson(),
                                             otherTable.ToJson(),
                                             offBoard.ToJson()};
    for (const std::string& stored : broken) {
        // Writes the text straight under the save's key, because SaveGame takes a record and could
        // not store half of one.
        storeRaw(LDDataManager::KEY_SAVE_GAME, stored);
        LDBetteryManager::TableCurrent = 2;
        // Read afresh in each round, since each new match takes 100 and the six rounds together
        // take 600.
        const std::int64_t chips = LDDataManager::getPlayerChip();
        Screen screen(4);
        screen.runner.step(3);
        EXPECT_FALSE(screen.game->isResumed) << stored;
        EXPECT_EQ(LDDataManager::getPlayerChip(), chips - 100) << "a new match takes its stake";
        // Must be fatal: front() on an empty list is undefined.
        ASSERT_FALSE(screen.game->actions.empty());
        EXPECT_EQ(screen.game->actions.front(), ACTION::START_GAME);
        EXPECT_EQ(LDBetteryManager::getCurrentTableIndex(), 2);
    }
}

TEST_F(ResumeTest, LeavingARunningMatchWritesAHistoryEntryAndDeletesTheSave) {
    Screen screen(4);
    screen.runner.runtime().time().setTimeScale(5);
    screen.runner.runFor(4);
    ASSERT_TRUE(LDDataManager::isHasFileSaveGame());
    // Read after the match has begun, so the 100 expected to go on leaving is counted from here
    // and not from the opening balance.
    const std::int64_t chips = LDDataManager::getPlayerChip();
    screen.game->ExitGame();
    EXPECT_FALSE(LDDataManager::isHasFileSaveGame());
    EXPECT_EQ(LDDataManager::getPlayerChip(), chips - 100);
    const auto history = LDDataManager::LoadHistory();
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 1u);
    const LDGameHistoryData& entry = history->front();
    EXPECT_EQ(entry.Bettery, "100");
    EXPECT_EQ(entry.IsUserWin, "False");
    // Four seats with four tokens each.
    EXPECT_EQ(entry.ChessInfo.size(), 16u);
    EXPECT_EQ(entry.ChessInfoList, entry.ChessInfo);
    EXPECT_EQ(entry.PlayerInfo.size(), 4u);
    EXPECT_EQ(entry.getChipInGame(), "-100");
    // Nothing is saved once the match is left.
    screen.runner.runFor(3);
    EXPECT_FALSE(LDDataManager::isHasFileSaveGame());
}

// The room's copy refreshes names, avatars, chips, prizes and misses of the seats this device
// has, puts the tokens where the copy says, and leaves colours and ranks as they are here.
TEST_F(ResumeTest, AnOnlineRebuildKeepsThisDevicesColoursAndRanks) {
    LDGameLogicData room = playAndLeave(4);
    Screen screen(4);
    screen.runner.step(3);
    LDGameLogicController& game = *screen.game;
    // Periodic saving and the running match are halted first, so that nothing but LoadGameOnline
    // changes the seats and tokens between the snapshot and the checks.
    game.PeriodicSave = false;
    game.StopAll();
    const std::vector<PlaySaveInfo> here = LDMatchSnapshot::Of(game).getPlayerInfo();
    std::vector<PlaySaveInfo> seats = room.getPlayerInfo();
    // Each field gets a value that can be told from the local one. Colour and rank are changed as
    // well, and these two must be ignored by the rebuild.
    for (std::size_t i = 0; i < seats.size(); ++i) {
        seats[i].PlayerName = "Room " + std::to_string(i);
        seats[i].PlayerChip = 1000 + static_cast<std::int64_t>(i);
        seats[i].ChipInGame = 7;
        seats[i].MissCount = 2;
        seats[i].PlayerColorEnum = LDTurnEnum::PLAYER_5;
        seats[i].WinIndex = 3;
        room.PlayerInfo[i] = eng::JsonRecord::write(seats[i]);
    }
    // The first index is the four-seat table and the second the colour. Colour 3 owns token
    // entries 12 to 15, so entry 12 is its first token.
    const int start = LDConfig::GAMEPLAY::KEY_INDEX_START()[2][3];
    room.ChessInfo[12] = R"({"HouseIndex":0,"ColorEnum":3,"StateEnum":1,"Index":)" +
                         std::to_string(start + 1) + R"(,"CountWalk":1})";
    room.TurnIndex = "PLAYER_2";
    LDBetteryManager::setModeOnline(true);
    LDGameLogicController::IsLocalColour = [](LDTurnEnum colour) {
        return colour == LDTurnEnum::PLAYER_1;
    };
    // The hook answers true once and false afterwards: 1 > 0 on the first call, 0 > 0 on the
    // second.
    int masterActions = 1;
    LDGameLogicController::ActionDiceMaster = [&] { return masterActions-- > 0; };
    game.LoadGameOnline(room);
    // The hooks are static and one refers to a local variable, so they must be cleared before the
    // test returns. For that reason no ASSERT_ belongs between setting and clearing them.
    LDGameLogicController::IsLocalColour = nullptr;
    LDGameLogicController::ActionDiceMaster = nullptr;
    LDBetteryManager::setModeOnline(false);

    for (std::size_t i = 0; i < game.ListPlayer.size(); ++i) {
        const LDPlayerManager& record = game.ListPlayer[i]->PlayerManager;
        EXPECT_EQ(record.PlayerName, "Room " + std::to_string(i));
        EXPECT_EQ(record.PlayerChip, 1000 + static_cast<std::int64_t>(i));
        EXPECT_EQ(record.ChipInGame, 7);
        EXPECT_EQ(record.MissCount, 2);
        EXPECT_EQ(record.PlayerColorEnum, here[i].PlayerColorEnum);
        EXPECT_EQ(record.WinIndex, here[i].WinIndex);
        // Seat 1 is the person's because IsLocalColour accepted PLAYER_1; the record and the
        // controller must agree on it.
        EXPECT_EQ(record.isUser, i == 1);
        EXPECT_EQ(game.ListPlayer[i]->isUser, i == 1);
    }
    const LDChessManager* token = screen.board().ReturnCurrentListChess(LDTurnEnum::PLAYER_3)[0];
    EXPECT_EQ(token->Index, start + 1);
    EXPECT_EQ(screen.board().ListIndex[start + 1]->ChessManager, token);
    EXPECT_EQ(LDTurnManager::getInstance()->getCurrentTurn(), LDTurnEnum::PLAYER_2);
}

TEST_F(ResumeTest, TheResultPopupOpensThreeSecondsAfterTheMatchStops) {
    Screen screen(4);
    screen.runner.step(3);
    const LDPopupResultManager& popup = *screen.game->PopupGameController->PopupResultManager;
    screen.game->StopGame();
    EXPECT_TRUE(screen.game->PopupGameController->isEnd);
    EXPECT_FALSE(LDDataManager::isHasFileSaveGame());
    // The two runs stop at 2.95 and 3.05 seconds, one just before and one just after the popup is
    // due.
    screen.runner.runFor(2.95);
    EXPECT_FALSE(popup.isShow);
    screen.runner.runFor(0.1);
    EXPECT_TRUE(popup.isShow);
    EXPECT_TRUE(popup.Anim->getBool(eng::Animator::kOpen));
    // Stopped, the match saves nothing more.
    screen.runner.runFor(2);
    EXPECT_FALSE(LDDataManager::isHasFileSaveGame());
}

TEST_F(ResumeTest, TheFirstSaveComesOneRealSecondAfterTheStart) {
    Screen screen(4);
    // Triple speed separates the two clocks. At 0.95 real seconds the game clock has reached 2.85,
    // so a first save timed by game time would already be there.
    screen.runner.runtime().time().setTimeScale(3);
    screen.runner.runFor(0.95);
    EXPECT_FALSE(LDDataManager::isHasFileSaveGame());
    screen.runner.runFor(0.1);
    EXPECT_TRUE(LDDataManager::isHasFileSaveGame());
}

}  // namespace
}  // namespace TARN::LUDO
