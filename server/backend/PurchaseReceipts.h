#pragma once

#include <string>
#include <vector>

#include "server/backend/BackendRecords.h"

namespace ludo::server {

// A store purchase kept against an account: an item instance of the product's purchase
// item, which only the server creates and which cannot be traded, handed out as a receipt
// the server signs with its receipt key.
class PurchaseReceipts {
public:
    struct Receipt {
        std::string productId;
        std::string playerId;
        std::string purchaseId;
        std::string signature;
    };

    explicit PurchaseReceipts(std::string key) : key_(std::move(key)) {}

    // The item that stands for a bought product.
    static std::string itemOf(const std::string& productId) { return kItemPrefix + productId; }
    static bool isPurchaseItem(const std::string& itemId) {
        return itemId.rfind(kItemPrefix, 0) == 0;
    }

    Receipt receipt(const std::string& playerId, const ItemInstance& item) const;
    bool verify(const Receipt& receipt) const;
    // Receipts of every purchase among a player's items.
    std::vector<Receipt> receipts(const std::string& playerId,
                                  const std::vector<ItemInstance>& inventory) const;

    // The key kept in the data folder (made on first use, readable by its owner only), so
    // that receipts stay valid across restarts.
    static std::string loadOrCreateKey(const std::string& dataDir);

private:
    static constexpr const char* kItemPrefix = "purchase:";
    std::string sign(const std::string& productId, const std::string& playerId,
                     const std::string& purchaseId) const;

    std::string key_;
};

}  // namespace ludo::server
