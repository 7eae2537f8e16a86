/*
 * Turns the purchase items in a player's inventory into signed receipts and checks receipts that
 * come back. No receipt is stored: issuing and checking both recompute the signature in sign(), so
 * a change to the signed text or the key invalidates receipts already handed out.
 */
#include "server/backend/PurchaseReceipts.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "server/backend/Secrets.h"

namespace ludo::server {

std::string PurchaseReceipts::sign(const std::string& productId, const std::string& playerId,
                                   const std::string& purchaseId) const {
    // Line breaks mark the field borders: "ab" with "c" signs differently from "a" with "bc".
    return hmacSha256Hex(key_, productId + '\n' + playerId + '\n' + purchaseId);
}

PurchaseReceipts::Receipt PurchaseReceipts::receipt(const std::string& playerId,
                                                    const ItemInstance& item) const {
    // The item must carry the purchase prefix, as receipts() checks first; "purchase:gems" becomes
    // product "gems".
    Receipt r{item.itemId.substr(std::string(kItemPrefix).size()), playerId, item.instanceId, ""};
    r.signature = sign(r.productId, r.playerId, r.purchaseId);
    return r;
}

bool PurchaseReceipts::verify(const Receipt& receipt) const {
    return !receipt.signature.empty() &&
           receipt.signature == sign(receipt.productId, receipt.playerId, receipt.purchaseId);
}

std::vector<PurchaseReceipts::Receipt> PurchaseReceipts::receipts(
    const std::string& playerId, const std::vector<ItemInstance>& inventory) const {
    std::vector<Receipt> found;
    for (const auto& item : inventory) {
        if (isPurchaseItem(item.itemId)) found.push_back(receipt(playerId, item));
    }
    return found;
}

std::string PurchaseReceipts::loadOrCreateKey(const std::string& dataDir) {
    const auto path = std::filesystem::path(dataDir) / "receipt-key";
    if (std::ifstream in{path}; in) {
        std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A key made below has 64 characters. The file is read whole, so a trailing line break
        // would count as part of the key.
        if (key.size() >= 32) return key;
        throw std::runtime_error("the receipt key in " + path.string() + " is too short");
    }
    std::filesystem::create_directories(dataDir);
    const std::string key = randomHex(32);
    // The key is written beside its final place and then renamed, so a crash midway leaves no
    // partial key under the real name.
    const auto temporary = path.string() + ".new";
    {
        std::ofstream out{temporary, std::ios::trunc};
        std::filesystem::permissions(
            temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        out << key;
        if (!out.flush()) throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
    return key;
}

}  // namespace ludo::server
