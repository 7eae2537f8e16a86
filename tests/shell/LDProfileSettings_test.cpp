/*
 * Drives the name, skin, avatar, background and sound settings through button presses on the
 * launched menu, then checks both the stored value and what the screen shows. Skin purchases also
 * pass through a recorder put in place of the cloud, so a test can see what was uploaded and how
 * often. Sound, music and vibration are observed through hooks that collect each call in a list.
 * The stored data is read through LDDataManager, which the tests also use to prepare a balance or
 * an owned skin before pressing.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "data/LDProfileCloud.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "match/LDPopupChangeNameManager.h"
#include "match/LDPopupProfileManager.h"
#include "match/LDVibrationManager.h"

namespace TARN::LUDO::testing {
namespace {

// Keeps each skin upload in order, so both its text and the number of uploads can be checked. The
// two gem uploads are dropped because no test here looks at them.
class CloudRecorder : public LDProfileCloud {
public:
    void SetGemUserOnline(std::int64_t) override {}
    void SetGemSkinUserOnline(std::int64_t) override {}
    void SetSkinUserOnline(const std::string& skins) override { uploads.push_back(skins); }
    std::vector<std::string> uploads;
};

class ProfileSettings : public MenuFixture {
protected:
    // Leaves the skin page open. The settings popup is closed first, and the result of that press
    // isn't checked; the two presses that lead to the page must both land.
    void openSkins() {
        launch();
        press("Menu/PopupSetting/Panel/BtnClose");
        ASSERT_TRUE(press("Menu/Bottom/BtnProfile"));
        ASSERT_TRUE(press("Menu/PopupProfile/Panel/TabSkin"));
    }
    std::string message() { return text("Menu/PopupProfile/PopupResult/Panel/TxtDes"); }
    static constexpr const char* kSkins = "Menu/PopupProfile/Panel/Page1/PageSkin/";
};

TEST_F(ProfileSettings, WoodIsBoughtWithExactlyItsPriceAndNotWithOneChipLess) {
    CloudRecorder cloud;
    LDDataManager::Cloud = &cloud;
    openSkins();
    // One chip below the price of 20000. The balance is set after the page was opened, so the
    // purchase has to look at it when the button is pressed.
    LDDataManager::setPlayerChip(19999);
    ASSERT_TRUE(press(std::string(kSkins) + "SkinWood"));
    EXPECT_EQ(message(), LDPopupProfileManager::kNotEnoughGold);
    // The refusal offers no way to buy: the button is absent, not merely disabled.
    EXPECT_EQ(rt().find("Menu/PopupProfile/PopupResult/Panel/BtnBuy"), nullptr);
    EXPECT_EQ(LDDataManager::getPlayerChip(), 19999);
    EXPECT_EQ(LDDataManager::getSkinGame(), 0);
    press("Menu/PopupProfile/PopupResult/Panel/BtnOk");

    LDDataManager::setPlayerChip(20000);
    ASSERT_TRUE(press(std::string(kSkins) + "SkinWood"));
    EXPECT_EQ(message(), LDPopupProfileManager::kAskBuyWood);
    ASSERT_TRUE(press("Menu/PopupProfile/PopupResult/Panel/BtnBuy"));
    // Confirming does several things at once: it takes the full price, marks wood as owned,
    // selects it, adds it to the bought list and uploads that list.
    EXPECT_EQ(LDDataManager::getPlayerChip(), 0);
    EXPECT_EQ(LDDataManager::getBlockSkinWood(), 1);
    EXPECT_EQ(LDDataManager::getSkinGame(), 1);
    EXPECT_EQ(LDDataManager::GetBuySkinLudo(), std::vector<std::string>{"SKIN_WOOD"});
    EXPECT_EQ(cloud.uploads, std::vector<std::string>{R"({"lsSkin":["SKIN_WOOD"]})"});
    EXPECT_EQ(message(), LDPopupProfileManager::kWoodUnlocked);
    EXPECT_EQ(rt().find(std::string(kSkins) + "SkinWood/Lock"), nullptr);
    // A second press of the confirm button does not charge again.
    LDDataManager::setPlayerChip(20000);
    // Calls the confirm handler directly with the balance filled up again. With the 0 chips left
    // by the purchase, a second charge could be refused for lack of chips and prove nothing; with
    // 20000, a repeat would show as a balance of 0 or a second upload.
    object("Menu/PopupProfile")->get<LDPopupProfileManager>()->BuySkinGameWood();
    EXPECT_EQ(LDDataManager::getPlayerChip(), 20000);
    EXPECT_EQ(cloud.uploads.size(), 1u);
}

TEST_F(ProfileSettings, CandyStaysLockedAndAnOwnedWoodUnlocksOnTheSkinPage) {
    // Only the bought list is prepared. The owned flag and the selected skin must follow from it
    // by the time the skin page is open.
    LDDataManager::SetBuySkinLudo({"SKIN_WOOD"});
    openSkins();
    EXPECT_EQ(LDDataManager::getBlockSkinWood(), 1);
    EXPECT_EQ(LDDataManager::getSkinGame(), 1);
    ASSERT_TRUE(press(std::string(kSkins) + "SkinCandy"));
    EXPECT_EQ(message(), LDPopupProfileManager::kUpdatedLater);
    EXPECT_EQ(LDDataManager::getSkinGame(), 1);
    ASSERT_TRUE(press(std::string(kSkins) + "SkinClassic"));
    EXPECT_EQ(LDDataManager::getSkinGame(), 0);
    // The selected skin is drawn at full opacity and the owned but unselected one at half.
    EXPECT_FLOAT_EQ(object(std::string(kSkins) + "SkinClassic")->get<eng::Image>()->color().a, 1);
    EXPECT_FLOAT_EQ(object(std::string(kSkins) + "SkinWood")->get<eng::Image>()->color().a, 0.5f);
}

TEST_F(ProfileSettings, TheNameRuleDecidesTheConfirmButton) {
    // Length is counted in characters and six is enough: "Rahul" fails and "Rahul1" passes.
    // "ÉÈÀÇÙ" fails with five characters although it takes ten bytes in UTF-8. A space at either
    // end is refused, while the four spaces inside "a    b" count towards its six.
    const std::pair<const char*, bool> names[] = {
        {"", false},        {"Rahul", false},       {"Rahul1", true},
        {" Rahul1", false}, {"Rahul1 ", false},     {"Zoë Ünal", true},
        {"ÉÈÀÇÙ", false},   {"日本語の名前", true}, {"a    b", true},
    };
    launch();
    ASSERT_TRUE(press("Menu/Bottom/BtnProfile"));
    ASSERT_TRUE(press("Menu/PopupProfile/Panel/Page1/PageProfile/BtnChangeName"));
    ASSERT_TRUE(isOpen("Menu/PopupChangeName"));
    auto* input = object("Menu/PopupChangeName/Panel/Input")->get<eng::InputField>();
    EXPECT_EQ(input->text(), LDDataManager::getPlayerName());
    // Follows the last accepted name, so a refused one can be shown to leave the stored name as it
    // was.
    std::string current = LDDataManager::getPlayerName();
    for (const auto& [name, accepted] : names) {
        input->setText(name);
        EXPECT_EQ(
            object("Menu/PopupChangeName/Panel/BtnConfirm")->get<eng::Button>()->interactable(),
            accepted)
            << name;
        // press() fails on a button that isn't interactable, so its result must agree with the
        // rule as well.
        EXPECT_EQ(press("Menu/PopupChangeName/Panel/BtnConfirm"), accepted) << name;
        if (accepted) current = name;
        EXPECT_EQ(LDDataManager::getPlayerName(), current) << name;
        if (accepted) {
            EXPECT_FALSE(isOpen("Menu/PopupChangeName"));
            EXPECT_EQ(text("Menu/Header/TxtName"), name);
            // An accepted name closes the popup, so it is opened again for the next entry. The
            // last entry is an accepted one, which leaves the popup open for the check after the
            // loop.
            press("Menu/PopupProfile/Panel/Page1/PageProfile/BtnChangeName");
        }
    }
    // A pasted name longer than the field is cut to its limit, in characters.
    input->setText("Ññññññññññññññññññññ");
    ASSERT_TRUE(press("Menu/PopupChangeName/Panel/BtnConfirm"));
    // These letters take two bytes each in UTF-8, so a limit counted in bytes would leave about
    // half as many of them.
    EXPECT_EQ(LDDataManager::getPlayerName(), "Ññññññññññññññññ");
}

TEST_F(ProfileSettings, SwitchesAreStoredAndTheSoundSwitchClickIsAlwaysHeard) {
    std::vector<bool> music;
    LDSoundManager::getInstance()->MusicOutput = [&](bool on) { music.push_back(on); };
    std::vector<int> vibrations;
    LDVibrationManager::Output = [&](int ms) { vibrations.push_back(ms); };
    launch();
    // The launch itself reports the stored music setting once, which is the first entry of the
    // list checked further down.
    EXPECT_EQ(music, std::vector<bool>{true});
    const std::string page = "Menu/PopupSetting/Panel/Page1/";

    sounds.clear();
    ASSERT_TRUE(press(page + "BtnSound"));
    EXPECT_FALSE(LDDataManager::getAudio());
    // This press turns the sound off and its own click is still heard. The vibration press that
    // follows adds nothing, as the sound is off by then, and turning the sound on again gives the
    // second click.
    EXPECT_EQ(sounds, std::vector<LDSoundEnum>{LDSoundEnum::BUTTON});
    EXPECT_EQ(object(page + "BtnSound")->get<eng::Image>()->picture(), "menu/switch_off");
    ASSERT_TRUE(press(page + "BtnVibration"));
    EXPECT_EQ(sounds.size(), 1u);
    ASSERT_TRUE(press(page + "BtnSound"));
    EXPECT_TRUE(LDDataManager::getAudio());
    EXPECT_EQ(sounds.size(), 2u);

    EXPECT_FALSE(LDDataManager::getVibration());
    // Vibration was switched off by the press above, so the request never reaches the output. Once
    // it is on again, the same 200 arrives unchanged.
    LDVibrationManager::Vibrate(200);
    EXPECT_TRUE(vibrations.empty());
    ASSERT_TRUE(press(page + "BtnVibration"));
    LDVibrationManager::Vibrate(200);
    EXPECT_EQ(vibrations, std::vector<int>{200});

    ASSERT_TRUE(press(page + "BtnMusic"));
    EXPECT_FALSE(LDDataManager::getMusic());
    ASSERT_TRUE(press(page + "BtnMusic"));
    EXPECT_EQ(music, (std::vector<bool>{true, false, true}));

    relaunch();
    EXPECT_TRUE(LDDataManager::getAudio());
    EXPECT_TRUE(LDDataManager::getVibration());
    // Both hooks capture lists local to this test, so they are removed before those lists go away.
    LDSoundManager::getInstance()->MusicOutput = nullptr;
    LDVibrationManager::Output = nullptr;
}

TEST_F(ProfileSettings, AvatarAndBackgroundChoicesAreStoredAndShown) {
    launch();
    ASSERT_TRUE(press("Menu/Bottom/BtnProfile"));
    ASSERT_TRUE(press("Menu/PopupProfile/Panel/Page1/PageProfile/Avatars/Avatar4"));
    EXPECT_EQ(LDDataManager::getPlayerAvatarID(), 4);
    EXPECT_EQ(object("Menu/Header/BtnAvatar")->get<eng::Image>()->picture(), "avatar/4");

    ASSERT_TRUE(press("Menu/PopupSetting/Panel/Page1/BgNight"));
    EXPECT_EQ(LDDataManager::getBackground(), LDBackground::NIGHT);
    EXPECT_EQ(object("Menu/PopupSetting/Panel/Page1/BgNight")->get<eng::Image>()->color(),
              eng::Color::white());
    // The background not chosen is darkened, while the chosen one keeps plain white.
    EXPECT_FLOAT_EQ(object("Menu/PopupSetting/Panel/Page1/BgDay")->get<eng::Image>()->color().g,
                    0.6509434f);
}

}  // namespace
}  // namespace TARN::LUDO::testing
