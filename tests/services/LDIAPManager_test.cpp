/*
 * Runs the remove-ads purchase and restore through a menu scene in a headless runner, with fakes
 * standing in for the store and the ads service. The fixture installs both fakes before a menu is
 * built, because the menu's components are not handed them as parameters. A test sets the store's
 * state, opens the menu, drives the popup through its buttons and steps the runner so that the
 * store's answer can arrive. It then checks that the saved remove-ads flag, the popup and the
 * menu's buttons agree.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../data/ProfileFixture.h"
#include "data/LDDataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "platform/ads/FakeAdsService.h"
#include "platform/purchase/FakePurchaseService.h"
#include "services/LDAdsManager.h"
#include "services/LDBuyButton.h"
#include "services/LDIAPManager.h"
#include "services/LDRestoreAds.h"

namespace TARN::LUDO {
namespace {

using ludo::purchase::Product;
using ludo::purchase::ProductType;

class IAPManagerTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The price text matters here: the confirmation popup quotes "$1" in its question.
        store.addProduct(Product{LDIAPManager::kRemoveAds, ProductType::NonConsumable, false,
                                 "Remove ads", "$1"});
        LDIAPManager::Install(&store);
        LDAdsManager::Install(&ads);
    }
    void TearDown() override {
        // The scene goes first, while the store and ads fakes are still installed, so no menu
        // component outlives the services it was started with.
        runner.reset();
        LDIAPManager::Install(nullptr);
        LDAdsManager::Reset();
        ProfileFixture::TearDown();
    }

    eng::Button* makeButton(const char* name, eng::GameObject* parent) {
        eng::GameObject* object = runner->runtime().createObject(name, parent);
        object->add<eng::Image>();
        return object->add<eng::Button>();
    }

    // The menu with its remove-ads and restore buttons and the shop's result popup.
    void openMenu() {
        // Opening a menu replaces the runner and all the widget pointers below, so a second call
        // within one test acts as a new start of the game.
        runner = std::make_unique<eng::HeadlessRunner>(30);
        eng::Runtime& rt = runner->runtime();
        eng::GameObject* menu = rt.createObject("Menu");
        rt.build([&] {
            remove = makeButton("BtnRemoveAds", menu);
            remove->gameObject()->add<LDBuyButton>();
            restore = makeButton("BtnRestore", menu);
            restore->gameObject()->add<LDRestoreAds>();
            eng::GameObject* popup = rt.createObject("PopupShop", menu);
            iap = menu->add<LDIAPManager>();
            iap->btnRemoveAds = remove;
            iap->_PopupShop = popup;
            iap->_txtDescription = rt.createObject("Description", popup)->add<eng::Text>();
            iap->_btnAgain = makeButton("BtnAgain", popup);
            iap->_txtAgain =
                rt.createObject("Label", iap->_btnAgain->gameObject())->add<eng::Text>();
            iap->_btnSuccess = makeButton("BtnSuccess", popup);
            iap->_btnNo = makeButton("BtnNo", popup);
            // Starts hidden, so a popup seen later was opened by the manager.
            popup->setActive(false);
        });
        // The frames let the menu start and take in what the store already knows about ownership
        // before a test looks at it.
        runner->step(2);
    }
    bool popupShown() const { return iap->_PopupShop->activeSelf(); }

    ludo::purchase::FakePurchaseService store;
    ludo::ads::FakeAdsService ads;
    std::unique_ptr<eng::HeadlessRunner> runner;
    LDIAPManager* iap = nullptr;
    eng::Button* remove = nullptr;
    eng::Button* restore = nullptr;
};

TEST_F(IAPManagerTest, ABuyAfterTheConfirmationRemovesAdsAndHidesTheBanner) {
    openMenu();
    // A banner has to be on screen first, or the check at the end that it is gone would prove
    // nothing.
    ads.showBanner(ludo::ads::BannerPosition::Bottom, ludo::ads::BannerSize::Smart);
    EXPECT_TRUE(remove->gameObject()->activeSelf());
    EXPECT_TRUE(restore->gameObject()->activeSelf());

    iap->OnClickButtonRemove();
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(iap->_txtDescription->text(), "Do you want to remove ads with $1?");
    EXPECT_EQ(iap->_txtAgain->text(), "BUY");
    EXPECT_FALSE(iap->_btnSuccess->gameObject()->activeSelf());
    // The click closes the question and sends the purchase; the answer comes with the next frame,
    // which is why the popup is hidden here and shown again after the step.
    EXPECT_TRUE(iap->_btnAgain->click());
    EXPECT_FALSE(popupShown());
    runner->step();

    EXPECT_TRUE(LDDataManager::getRemoveAds());
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(iap->_txtDescription->text(), LDIAPManager::kBuySuccess);
    EXPECT_TRUE(iap->_btnSuccess->gameObject()->activeSelf());
    EXPECT_FALSE(iap->_btnAgain->gameObject()->activeSelf());
    EXPECT_FALSE(remove->gameObject()->activeSelf());
    EXPECT_FALSE(ads.isBannerOnScreen());
    ASSERT_EQ(iap->nonCOnsumableProducts.size(), 1u);
    EXPECT_TRUE(iap->nonCOnsumableProducts[0].bought);
}

TEST_F(IAPManagerTest, AFailedBuyOffersARetryThatBuysAtOnce) {
    openMenu();
    store.setFailing(true);
    // Goes straight to the purchase without the question that OnClickButtonRemove asks first.
    iap->OnClickBuyRemoveAds();
    runner->step();
    EXPECT_EQ(iap->_txtDescription->text(), LDIAPManager::kBuyFail);
    EXPECT_EQ(iap->_txtAgain->text(), "RETRY");
    EXPECT_TRUE(iap->_btnNo->gameObject()->activeSelf());
    EXPECT_FALSE(LDDataManager::getRemoveAds());

    store.setFailing(false);
    EXPECT_TRUE(iap->_btnAgain->click());
    // One failed purchase plus the retry. The count is read before the next step, so the click
    // itself must have sent the second one.
    EXPECT_EQ(store.buyCount(), 2);
    runner->step();
    EXPECT_EQ(iap->_txtDescription->text(), LDIAPManager::kBuySuccess);
}

TEST_F(IAPManagerTest, AReinstallTakesOwnershipFromTheStoreWithoutAPopup) {
    // Ownership is set before the menu opens and the saved flag is left alone, as on a new
    // installation.
    store.setOwned(LDIAPManager::kRemoveAds, true);
    openMenu();
    EXPECT_TRUE(LDDataManager::getRemoveAds());
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(remove->gameObject()->activeSelf());

    // A forged flag is overwritten by the store's answer at the next start.
    ludo::purchase::FakePurchaseService refunded;
    // This store sells the product but was never told it is owned, so the flag saved by the first
    // half has to fall back to false.
    refunded.addProduct(
        Product{LDIAPManager::kRemoveAds, ProductType::NonConsumable, false, "", ""});
    LDIAPManager::Install(&refunded);
    openMenu();
    EXPECT_FALSE(LDDataManager::getRemoveAds());
    EXPECT_TRUE(remove->gameObject()->activeSelf());
}

TEST_F(IAPManagerTest, RestoreSucceedsOnlyForAnOwnedPurchase) {
    openMenu();
    iap->OnClickButtonRestore();
    EXPECT_EQ(iap->_txtDescription->text(), "Do you want to restore remove ads?");
    EXPECT_EQ(iap->_txtAgain->text(), "RESTORE");
    iap->_btnAgain->click();
    runner->step();
    EXPECT_EQ(iap->_txtDescription->text(), LDIAPManager::kRestoreFail);
    EXPECT_FALSE(LDDataManager::getRemoveAds());

    store.setOwned(LDIAPManager::kRemoveAds, true);
    // The same button serves as the retry after a failed restore; the question is not asked again.
    iap->_btnAgain->click();
    runner->step();
    EXPECT_EQ(iap->_txtDescription->text(), LDIAPManager::kRestoreSuccess);
    EXPECT_TRUE(LDDataManager::getRemoveAds());
}

TEST_F(IAPManagerTest, OnceAdsAreRemovedTheBuyButtonIsDimmedAndRestoreIsGone) {
    // Flag and store must agree: with the flag alone, the store's answer at the start would clear
    // it again.
    LDDataManager::setRemoveAds(true);
    store.setOwned(LDIAPManager::kRemoveAds, true);
    openMenu();
    EXPECT_FALSE(remove->interactable());
    EXPECT_FLOAT_EQ(remove->gameObject()->get<eng::Image>()->color().a, 0.5f);
    EXPECT_FALSE(restore->gameObject()->activeSelf());
}

}  // namespace
}  // namespace TARN::LUDO
