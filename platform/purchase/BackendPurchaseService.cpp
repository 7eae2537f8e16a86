/*
 * Sells a fixed catalogue by asking for confirmation first and then recording the purchase with
 * the backend. Ownership is worked out from the backend's receipts, matched to products by name,
 * and is reported on copies, so the stored catalogue keeps its settings. Each pending callback
 * holds a weak pointer to the service's life marker and checks it before touching the service or
 * answering the caller.
 */
#include "platform/purchase/BackendPurchaseService.h"

#include <utility>

#include "platform/backend/BackendClient.h"

namespace ludo::purchase {

BackendPurchaseService::BackendPurchaseService(backend::BackendClient& backend,
                                               std::vector<Product> catalogue,
                                               ConfirmPayment confirm)
    : backend_(backend), catalogue_(std::move(catalogue)), confirm_(std::move(confirm)) {}

// Releasing the life marker here expires the weak pointers held by pending callbacks.
BackendPurchaseService::~BackendPurchaseService() = default;

// The first match wins. The pointer is into the catalogue and is null for an unknown name.
const Product* BackendPurchaseService::find(const std::string& name) const {
    for (const Product& product : catalogue_) {
        if (product.productName == name) return &product;
    }
    return nullptr;
}

void BackendPurchaseService::initialize(Initialized done) {
    std::weak_ptr<bool> alive = alive_;
    backend_.getPurchases([this, alive, done](const auto& result) {
        if (!alive.lock()) return;
        if (!result.ok()) {
            done(Status::Fail, result.error().message, {});
            return;
        }
        // A failed request returns above and leaves this flag as it was, so an earlier success
        // still counts.
        initialized_ = true;
        std::vector<Product> products = catalogue_;
        for (Product& product : products) {
            // Ownership is cleared first and set only by a matching receipt, whatever the
            // catalogue says. Repeated receipts change nothing, and one for a product outside the
            // catalogue is ignored.
            product.active = false;
            for (const auto& receipt : result.value()) {
                if (receipt.productId == product.productName) product.active = true;
            }
        }
        done(Status::Success, "", products);
    });
}

void BackendPurchaseService::buyProduct(const std::string& productName, ProductDone done) {
    const Product* product = find(productName);
    if (!product) {
        Product unknown;
        unknown.productName = productName;
        done(Status::Fail, "unknown product", unknown);
        return;
    }
    if (!confirm_) {
        done(Status::Fail, "no way to confirm a payment", *product);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The callbacks keep their own copy, because the pointer into the catalogue is good only while
    // the service lives and the person may take any time to answer.
    Product offered = *product;
    confirm_(offered, [this, alive, offered, done](bool pay) {
        if (!alive.lock()) return;
        if (!pay) {
            done(Status::Fail, "payment cancelled", offered);
            return;
        }
        backend_.buyProduct(offered.productName, [alive, offered, done](const auto& result) {
            if (!alive.lock()) return;
            Product bought = offered;
            // Success needs a receipt for this very product; one that names another product is
            // reported as a failure.
            bought.active = result.ok() && result.value().productId == offered.productName;
            if (!bought.active) {
                done(Status::Fail, result.ok() ? "another product" : result.error().message,
                     offered);
                return;
            }
            done(Status::Success, "", bought);
        });
    });
}

void BackendPurchaseService::restorePurchases(ProductDone done) {
    std::weak_ptr<bool> alive = alive_;
    // The answer is called once per matching receipt, so two owned products give two successes.
    // Consumables, subscriptions and unknown products are skipped, and if nothing else is left the
    // single failure below is sent.
    backend_.getPurchases([this, alive, done](const auto& result) {
        if (!alive.lock()) return;
        if (!result.ok()) {
            done(Status::Fail, result.error().message, Product{});
            return;
        }
        bool any = false;
        for (const auto& receipt : result.value()) {
            const Product* product = find(receipt.productId);
            if (!product || product->productType != ProductType::NonConsumable) continue;
            Product owned = *product;
            owned.active = true;
            any = true;
            done(Status::Success, "", owned);
        }
        // Nothing owned still answers, so the person learns that nothing came back.
        if (!any) done(Status::Fail, "nothing to restore", Product{});
    });
}

}  // namespace ludo::purchase
