#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "platform/purchase/PurchaseService.h"

namespace ludo::purchase {

// A store in memory for tests: a catalogue of products with their ownership, answers
// posted to the queue like a real store's, and a switch that makes every request fail.
class FakePurchaseService final : public PurchaseService {
public:
    explicit FakePurchaseService(eng::MainThreadQueue& queue = eng::MainThreadQueue::main());

    void addProduct(Product product);
    void setOwned(const std::string& productName, bool owned);
    void setFailing(bool failing) { failing_ = failing; }
    int buyCount() const { return buys_; }

    bool isInitialized() const override { return initialized_; }
    void initialize(Initialized done) override;
    void buyProduct(const std::string& productName, ProductDone done) override;
    void restorePurchases(ProductDone done) override;

private:
    eng::MainThreadQueue& queue_;
    std::map<std::string, Product> products_;
    bool initialized_ = false;
    bool failing_ = false;
    int buys_ = 0;
};

}  // namespace ludo::purchase
