/*
 * Simulates a store with a map of products whose active flag is the ownership record. Each request
 * settles its outcome and changes state at once, then posts the answer with copies of the data.
 * Later changes to the catalogue or the failure switch therefore don't alter answers already in
 * the queue.
 */
#include "platform/purchase/FakePurchaseService.h"

#include <utility>

namespace ludo::purchase {

FakePurchaseService::FakePurchaseService(eng::MainThreadQueue& queue) : queue_(queue) {}

// Adding a name again replaces the whole product, ownership included, so call setOwned after this.
void FakePurchaseService::addProduct(Product product) {
    std::string name = product.productName;
    products_[name] = std::move(product);
}

void FakePurchaseService::setOwned(const std::string& productName, bool owned) {
    products_[productName].active = owned;
}

void FakePurchaseService::initialize(Initialized done) {
    if (failing_) {
        queue_.post([done] { done(Status::Fail, "store unavailable", {}); });
        return;
    }
    // Set before the posted answer runs; a failing request leaves it unchanged. The products are
    // listed in name order, as the map keeps them.
    initialized_ = true;
    std::vector<Product> products;
    for (const auto& [name, product] : products_) products.push_back(product);
    queue_.post([done, products] { done(Status::Success, "", products); });
}

void FakePurchaseService::buyProduct(const std::string& productName, ProductDone done) {
    // Attempts are counted, including those that fail.
    ++buys_;
    auto found = products_.find(productName);
    if (failing_ || found == products_.end()) {
        queue_.post([done, productName] {
            Product unknown;
            unknown.productName = productName;
            done(Status::Fail, "purchase failed", unknown);
        });
        return;
    }
    // The product is owned as soon as the call returns, even if its answer is still queued.
    found->second.active = true;
    Product bought = found->second;
    queue_.post([done, bought] { done(Status::Success, "", bought); });
}

void FakePurchaseService::restorePurchases(ProductDone done) {
    if (failing_) {
        queue_.post([done] { done(Status::Fail, "restore failed", Product{}); });
        return;
    }
    bool any = false;
    for (const auto& [name, product] : products_) {
        if (product.productType != ProductType::NonConsumable || !product.active) continue;
        any = true;
        Product owned = product;
        // One answer is posted per owned non-consumable, each with its own copy.
        queue_.post([done, owned] { done(Status::Success, "", owned); });
    }
    // Nothing owned still answers, so the person learns that nothing came back.
    if (!any) queue_.post([done] { done(Status::Fail, "nothing to restore", Product{}); });
}

}  // namespace ludo::purchase
