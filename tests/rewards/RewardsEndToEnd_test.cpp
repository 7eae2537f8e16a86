// The rewards, the advertising and the remove-ads purchase against a real ludo-server: the
// house advertisements and the purchase receipts come from it, the screens run in virtual
// time, and a second profile on the same device stands for a reinstall.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "RewardsFixture.h"
#include "engine/Animator.h"
#include "engine/AssetStore.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/MainThreadQueue.h"
#include "engine/Rigidbody2D.h"
#include "engine/ScreenLoader.h"
#include "engine/Text.h"
#include "platform/ads/HouseAdCard.h"
#include "platform/ads/HouseAdsService.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/purchase/BackendPurchaseService.h"
#include "rewards/LDPopupFreeChipManager.h"
#include "rewards/LDPopupWeeklyBonus.h"
#include "rewards/LDRewardPopupsBuilder.h"
#include "rewards/LDSpin.h"
#include "services/LDBuyButton.h"
#include "services/LDIAPManager.h"
#include "services/LDPopupNoVideoManager.h"
#include "services/LDStorePaymentPopup.h"
#include "tests/support/ServerProcess.h"

namespace TARN::LUDO::testing {
namespace {

using ludo::ads::HouseAdCard;
using ludo::purchase::Product;
using ludo::purchase::ProductType;

// Replaces the fixture's fake advertising with services that talk to a server process started for
// each test. Virtual time moves the screens and the videos, while server answers arrive in real
// time, so a test uses run for the first and waitFor for the second.
class RewardsEndToEnd : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // The very high rate limits keep the quick series of requests in these tests from being
        // refused.
        server_ = std::make_unique<ludo::testing::ServerProcess>(
            std::vector<std::string>{"--backend-rate-limit", "1e6", "--backend-rate-burst", "1e6"});
    }
    void TearDown() override {
        // The managers were handed plain pointers to the services, so they let go first. The store
        // and the advertising were built on the backend client and therefore go before it.
        LDIAPManager::Install(nullptr);
        LDAdsManager::Reset();
        store_.reset();
        house_.reset();
        backend_.reset();
        RewardsFixture::TearDown();
    }

    // Waits in real time for the server's answers, without letting virtual time pass.
    static bool waitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // Draining runs the callbacks queued for the main thread, which is how the answers
            // reach the test. It sleeps only when nothing was queued, so a burst of answers is
            // handled without pauses.
            if (!eng::MainThreadQueue::main().drain())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, because the last drain may have brought the answer just as the deadline
        // passed.
        return done();
    }

    // The game's services as start-up makes them: the account of this device, the house
    // advertising and the store stand-in, each answering from the server.
    void connect(const std::string& device) {
        // A test may connect several times, so the previous services are taken down in the same
        // order as in TearDown. Since startRun installs the fake advertising, connect has to come
        // after it to put the house advertising in its place.
        LDIAPManager::Install(nullptr);
        LDAdsManager::Reset();
        store_.reset();
        house_.reset();
        ludo::backend::BackendConfig config;
        config.port = server_->backendPort();
        backend_ = std::make_unique<ludo::backend::HttpBackendClient>(config);
        bool loggedIn = false;
        backend_->login(device, true, [&](const auto& result) { loggedIn = result.ok(); });
        ASSERT_TRUE(waitFor([&] { return loggedIn; }));
        house_ = std::make_unique<ludo::ads::HouseAdsService>(*backend_);
        LDAdsManager::Install(house_.get());
        LDAdsManager::InitAds();
        // Both kinds of advertisement must be loaded before a test begins. Otherwise a missing
        // card could mean a slow download instead of a refusal to show it.
        ASSERT_TRUE(waitFor([&] { return videoReady() && house_->isInterstitialAvailable(); }));
        // The catalogue holds a single product that is bought once and kept; its title and price
        // are what the payment sheet later shows as "Remove ads: $1". Confirm is the step that
        // puts the sheet between the purchase request and the payment.
        store_ = std::make_unique<ludo::purchase::BackendPurchaseService>(
            *backend_,
            std::vector<Product>{
                {LDIAPManager::kRemoveAds, ProductType::NonConsumable, false, "Remove ads", "$1"}},
            &LDStorePaymentPopup::Confirm);
        LDIAPManager::Install(store_.get());
    }
    bool videoReady() const { return house_->isRewardedVideoAvailable(); }

    eng::GameObject* loadMenu() {
        std::ifstream in(std::string(LUDO_ASSET_DIR) + "/screens/Menu.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        eng::Runtime& rt = runner().runtime();
        // The loader finds a screen by name in the asset store, so the text has to be stored as
        // "Menu" before the load.
        rt.assets().put(eng::AssetStore::Kind::Screen, "Menu", text.str());
        return eng::ScreenLoader::load(rt, "Menu").at(0);
    }

    // Null while no advertisement is on screen; the tests use this to tell both that one has
    // opened and that it has gone.
    HouseAdCard* card() { return runner().runtime().findObjectOfType<HouseAdCard>(); }

    eng::Button* button(const char* name, eng::GameObject* parent) {
        eng::GameObject* object = runner().runtime().createObject(name, parent);
        object->add<eng::Image>();
        return object->add<eng::Button>();
    }

    // The shop's result popup and the payment sheet on the menu.
    struct Shop {
        LDIAPManager* iap = nullptr;
        LDStorePaymentPopup* sheet = nullptr;
    };
    Shop openShop(eng::GameObject* parent) {
        eng::Runtime& rt = runner().runtime();
        Shop shop;
        // Objects are created and their fields assigned within one build call, so the shop is
        // fully wired when it returns.
        rt.build([&] {
            eng::Button* remove = button("BtnRemoveAds", parent);
            remove->gameObject()->add<LDBuyButton>();
            eng::GameObject* popup = rt.createObject("PopupShop", parent);
            shop.iap = parent->add<LDIAPManager>();
            shop.iap->btnRemoveAds = remove;
            shop.iap->_PopupShop = popup;
            shop.iap->_txtDescription = rt.createObject("Description", popup)->add<eng::Text>();
            shop.iap->_btnAgain = button("BtnAgain", popup);
            shop.iap->_txtAgain =
                rt.createObject("Label", shop.iap->_btnAgain->gameObject())->add<eng::Text>();
            shop.iap->_btnSuccess = button("BtnSuccess", popup);
            shop.iap->_btnNo = button("BtnNo", popup);
            // Starts closed, because the purchase test takes the popup becoming active as the sign
            // that an outcome has arrived.
            popup->setActive(false);
            eng::GameObject* sheet = rt.createObject("PopupPayment", parent);
            shop.sheet = sheet->add<LDStorePaymentPopup>();
            shop.sheet->Anim = sheet->add<eng::Animator>();
            shop.sheet->TxtDes = rt.createObject("TxtDes", sheet)->add<eng::Text>();
            shop.sheet->BtnPay = button("BtnPay", sheet);
            shop.sheet->BtnCancel = button("BtnCancel", sheet);
        });
        return shop;
    }

    // Members are destroyed in reverse order, so the server, declared first, outlives the clients
    // that talk to it.
    std::unique_ptr<ludo::testing::ServerProcess> server_;
    std::unique_ptr<ludo::backend::HttpBackendClient> backend_;
    std::unique_ptr<ludo::ads::HouseAdsService> house_;
    std::unique_ptr<ludo::purchase::BackendPurchaseService> store_;
};

TEST_F(RewardsEndToEnd, OneSpinOneWeeklyPayoutAndTwoVideosOneWatchedOneClosedEarly) {
    connect("rewards-device");
    eng::GameObject* canvas = loadMenu();
    ASSERT_NE(canvas, nullptr);
    LDSpin* spin = LDRewardPopupsBuilder::BuildSpin(canvas);
    LDPopupWeeklyBonus* weekly = LDRewardPopupsBuilder::BuildWeeklyBonus(canvas, nullptr);
    LDPopupFreeChipManager* offer = LDRewardPopupsBuilder::BuildFreeChip(canvas);
    run(0.1);

    // The wheel's video, watched to its end, earns the spin; the spin pays its sector.
    ASSERT_TRUE(spin->ButtonWatchVideo->click());
    run(0.1);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->kind, HouseAdCard::Kind::Rewarded);
    // The card has been up for about 4.1 seconds after this run and about 5.6 after the next one;
    // the video must end between the two and must not earn the spin before that.
    run(4);
    EXPECT_FALSE(spin->ButtonSpin->gameObject()->activeSelf()) << "the video is not over yet";
    run(1.5);
    EXPECT_EQ(card(), nullptr);
    ASSERT_TRUE(spin->ButtonSpin->click());
    ASSERT_TRUE(runner().runUntil([&] { return spin->PopupResult->IsOpen(); }, 60));
    const std::int64_t prize = spin->Result;
    const bool gem = LDAdsManager::IsGemReward(prize);
    ASSERT_TRUE(spin->btnGetReward->click());
    run(1.2);
    // On a fresh profile the balance is the prize alone. The weekly payout below is measured as a
    // difference, since the wheel may already have paid chips.
    EXPECT_EQ(gem ? gems() : chips(), prize);

    // Wednesday's weekly payout.
    const std::int64_t before = chips();
    ASSERT_TRUE(weekly->btnGetReward->click());
    EXPECT_EQ(chips(), before + 50);

    // The one-gem video, closed after two seconds: no gem, the not-complete answer.
    ASSERT_TRUE(waitFor([&] { return videoReady(); }));
    // The handler refers to this local counter, so it is detached again before the test ends.
    int failed = 0;
    const auto ticket = LDAdsManager::ShowAdsFailEvent->Attach([&] { ++failed; });
    offer->Load();
    offer->OnClickWatchVideo([] {
        if (LDAdsManager::CheckRewardVideo()) LDAdsManager::ShowRewardVideo();
    });
    offer->Show();
    const std::int64_t gemsBefore = gems();
    ASSERT_TRUE(offer->btnWatch->click());
    run(0.3);
    ASSERT_NE(card(), nullptr);
    run(2);
    ASSERT_TRUE(card()->Close->click());
    // Longer than the whole video, so a reward still running on after the early close would have
    // been paid by now.
    run(6);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(gems(), gemsBefore);
    LDAdsManager::ShowAdsFailEvent->Detach(ticket);

    // The menu's banner comes from the server too.
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Bottom);
    EXPECT_TRUE(waitFor([&] { return LDAdsManager::CheckBanner(); }));
}

TEST_F(RewardsEndToEnd, APurchaseIsRestoredOnAFreshProfileAndAForgedFlagIsNot) {
    connect("buyer-device");
    Shop shop = openShop(menu);
    ASSERT_TRUE(waitFor([&] { return store_->isInitialized(); }));
    // The banner is put up before buying, so that its absence after the purchase shows that the
    // purchase removed it.
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Bottom);
    ASSERT_TRUE(waitFor([&] { return LDAdsManager::CheckBanner(); }));

    // Buy: the confirmation, then the payment sheet; a cancelled sheet buys nothing.
    for (bool pay : {false, true}) {
        // This click only asks the question. The popup's _btnAgain confirms it and brings up the
        // payment sheet, and the same popup then returns with the outcome.
        shop.iap->OnClickButtonRemove();
        ASSERT_TRUE(shop.iap->_btnAgain->click());
        ASSERT_TRUE(shop.sheet->IsOpen());
        EXPECT_NE(shop.sheet->TxtDes->text().find("Remove ads: $1"), std::string::npos);
        ASSERT_TRUE((pay ? shop.sheet->BtnPay : shop.sheet->BtnCancel)->click());
        EXPECT_FALSE(shop.sheet->IsOpen());
        ASSERT_TRUE(waitFor([&] { return shop.iap->_PopupShop->activeSelf(); }));
        EXPECT_EQ(shop.iap->_txtDescription->text(),
                  pay ? LDIAPManager::kBuySuccess : LDIAPManager::kBuyFail);
        // The cancelled pass runs first, while the flag is still unset; after a paid pass it could
        // no longer show that cancelling leaves it alone.
        EXPECT_EQ(LDDataManager::getRemoveAds(), pay);
        shop.iap->ClosePopupShop();
    }
    EXPECT_FALSE(LDAdsManager::CheckBanner());

    // A reinstall: a fresh profile on the same device takes the purchase from the account,
    // and the restore button confirms it.
    std::filesystem::remove_all(folder_);
    startRun();
    // The flag must be gone here, or the wait below would pass on the old profile instead of on
    // the account's answer.
    ASSERT_FALSE(LDDataManager::getRemoveAds());
    connect("buyer-device");
    // The restart destroyed the old screen, so the pointers in the previous shop are dead and a
    // new one is built on the new menu.
    shop = openShop(menu);
    // The purchase comes back without any button, once the store has heard from the server.
    ASSERT_TRUE(waitFor([&] { return LDDataManager::getRemoveAds(); }));
    shop.iap->OnClickButtonRestore();
    ASSERT_TRUE(shop.iap->_btnAgain->click());
    ASSERT_TRUE(waitFor(
        [&] { return shop.iap->_txtDescription->text() == LDIAPManager::kRestoreSuccess; }));
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Bottom);
    LDAdsManager::ShowInterstitialIfAllowed();
    run(0.1);
    EXPECT_FALSE(LDAdsManager::CheckBanner());
    // An interstitial was loaded during connect, so a missing card means that the purchase held it
    // back.
    EXPECT_EQ(card(), nullptr);

    // Another device that edits the flag into its profile owns nothing.
    std::filesystem::remove_all(folder_);
    startRun();
    // Set before connecting, so the store meets the flag as if it had been read from the profile.
    LDDataManager::setRemoveAds(true);
    connect("forging-device");
    shop = openShop(menu);
    ASSERT_TRUE(waitFor([&] { return store_->isInitialized(); }));
    // Read without a further wait: by the time the store reports itself initialized, the flag must
    // already match what the account owns.
    EXPECT_FALSE(LDDataManager::getRemoveAds());
}

}  // namespace
}  // namespace TARN::LUDO::testing
