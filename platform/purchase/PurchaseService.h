#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ludo::purchase {

enum class Status { Success, Fail };
enum class ProductType { Consumable, NonConsumable, Subscription };

struct Product {
    std::string productName;
    ProductType productType = ProductType::NonConsumable;
    // Owned by the person.
    bool active = false;
    std::string localizedTitle;
    std::string value;
};

// The store the game sells its products through. Every answer arrives later on the main
// thread: one per initialize and per buy, one per restored product.
class PurchaseService {
public:
    using Initialized = std::function<void(Status, const std::string& message,
                                           const std::vector<Product>& products)>;
    using ProductDone =
        std::function<void(Status, const std::string& message, const Product& product)>;

    virtual ~PurchaseService() = default;

    virtual bool isInitialized() const = 0;
    virtual void initialize(Initialized done) = 0;
    virtual void buyProduct(const std::string& productName, ProductDone done) = 0;
    virtual void restorePurchases(ProductDone done) = 0;
    // Writes the service's log lines when on.
    virtual bool debug() const { return false; }
};

}  // namespace ludo::purchase
