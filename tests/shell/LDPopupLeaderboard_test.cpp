// The leaderboard popup over the fake backend: the first 20 places in order, the person's
// own place wherever it is, and what it says without an account.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "MenuFixture.h"
#include "data/LDMoneyFormats.h"
#include "platform/backend/FakeBackendClient.h"
#include "services/LDCloudManager.h"
#include "services/LDLeaderBoard.h"
#include "shell/LDPopupLeaderboard.h"

namespace TARN::LUDO::testing {
namespace {

using ludo::backend::FakeBackendClient;

// Reads the menu layout from the asset directory as raw bytes, so launch() gets the text exactly
// as it is on disk. A file that can't be opened gives an empty string, not an error here.
std::string builtMenu() {
    std::ifstream in(std::string(LUDO_ASSET_DIR) + "/screens/Menu.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Leaderboard : public MenuFixture {
protected:
    // The manager was started on client_, so it is stopped while that client still exists; the
    // fixture's members are destroyed only after TearDown returns.
    void TearDown() override {
        LDCloudManager::Stop();
        MenuFixture::TearDown();
    }

    // Rivals with the given best counts, each named after its count.
    void rivals(const std::vector<int>& values) {
        for (int value : values) {
            // Each rival shares the queue and the world of client_, which puts its score on the
            // board the popup later reads. The login is settled before the name and score are
            // sent, and those are settled before the rival goes out of scope at the end of the
            // round.
            FakeBackendClient rival("LUDO", queue_, client_->world());
            rival.login("rival-" + std::to_string(value), true, nullptr);
            settle();
            rival.updateDisplayName("Rival " + std::to_string(value), nullptr);
            rival.updateStatistics({{LDLeaderBoard::GOLD, value}}, nullptr);
            settle();
        }
    }

    void settle() {
        // A drained callback may queue further work, so one drain isn't enough. The limit of 20
        // rounds keeps a chain that refills the queue forever from hanging the test.
        for (int i = 0; i < 20 && !queue_.empty(); ++i) queue_.drain();
    }

    // The rows shown, each as "rank name chips" with a star when it is the person's.
    std::vector<std::string> rows() {
        std::vector<std::string> shown;
        eng::GameObject* content = object("Menu/PopupLeaderboard/Panel/Scroll/Content");
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            eng::GameObject* row = content->child(i);
            // Hidden rows are skipped and the rest are read in child order, so an index into the
            // result is the place on screen counted from zero.
            if (!row->activeSelf()) continue;
            auto label = [&](const char* name) {
                return row->findChild(name)->get<eng::Text>()->text();
            };
            shown.push_back(label("TxtRank") + " " + label("TxtName") + " " + label("TxtChip") +
                            (row->findChild("Own")->activeSelf() ? " *" : ""));
        }
        return shown;
    }

    // Declared before client_, which is built from it, and therefore destroyed after it.
    eng::MainThreadQueue queue_;
    std::unique_ptr<FakeBackendClient> client_ =
        std::make_unique<FakeBackendClient>("LUDO", queue_);
};

TEST_F(Leaderboard, ShowsTheFirstTwentyAndThePersonsOwnPlace) {
    struct Case {
        int rivalsAbove;
        std::string ownRank;
        int ownRow;  // -1: not among the rows
    };
    // With 2 rivals above, the person is third and stands at index 2 of four rows. With 22 above,
    // the person is 23rd of 24, outside the 20 rows, and appears in the own-place line alone.
    const Case cases[] = {{2, "Your rank: 3", 2}, {22, "Your rank: 23", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownRank);
        client_ = std::make_unique<FakeBackendClient>("LUDO", queue_);
        std::vector<int> values;
        // The scores rise by 10, so the last one pushed is the best: 2010 for two rivals, 2210 for
        // 22. The single 500 gives the person someone to be ahead of.
        for (int i = 0; i < c.rivalsAbove; ++i) values.push_back(2000 + 10 * i);
        values.push_back(500);
        rivals(values);
        LDDataManager::setPlayerName("Me");
        // 1500 lies between 500 and 2000, which makes the own rank rivalsAbove + 1 in both cases.
        LDDataManager::setPlayerChip(1500);
        LDCloudManager::Start(*client_, "my-device");
        settle();
        launch(builtMenu());
        ASSERT_TRUE(press("Menu/Header/BtnLeaderboard"));
        EXPECT_TRUE(isOpen("Menu/PopupLeaderboard"));
        // The answer is still waiting in the queue here; the settle() that follows lets it through
        // and the rows replace the message.
        EXPECT_EQ(text("Menu/PopupLeaderboard/Panel/TxtStatus"), "Loading...");
        settle();
        frames(1);
        const auto shown = rows();
        // The entrants are the rivals above, the person and the rival with 500: 4 rows in the
        // first case, and 24 cut to 20 in the second.
        ASSERT_EQ(shown.size(), std::min<std::size_t>(20, c.rivalsAbove + 2));
        EXPECT_EQ(shown[0], "1 Rival " + std::to_string(2000 + 10 * (c.rivalsAbove - 1)) + " " +
                                LDMoneyFormats::MoneyFormat(2000 + 10 * (c.rivalsAbove - 1)));
        if (c.ownRow >= 0) {
            EXPECT_EQ(shown[c.ownRow], std::to_string(c.ownRow + 1) + " Me 1.500 *");
            EXPECT_EQ(shown.back(), std::to_string(c.ownRow + 2) + " Rival 500 500");
        }
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [](const std::string& row) { return row.ends_with(" *"); }),
                  c.ownRow >= 0 ? 1 : 0)
            << "only the person's row is marked";
        EXPECT_EQ(text("Menu/PopupLeaderboard/Panel/OwnPlace/TxtOwnRank"), c.ownRank);
        EXPECT_EQ(text("Menu/PopupLeaderboard/Panel/OwnPlace/TxtOwnChip"), "1.500");
        ASSERT_TRUE(press("Menu/PopupLeaderboard/Panel/BtnClose"));
        EXPECT_FALSE(isOpen("Menu/PopupLeaderboard"));
        // Stopped inside the loop, because the next round replaces client_ while the manager would
        // otherwise still be running on the old one.
        LDCloudManager::Stop();
    }
}

TEST_F(Leaderboard, WithoutAnAccountItSaysWhy) {
    // The manager is never started here, so there is no account, and the message must be there
    // straight after the press without any waiting.
    launch(builtMenu());
    ASSERT_TRUE(press("Menu/Header/BtnLeaderboard"));
    EXPECT_TRUE(isOpen("Menu/PopupLeaderboard"));
    EXPECT_EQ(text("Menu/PopupLeaderboard/Panel/TxtStatus"),
              "The leaderboard needs a connection to the game's server.");
    EXPECT_TRUE(rows().empty());
}

TEST_F(Leaderboard, AnAnswerThatNeverComesEndsInAMessage) {
    LDCloudManager::Start(*client_, "my-device");
    settle();
    launch(builtMenu());
    ASSERT_TRUE(press("Menu/Header/BtnLeaderboard"));
    // The login was settled above, so it is the leaderboard request that stays unanswered. The
    // extra 0.1 s carries the clock just past the wait.
    runner_->runFor(LDPopupLeaderboard::kAnswerWaitSeconds + 0.1);  // the queue is never drained
    EXPECT_EQ(text("Menu/PopupLeaderboard/Panel/TxtStatus"),
              "The leaderboard could not be loaded. Try again later.");
}

}  // namespace
}  // namespace TARN::LUDO::testing
