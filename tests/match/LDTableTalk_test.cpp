/*
 * Checks who sends emoji and phrase bubbles at the table, when they come, where they stand and
 * what they show. SetUp seats four players but keeps the match from starting, so a bubble appears
 * only after a test triggers one directly, through a button or through a prepared board move.
 * Tests then advance the runner's clock and read the live bubbles with bubbles(). Reactions depend
 * on random draws and delays, so the run times are chosen to fall between the latest arrival and
 * the earliest disappearance.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../data/ProfileFixture.h"
#include "board/LDChessboardController.h"
#include "board/LDDiceController.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDKeyValueJson.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "match/LDChatManager.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDPlayerController.h"
#include "match/LDPopupChatEmoji.h"
#include "match/LDPopupChatText.h"
#include "match/LDPopupGameController.h"
#include "match/LDProbabilityPlayer.h"
#include "match/LDTurnManager.h"
#include "match/LDUIPlayerController.h"

namespace TARN::LUDO {
namespace {

using ACTION = LDEnumActionEmojiChat::ACTION;
using PROBABILITY_ACTION = LDEnumProbability::PROBABILITY_ACTION;

// A seated four-seat table whose match does not run, with 22 emoji pictures and 20 phrases,
// so that each reaction can be watched alone.
class TableTalk : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // A fixed seed makes the draws repeat from run to run, so the counts and delays below do
        // not vary by chance.
        LDProbabilityPlayer::TalkRandom().reseed(3);
        runner = std::make_unique<eng::HeadlessRunner>(30);
        LDBetteryManager::setModeOnline(false);
        LDBetteryManager::setCurrentRule(LDRuleEnum::INDIA);
        LDBetteryManager::setCurrentChessCount(2);
        LDBetteryManager::setCurrentTableIndex(2);
        runner->runtime().registerScene("game", [this](eng::Runtime& rt) {
            screen = LDGameSceneBuilder::Build(rt);
            game = screen->GetGameLogicController();
            // Set while the scene is being built, before the first step could start the match.
            game->StartsMatch = false;
            popups = game->PopupGameController.get();
            auto* emoji =
                rt.createObject("PopupChatEmoji", popups->gameObject())->add<LDPopupChatEmoji>();
            auto* text =
                rt.createObject("PopupChatText", popups->gameObject())->add<LDPopupChatText>();
            // Plain numbered names let a test read the index back from a bubble: "Emoji/13" is
            // entry 13.
            for (int i = 0; i < 22; ++i) emoji->ListEmoji.push_back("Emoji/" + std::to_string(i));
            for (int i = 0; i < 20; ++i) text->ListEmoji.push_back("Phrase " + std::to_string(i));
            emoji->GameController = text->GameController = screen;
            popups->PopupChatEmoji = emoji;
            popups->PopupChatText = text;
        });
        runner->runtime().loadScene("game");
        // The first step lets the popups start and fill their pickers from the lists given above.
        // LoadPlayer then seats the players, which has to be asked for because the match does not
        // start.
        runner->step();
        game->LoadPlayer();
        person = game->getUser();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use person
        // unchecked.
        ASSERT_NE(person, nullptr);
    }
    void TearDown() override {
        // Destroys the scene, after which the raw pointers of this fixture no longer point to
        // anything.
        runner.reset();
        ProfileFixture::TearDown();
    }

    // The bubbles alive now: each with its content and where it stands.
    struct Bubble {
        std::string content;
        eng::Vec3 position;
    };
    // Returns emoji bubbles before phrase bubbles, each in the order of their popup's children.
    // The contents are copies, so they may be kept after the bubbles are gone.
    std::vector<Bubble> bubbles() const {
        std::vector<Bubble> out;
        for (const eng::GameObject* panel :
             {popups->PopupChatEmoji->gameObject(), popups->PopupChatText->gameObject()})
            for (std::size_t i = 0; i < panel->childCount(); ++i) {
                const eng::GameObject* child = panel->child(i);
                // Bubbles that have ended may still be children of the popup for a while and must
                // not be counted.
                if (!child->activeSelf() || child->destroying()) continue;
                // The emoji is read from the bubble's own image, while a phrase is read from a
                // text below the bubble.
                if (const auto* picture = child->get<eng::Image>();
                    picture != nullptr && child->name() == "BubbleEmoji")
                    out.push_back({picture->picture(), child->transform().position()});
                if (child->name() == "BubbleText")
                    out.push_back(
                        {child->getInChildren<eng::Text>()->text(), child->transform().position()});
            }
        return out;
    }
    // Returns computer seat k in list order, counting from 0. The person is passed over without
    // being counted, because seen grows only when the first condition holds. With three computers
    // k runs from 0 to 2, and a larger k gives null.
    LDPlayerController* computer(int k) const {
        int seen = 0;
        for (LDPlayerController* seat : game->ListPlayer)
            if (seat != person && seen++ == k) return seat;
        return nullptr;
    }
    static eng::Vec3 chat(const LDPlayerController* seat) {
        return seat->ChatPosition->transform().position();
    }

    std::unique_ptr<eng::HeadlessRunner> runner;
    LDGameController* screen = nullptr;
    LDGameLogicController* game = nullptr;
    LDPopupGameController* popups = nullptr;
    LDPlayerController* person = nullptr;
};

TEST(ProbabilityAction, ThirtyPercentEmojiThirtyPercentPhraseFortyNothing) {
    std::map<PROBABILITY_ACTION, int> counts;
    // Goes through 2 × 1000 input pairs once each, so the shares are exact: 600 of 2000 is 30 %
    // and 800 is 40 %.
    for (int c = 0; c < 2; ++c)
        for (int a = 0; a < 1000; ++a) ++counts[LDProbabilityPlayer::ActionFor(a, c)];
    EXPECT_EQ(counts[PROBABILITY_ACTION::EMOJI_ACTION], 600);
    EXPECT_EQ(counts[PROBABILITY_ACTION::CHAT_ACTION], 600);
    EXPECT_EQ(counts[PROBABILITY_ACTION::NONE_ACTION], 800);
    // The edges differ with the second argument. With 1, nothing is sent from 700 on, which is 300
    // values; with 0, from 500 on, which is 500 values. Together they make up the 800 counted
    // above.
    EXPECT_EQ(LDProbabilityPlayer::ActionFor(699, 1), PROBABILITY_ACTION::EMOJI_ACTION);
    EXPECT_EQ(LDProbabilityPlayer::ActionFor(700, 1), PROBABILITY_ACTION::NONE_ACTION);
    EXPECT_EQ(LDProbabilityPlayer::ActionFor(498, 0), PROBABILITY_ACTION::EMOJI_ACTION);
    EXPECT_EQ(LDProbabilityPlayer::ActionFor(499, 0), PROBABILITY_ACTION::CHAT_ACTION);
    EXPECT_EQ(LDProbabilityPlayer::ActionFor(500, 0), PROBABILITY_ACTION::NONE_ACTION);
}

TEST_F(TableTalk, ABubbleFliesFromOwnerToTargetAndIsGoneAfterThreePointTwoSeconds) {
    LDPlayerController* from = computer(0);
    LDPlayerController* to = computer(1);
    // The target's colour comes before the owner's, so the bubble starts at the last argument's
    // seat.
    game->SendEmojiMP(5, to->PlayerManager.PlayerColorEnum, from->PlayerManager.PlayerColorEnum);
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(bubbles()[0].content, "Emoji/5");
    EXPECT_EQ(bubbles()[0].position, chat(from));
    // The flight takes 1.2 seconds; the tiny extra gets past rounding in the summed frame times.
    runner->runFor(1.2 + 1e-6);
    EXPECT_EQ(bubbles()[0].position, chat(to));
    // Brings the total to 3.1 seconds, and the next run to 3.25, so the end at 3.2 lies between
    // the two checks.
    runner->runFor(3.1 - 1.2);
    EXPECT_EQ(bubbles().size(), 1u);
    runner->runFor(0.15);
    EXPECT_TRUE(bubbles().empty());
}

TEST_F(TableTalk, ThePersonsChatButtonsAimAtTheirSeatAndTheBubbleStaysThere) {
    auto* panel = person->gameObject()->getInChildren<LDUIPlayerController>();
    ASSERT_NE(panel, nullptr);
    // Starts with another seat as target, so the check after the tap can pass only if the button
    // changed it.
    LDChatManager::CurrentTarget = computer(0)->PlayerManager.PlayerColorEnum;
    EXPECT_TRUE(panel->ChatText->click());
    EXPECT_EQ(LDChatManager::CurrentTarget, person->PlayerManager.PlayerColorEnum);
    const eng::Animator* picker = popups->PopupChatText->Anim;
    EXPECT_TRUE(picker->getBool(eng::Animator::kOpen));
    popups->PopupChatText->SendText(4);
    EXPECT_FALSE(picker->getBool(eng::Animator::kOpen));
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(bubbles()[0].content, "Phrase 4");
    runner->runFor(2);
    EXPECT_EQ(bubbles()[0].position, chat(person));
    // Computer seats have no chat buttons to tap.
    const auto* other = computer(0)->gameObject()->getInChildren<LDUIPlayerController>(true);
    EXPECT_FALSE(other->ChatEmoji->gameObject()->activeSelf());
}

TEST_F(TableTalk, ComputersReactToTheFirstFinishWithAWinEmojiThreeToFiveSecondsLater) {
    const std::vector<int> win = LDConfig::GAMEPLAY::KEY_EMOJI_WIN();
    // Eight rounds take the three computers in turn and sample several delays and pictures. A
    // bubble is required in each round, so this reaction may not be left out by a draw.
    for (int round = 0; round < 8; ++round) {
        LDPlayerController* seat = computer(round % 3);
        game->ActionEmojiChat(ACTION::HORSE_FIRST_FINISH, seat->PlayerManager.PlayerColorEnum);
        runner->runFor(2.95);
        EXPECT_TRUE(bubbles().empty());
        // Now at 5.05 seconds. A bubble that came as early as 3.0 lasts until 6.2, so it is still
        // there to be counted whatever its delay was.
        runner->runFor(2.1);
        ASSERT_EQ(bubbles().size(), 1u) << round;
        const std::string picture = bubbles()[0].content;
        EXPECT_EQ(bubbles()[0].position, chat(seat));
        bool fromList = false;
        for (int index : win) fromList |= picture == "Emoji/" + std::to_string(index);
        EXPECT_TRUE(fromList) << picture;
        // Ends the round at 9.05 seconds, after even a bubble sent at 5.0 has gone at 8.2, so the
        // next round begins with an empty table.
        runner->runFor(4);
    }
}

// The board reports the first prepared move of the match that ends a walk at the lane's end;
// whoever it belongs to, later ones are not reported.
TEST_F(TableTalk, OnlyTheFirstFinishOfTheMatchIsCheeredAndNotThePersons) {
    LDChessboardController& board = *game->ChessboardController;
    const int max = LDConfig::GAMEPLAY::KEY_INDEX_MAX()[2];
    // Puts a token at walk max + 2 and sets the dice to 2, so the prepared move ends at max + 4,
    // the end of the lane. The move is only suggested and then cleared; the suggestion alone is
    // enough to trigger the report.
    auto finishAs = [&](const LDPlayerController* seat) {
        const LDTurnEnum colour = seat->PlayerManager.PlayerColorEnum;
        LDChessManager* token = board.ReturnCurrentListChess(colour)[0];
        board.PlaceChess(token, LDChessStateEnum::IN_STABLE, 3, max + 2);
        game->DiceController->Result = 2;
        board.SuggestAWay(colour);
        board.ClearSuggestChess(colour);
    };
    finishAs(person);
    // Six seconds is past the longest delay of 5, yet before a bubble sent at 3 would vanish at
    // 6.2, so an unwanted reaction could not be missed.
    runner->runFor(6);
    EXPECT_TRUE(bubbles().empty());
    // The person's finish drew no bubble but still counted as the first of the match, so this
    // computer stays silent too.
    finishAs(computer(0));
    runner->runFor(6);
    EXPECT_TRUE(bubbles().empty());

    // Clears the mark of the first finish, which makes the board report again. This shows that the
    // silence above came from the mark and not from the way the move was set up.
    game->isFirstHorse = false;
    finishAs(computer(1));
    runner->runFor(5.05);
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(bubbles()[0].position, chat(computer(1)));
}

TEST_F(TableTalk, ThePersonNeverReactsAndOnlineNobodyDoes) {
    const LDTurnEnum self = person->PlayerManager.PlayerColorEnum;
    // Four triggers with ten tries each, because a reaction that depends on a draw could stay away
    // by chance in a single try.
    for (ACTION action : {ACTION::HORSE_FIRST_FINISH, ACTION::DOUBLE_DICE_SIX,
                          ACTION::HORSE_KICKED_FUNNY, ACTION::HORSE_KICKED_ANGRY})
        for (int i = 0; i < 10; ++i) game->ActionEmojiChat(action, self);
    runner->runFor(6);
    EXPECT_TRUE(bubbles().empty());

    LDBetteryManager::setModeOnline(true);
    for (int i = 0; i < 10; ++i) {
        game->ActionEmojiChat(ACTION::START_GAME, LDTurnEnum::UNKNOW);
        game->ActionEmojiChat(ACTION::HORSE_FIRST_FINISH,
                              computer(0)->PlayerManager.PlayerColorEnum);
    }
    runner->runFor(6);
    EXPECT_TRUE(bubbles().empty());
    // The mode is a shared setting, so it is put back for the tests that follow.
    LDBetteryManager::setModeOnline(false);
}

TEST_F(TableTalk, GreetingsAndRemindersComeFromEachComputerOnItsOwnDraw) {
    int reactions = 0;
    for (int round = 0; round < 20; ++round) {
        game->ActionEmojiChat(ACTION::START_GAME, LDTurnEnum::UNKNOW);
        // Each bubble must stand at a computer's place, so a greeting from the person's seat would
        // fail here.
        runner->runFor(5.05);
        for (const Bubble& bubble : bubbles()) {
            bool atComputer = false;
            for (int k = 0; k < 3; ++k) atComputer |= bubble.position == chat(computer(k));
            EXPECT_TRUE(atComputer);
        }
        reactions += static_cast<int>(bubbles().size());
        // Clears the table, so that no bubble is counted again in the next round.
        runner->runFor(4);
    }
    // 60 draws at 60 % each.
    EXPECT_GT(reactions, 20);
    // With 60 draws about 36 reactions are expected. The limits of 21 and 54 are wide enough for
    // chance, but fail if the computers always or hardly ever react, or if all three shared one
    // draw giving one bubble at most.
    EXPECT_LT(reactions, 55);

    // The reminder is silent while the person's turn count is odd (their first turn).
    person->PlayerManager.CountTurnOffline = 1;
    // Twenty reminders in a row make it very unlikely that the silence is due to the draws. The
    // same number is sent again with an even turn count, where bubbles must appear.
    for (int i = 0; i < 20; ++i) game->ActionEmojiChat(ACTION::REMIND_GAME, LDTurnEnum::UNKNOW);
    runner->runFor(6);
    EXPECT_TRUE(bubbles().empty());
    person->PlayerManager.CountTurnOffline = 2;
    for (int i = 0; i < 20; ++i) game->ActionEmojiChat(ACTION::REMIND_GAME, LDTurnEnum::UNKNOW);
    runner->runFor(5.05);
    EXPECT_FALSE(bubbles().empty());
}

TEST_F(TableTalk, ThePersonsTokenComingHomeCheersThemAndSaddensTheOthers) {
    game->ActionEmoji(13);
    // Read without running the clock, so these bubbles must come at once and not after a delay.
    const std::vector<Bubble> now = bubbles();
    ASSERT_EQ(now.size(), 4u);
    // The person's bubble is the first of the four and shows the requested emoji; the three others
    // each pick from the losing list.
    EXPECT_EQ(now[0].content, "Emoji/13");
    EXPECT_EQ(now[0].position, chat(person));
    const std::vector<int> lose = LDConfig::GAMEPLAY::KEY_EMOJI_LOSE();
    for (std::size_t i = 1; i < now.size(); ++i) {
        bool fromList = false;
        for (int index : lose) fromList |= now[i].content == "Emoji/" + std::to_string(index);
        EXPECT_TRUE(fromList) << now[i].content;
    }
}

TEST_F(TableTalk, ThePhrasePickerUsesTheLocalizedPhrasesWhenTheTextTableIsLoaded) {
    // Loaded when the popups started: the screen's own 20 phrases.
    const eng::GameObject* container = popups->PopupChatText->Container;
    ASSERT_EQ(container->childCount(), 20u);
    EXPECT_EQ(container->child(3)->getInChildren<eng::Text>()->text(), "Phrase 3");
    EXPECT_EQ(popups->PopupChatEmoji->Container->childCount(), 22u);

    // Stands in for the language files: the user name table is empty and other tables get one row
    // per phrase key. It must be set before Load, which reads through it.
    LDKeyValueJson::LanguageSource = [](std::string_view asset) -> std::optional<std::string> {
        if (asset == "UserName") return "[]";
        std::string rows = "[";
        for (int i = 0; i < LDPopupChatText::kLocalizedPhrases; ++i) {
            const std::string key = LDPopupChatText::PhraseKey(i);
            rows += std::string(i ? "," : "") + R"({"key": ")" + key + R"(", "value": "text of )" +
                    key + "\"}";
        }
        return rows + "]";
    };
    LDKeyValueJson::Load();
    // The picker made in SetUp has already built its buttons, so a new one is needed to see the
    // loaded table used.
    eng::GameObject* fresh = runner->runtime().createObject("Fresh");
    auto* picker = fresh->add<LDPopupChatText>();
    // One phrase of its own against 20 localized ones: the number of buttons shows which list was
    // used.
    picker->ListEmoji = {"only one"};
    picker->Load();
    ASSERT_EQ(picker->Container->childCount(), 20u);
    EXPECT_EQ(picker->Container->child(0)->getInChildren<eng::Text>()->text(),
              "text of KEY_LUDO_ONLINE_CHAT_TEXT_01");
    EXPECT_EQ(picker->Container->child(19)->getInChildren<eng::Text>()->text(),
              "text of KEY_LUDO_ONLINE_CHAT_TEXT_20");
    // The bubble reads as the button did, not as the screen's own phrase of that place.
    const LDTurnEnum self = person->PlayerManager.PlayerColorEnum;
    // Indices count from 0 and keys from 01, so index 3 is the phrase of key 04.
    game->SendTextMP(3, self, self);
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(bubbles()[0].content, "text of KEY_LUDO_ONLINE_CHAT_TEXT_04");
    // Source and table are static, so both are dropped; otherwise later tests would see these
    // phrases in place of their own.
    LDKeyValueJson::LanguageSource = nullptr;
    LDKeyValueJson::Unload();
}

}  // namespace
}  // namespace TARN::LUDO
