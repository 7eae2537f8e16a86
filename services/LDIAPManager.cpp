/*
 * Sells and restores the removal of ads, and keeps the profile's flag equal to what the store
 * reports. Starting the store brings a product list whose remove-ads entry sets the flag. A
 * purchase or restore runs from the question popup through the store to a result method, which
 * writes the flag, refreshes the menu button and shows success or a retry. One popup serves all
 * these messages, so showAction and showSuccess set its text and buttons anew each time.
 */
#include "services/LDIAPManager.h"

#include "data/LDDataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "platform/purchase/PurchaseService.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {

namespace {

eng::PerGame<ludo::purchase::PurchaseService*> store{nullptr};

const char* labelOf(LDIAPManager::TEXT_REMOVE label) {
    // Indexed by the enumerator's value, so the texts must stay in the order of TEXT_REMOVE; value
    // 2 gives "BUY".
    static const char* const names[] = {"OK", "RETRY", "BUY", "RESTORE", "CLOSE"};
    return names[static_cast<int>(label)];
}

void setShown(eng::Button* button, bool shown) {
    if (button) button->gameObject()->setActive(shown);
}

bool debugOn() {
    return store && store->debug();
}

// What the store says is owned is what the profile keeps, also after a reinstall.
void storeOwnership(const std::vector<ludo::purchase::Product>& products) {
    for (const auto& product : products) {
        // An inactive product clears the flag as well, so the store's answer overrides what the
        // profile held.
        if (product.productName == LDIAPManager::kRemoveAds)
            LDDataManager::setRemoveAds(product.active);
    }
}

}  // namespace

void LDIAPManager::Install(ludo::purchase::PurchaseService* service) {
    store = service;
}

ludo::purchase::PurchaseService* LDIAPManager::Service() {
    return store;
}

LDIAPManager* LDIAPManager::Instance() {
    eng::Runtime* runtime = eng::Runtime::tryCurrent();
    return runtime ? runtime->findObjectOfType<LDIAPManager>(true) : nullptr;
}

void LDIAPManager::awake() {
    // The buttons are set right after the request and follow the saved flag until the store
    // answers.
    startStore(this);
    UpdateButtonMainScreen();
}

void LDIAPManager::InitializeStore() {
    startStore(Instance());
}

void LDIAPManager::startStore(LDIAPManager* manager) {
    // A store that is already initialized is not asked again, so a manager created later gets no
    // product list from here.
    if (!store || store->isInitialized()) return;
    // The handle tests false once the manager is gone, or when InitializeStore found none; a plain
    // pointer could dangle by the time the store answers.
    eng::Handle<LDIAPManager> owner(manager);
    store->initialize([owner](ludo::purchase::Status status, const std::string& message,
                              const std::vector<ludo::purchase::Product>& products) {
        // The answer is kept even when the menu has gone: the flag is the store's.
        if (owner) {
            owner->InitializeResult(status, message, products);
        } else if (status == ludo::purchase::Status::Success) {
            storeOwnership(products);
        }
    });
}

void LDIAPManager::InitializeResult(ludo::purchase::Status status, const std::string& message,
                                    const std::vector<ludo::purchase::Product>& shopProducts) {
    // Emptied even when the start failed, so no entries of an earlier answer remain.
    nonCOnsumableProducts.clear();
    if (status == ludo::purchase::Status::Success) {
        storeOwnership(shopProducts);
        for (const auto& product : shopProducts) {
            if (product.productType == ludo::purchase::ProductType::NonConsumable &&
                product.productName == kRemoveAds)
                nonCOnsumableProducts.push_back({ShopProductNames::RemoveAds, product.active});
        }
        // Must follow storeOwnership, because the button is set from the flag written there.
        UpdateButtonMainScreen();
    }
    if (debugOn())
        eng::Log::info("Init status: " +
                       std::string(status == ludo::purchase::Status::Success ? "Success" : "Fail") +
                       " message " + message);
}

// Doesn't look at product.active: the result can be about the right product and still say it is
// not owned. Callers test that themselves.
bool LDIAPManager::isOwnedRemoveAds(ludo::purchase::Status status,
                                    const ludo::purchase::Product& product) {
    return status == ludo::purchase::Status::Success && product.productName == kRemoveAds &&
           product.productType == ludo::purchase::ProductType::NonConsumable;
}

void LDIAPManager::_RemoveAdsProductResult(ludo::purchase::Status status,
                                           const std::string& message,
                                           const ludo::purchase::Product& product) {
    // A failure or another product leaves the saved flag as it was.
    if (!isOwnedRemoveAds(status, product)) {
        if (status != ludo::purchase::Status::Success && debugOn())
            eng::Log::info("_RemoveAdsProductResult failed: " + message);
        return;
    }
    for (MyStoreProducts& entry : nonCOnsumableProducts) {
        if (entry.name != ShopProductNames::RemoveAds) continue;
        entry.bought = product.active;
        break;
    }
    LDDataManager::setRemoveAds(product.active);
    // Takes down a banner already on screen; the flag by itself only stops later placements.
    if (product.active) LDAdsManager::HideAds();
}

void LDIAPManager::_RemoveAdsProductBought(ludo::purchase::Status status,
                                           const std::string& message,
                                           const ludo::purchase::Product& product) {
    // Writes the flag first, since UpdateButtonMainScreen reads it.
    _RemoveAdsProductResult(status, message, product);
    UpdateButtonMainScreen();
    // A successful status with an inactive product still shows the failure popup, as ads were not
    // removed.
    if (isOwnedRemoveAds(status, product) && product.active) {
        _ShowPopupBuyRemoveAdsSuccess();
    } else {
        _ShowPopupBuyRemoveAdsFail();
    }
}

void LDIAPManager::_RemoveAdsProductRestore(ludo::purchase::Status status,
                                            const std::string& message,
                                            const ludo::purchase::Product& product) {
    _RemoveAdsProductResult(status, message, product);
    UpdateButtonMainScreen();
    if (isOwnedRemoveAds(status, product) && product.active) {
        _ShowPopupRestoreRemoveAdsSuccess();
    } else {
        _ShowPopupRestoreRemoveAdsFail();
    }
}

void LDIAPManager::showAction(const std::string& message, TEXT_REMOVE label,
                              void (LDIAPManager::*action)()) {
    if (_txtDescription) _txtDescription->setText(message);
    if (_txtAgain) _txtAgain->setText(labelOf(label));
    setShown(_btnSuccess, false);
    setShown(_btnAgain, true);
    setShown(_btnNo, true);
    if (_btnAgain) {
        // The same button serves buying, restoring and retrying. Without this, one press would
        // also run the actions of earlier popups.
        _btnAgain->removeAllListeners();
        _btnAgain->addListener([this, action] {
            // Closes before acting, because the action may open the popup again at once: without a
            // store, OnClickBuyRemoveAds shows the failure message immediately, and closing
            // afterwards would hide it.
            ClosePopupShop();
            (this->*action)();
        });
    }
    if (_PopupShop) _PopupShop->setActive(true);
}

void LDIAPManager::showSuccess(const std::string& message) {
    if (_txtDescription) _txtDescription->setText(message);
    setShown(_btnSuccess, true);
    setShown(_btnAgain, false);
    setShown(_btnNo, false);
    if (_PopupShop) _PopupShop->setActive(true);
}

void LDIAPManager::OnClickButtonRemove() {
    showAction("Do you want to remove ads with " + Price.get() + "?", TEXT_REMOVE::BUY,
               &LDIAPManager::OnClickBuyRemoveAds);
}

void LDIAPManager::OnClickButtonRestore() {
    showAction("Do you want to restore remove ads?", TEXT_REMOVE::RESTORE,
               &LDIAPManager::OnClickRestore);
}

void LDIAPManager::OnClickBuyRemoveAds() {
    if (!store) {
        _ShowPopupBuyRemoveAdsFail();
        return;
    }
    // The purchase can outlast the menu, so the callback holds a handle and does nothing once the
    // object is gone.
    eng::Handle<LDIAPManager> self(this);
    store->buyProduct(kRemoveAds, [self](ludo::purchase::Status status, const std::string& message,
                                         const ludo::purchase::Product& product) {
        if (self) self->_RemoveAdsProductBought(status, message, product);
    });
}

void LDIAPManager::OnClickRestore() {
    if (!store) {
        _ShowPopupRestoreRemoveAdsFail();
        return;
    }
    eng::Handle<LDIAPManager> self(this);
    store->restorePurchases([self](ludo::purchase::Status status, const std::string& message,
                                   const ludo::purchase::Product& product) {
        if (self) self->_RemoveAdsProductRestore(status, message, product);
    });
}

void LDIAPManager::_ShowPopupBuyRemoveAdsSuccess() {
    showSuccess(kBuySuccess);
}

void LDIAPManager::_ShowPopupBuyRemoveAdsFail() {
    // Retry goes straight to the purchase without asking the question again.
    showAction(kBuyFail, TEXT_REMOVE::RETRY, &LDIAPManager::OnClickBuyRemoveAds);
}

void LDIAPManager::_ShowPopupRestoreRemoveAdsSuccess() {
    showSuccess(kRestoreSuccess);
}

void LDIAPManager::_ShowPopupRestoreRemoveAdsFail() {
    showAction(kRestoreFail, TEXT_REMOVE::RETRY, &LDIAPManager::OnClickRestore);
}

void LDIAPManager::UpdateButtonMainScreen() {
    // The flag is negated: the remove-ads button shows while ads are still on and disappears once
    // they are removed.
    UpdateButtonNextScreen(!LDDataManager::getRemoveAds(), false);
}

void LDIAPManager::UpdateButtonNextScreen(bool _btnRemove, bool) {
    setShown(btnRemoveAds, _btnRemove);
    setShown(btnRestore, false);
}

void LDIAPManager::ClosePopupShop() {
    if (_PopupShop) _PopupShop->setActive(false);
}

}  // namespace TARN::LUDO
