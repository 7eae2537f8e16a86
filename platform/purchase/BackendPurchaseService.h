#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/purchase/PurchaseService.h"

namespace ludo::backend {
class BackendClient;
}

namespace ludo::purchase {

// Our store stand-in: the person confirms a simulated payment, and the purchase is then
// kept against the account by the backend, whose receipts are the only proof of
// ownership (so a restore works on a fresh profile, and a local flag proves nothing).
class BackendPurchaseService final : public PurchaseService {
public:
    // Asks the person to confirm paying the price for the product; answers true to pay.
    using ConfirmPayment =
        std::function<void(const Product& product, std::function<void(bool)> answer)>;

    // The products on sale are settings: name, type, title and the price shown.
    BackendPurchaseService(backend::BackendClient& backend, std::vector<Product> catalogue,
                           ConfirmPayment confirm);
    ~BackendPurchaseService() override;

    bool isInitialized() const override { return initialized_; }
    void initialize(Initialized done) override;
    void buyProduct(const std::string& productName, ProductDone done) override;
    void restorePurchases(ProductDone done) override;

private:
    const Product* find(const std::string& name) const;

    backend::BackendClient& backend_;
    std::vector<Product> catalogue_;
    ConfirmPayment confirm_;
    bool initialized_ = false;
    // Answers that arrive after the service is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ludo::purchase
