// The menu's promotion button, its popup and the panel of more games, over a web service
// whose answers the test gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "tests/services/FakeHttp.h"

#include <map>

#include "MenuFixture.h"
#include "engine/Image.h"
#include "services/LDWebService.h"
#include "shell/LDMoreGame.h"
#include "shell/LDShowGameOther.h"

namespace TARN::LUDO::testing {
namespace {

using Json = nlohmann::json;
using ludo::testing::FakeHttp;

// A complete PNG 64 pixels square (header and end chunks), told apart by its marker.
std::string png(char marker) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The lengths are passed because a zero byte would otherwise end the literal early. The length
    // field 0x0d is 13: eight bytes of width and height, then five bytes of marker. Pictures with
    // different markers therefore differ in content but not in size.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x40\0\0\0\x40", 8) +
             std::string(5, marker) + "CRC!";
    bytes += std::string("\0\0\0\0", 4) + "IEND" + "CRC!";
    return bytes;
}

class Promotion : public MenuFixture {
protected:
    const std::string kButton = "Menu/MoreGames/GameOther/BtnShowGameOther";

    // The service was started on http_, a member of this fixture, so it is stopped while that
    // member still exists.
    void TearDown() override {
        LDWebService::Stop();
        MenuFixture::TearDown();
    }

    // Builds the address from the same configuration as the program, since a reply is found by its
    // full address.
    std::string api(const std::string& name) { return CORE::WebConfig::Instance().WsAPI() + name; }

    // The service answers with these games; "Dim" has no picture to download.
    void serve(const std::vector<std::string>& games) {
        // Only prepares the replies; a test decides when they arrive by calling http_.deliver().
        http_.replies[api("AppInfo")] = {200, Json{{"Result", 1},
                                                   {"Code", 1},
                                                   {"Token", "T"},
                                                   {"GameName", "LUDO-VELMOR"},
                                                   {"DevName", "ZOLBEX-LUDO-VELMOR"},
                                                   {"Data", Json::object()}}
                                                  .dump()};
        Json items = Json::array();
        for (std::size_t i = 0; i < games.size(); ++i) {
            const std::string link = "http://pictures.test/" + games[i] + ".png";
            items.push_back({{"GameName", games[i]},
                             {"LinkImage", link},
                             {"LinkAndroid", "https://store.test/" + games[i]},
                             {"Description", "About " + games[i]}});
            // The marker follows the position in the list: Alpha at 0 gets 'a' and Gamma at 2 gets
            // 'c'. Dim is still listed with a link, but a request for that link finds no reply.
            if (games[i] != "Dim") http_.replies[link] = {200, png(static_cast<char>('a' + i))};
        }
        http_.replies[api("PromoteList")] = {
            200,
            Json{{"Result", 1}, {"Code", 1}, {"Token", "T"}, {"Data", {{"Items", items}}}}.dump()};
    }

    // Found below its holder, which stays active when it hides the button.
    eng::GameObject* promoButton() {
        eng::GameObject* holder = object("Menu/MoreGames/GameOther");
        return holder != nullptr ? holder->findChild("BtnShowGameOther") : nullptr;
    }
    // Needs a launched menu, because the button is used without a null check.
    bool buttonShown() { return promoButton()->activeSelf(); }
    std::string buttonPicture() {
        return promoButton()->findChild("Icon")->get<eng::Image>()->picture();
    }

    FakeHttp http_;
};

TEST_F(Promotion, TheButtonWaitsForTheListThenCyclesAndOpensThePopupOfTheGameOnShow) {
    serve({"Alpha", "Dim", "Gamma"});
    LDWebService::Start(http_, folder_);
    launch();
    frames(30);
    // The replies exist but haven't been delivered, so thirty frames must pass without the button
    // appearing.
    EXPECT_FALSE(buttonShown()) << "nothing to promote yet";
    http_.deliver();
    frames(2);
    ASSERT_TRUE(buttonShown());
    EXPECT_EQ(buttonPicture(), LDShowGameOther::PictureName("Alpha"));
    // The name on the button is looked up among the runtime's pictures, which shows that the
    // downloaded bytes were registered under it and weren't swapped with another game's.
    const std::string* picture = rt().assets().picture(buttonPicture());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(*picture, png('a'));

    // Every 4.8 s the next game; one without a picture shows none, and the turn comes round.
    runner_->runFor(LDShowGameOther::kRotationSeconds + 0.05);
    // The extra 0.05 s in each wait carries the clock past the moment of change. Dim takes its
    // full turn with an empty picture and the button stays visible; it isn't skipped.
    EXPECT_EQ(buttonPicture(), "");
    EXPECT_TRUE(buttonShown());
    runner_->runFor(LDShowGameOther::kRotationSeconds + 0.05);
    EXPECT_EQ(buttonPicture(), LDShowGameOther::PictureName("Gamma"));

    sounds.clear();
    ASSERT_TRUE(press(kButton));
    EXPECT_TRUE(isOpen("Menu/PopupPromotion"));
    // The popup takes the game on show at the moment of the press: here the third one, after two
    // changes.
    EXPECT_EQ(text("Menu/PopupPromotion/Panel/TxtName"), "Gamma");
    EXPECT_EQ(text("Menu/PopupPromotion/Panel/TxtDescription"), "About Gamma");
    EXPECT_EQ(object("Menu/PopupPromotion/Panel/IconFrame/Icon")->get<eng::Image>()->picture(),
              LDShowGameOther::PictureName("Gamma"));
    ASSERT_TRUE(press("Menu/PopupPromotion/Panel/BtnDownload"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/Gamma"});
    ASSERT_TRUE(press("Menu/PopupPromotion/Panel/BtnClose"));
    EXPECT_FALSE(isOpen("Menu/PopupPromotion"));
    EXPECT_EQ(sounds.size(), 4u) << "the button, the popup's opening, download and close";
    runner_->runFor(LDShowGameOther::kRotationSeconds + 0.05);
    // From the last game, index 2, the turn goes back to index 0.
    EXPECT_EQ(buttonPicture(), LDShowGameOther::PictureName("Alpha"));
}

TEST_F(Promotion, WithoutAnAnswerTheLastListAndItsCachedPicturesShow) {
    serve({"Alpha"});
    LDWebService::Start(http_, folder_);
    http_.deliver();
    // The first run has received the list and its picture, and both services use the same folder_.
    // Stopping and starting again leaves that folder as the one place the second run can find
    // them.
    LDWebService::Stop();

    http_.replies.clear();  // the service is gone
    LDWebService::Start(http_, folder_);
    launch();
    http_.deliver();
    frames(2);
    ASSERT_TRUE(buttonShown());
    // With the replies cleared, these bytes can't have come from a second download.
    EXPECT_EQ(*rt().assets().picture(buttonPicture()), png('a'));
    ASSERT_TRUE(press(kButton));
    EXPECT_EQ(text("Menu/PopupPromotion/Panel/TxtName"), "Alpha");
}

TEST_F(Promotion, NoServiceLeavesTheButtonHidden) {
    LDWebService::Start(http_, folder_);
    launch();
    http_.deliver();
    // Ten seconds is longer than two turns of 4.8 s, so a button that appeared with the first or
    // second change would be caught.
    runner_->runFor(10);
    EXPECT_FALSE(buttonShown());
}

TEST_F(Promotion, ThePanelShowsThreeOfTheSixTitlesAndSwapsEachSlotEveryFiveSeconds) {
    launch();
    const auto titles = LDMoreGame::BuiltInTitles();
    ASSERT_EQ(titles.size(), 6u);
    ASSERT_TRUE(press("Menu/MoreGames/BtnMoreGame"));
    EXPECT_TRUE(isOpen("Menu/PopupMoreGame"));
    // Gives the path of a slot with its closing slash, ready for a child's name.
    auto slot = [&](int s) { return "Menu/PopupMoreGame/Panel/Slot" + std::to_string(s) + "/"; };
    // Expects the three slots to show the titles from firstIndex onwards, then presses the middle
    // one. firstIndex may be at most 3, as the last title read is firstIndex + 2 of six.
    auto check = [&](int firstIndex) {
        for (int s = 0; s < 3; ++s) {
            const int index = firstIndex + s;
            EXPECT_EQ(text(slot(s) + "TxtName"), titles[index].name) << "slot " << s;
            EXPECT_EQ(object(slot(s) + "Icon")->get<eng::Image>()->picture(),
                      LDMoreGame::IconPicture(index));
        }
        // Cleared in each round, so the comparison sees the links of this one press. A listener
        // left over from the earlier title would add a second link.
        opened.clear();
        ASSERT_TRUE(press(slot(1) + "BtnDownload"));
        EXPECT_EQ(opened, std::vector<std::string>{titles[firstIndex + 1].link})
            << "one link per press: the earlier title's listener is gone";
    };
    check(0);
    runner_->runFor(5.05);
    // All three slots move on by three places: titles 0 to 2 give way to 3 to 5, and the next
    // change comes round to 0 again.
    check(3);
    runner_->runFor(5.05);
    check(0);
    ASSERT_TRUE(press("Menu/PopupMoreGame/Panel/BtnClose"));
    EXPECT_FALSE(isOpen("Menu/PopupMoreGame"));
}

}  // namespace
}  // namespace TARN::LUDO::testing
