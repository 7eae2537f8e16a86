#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Context.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

namespace ludo::purchase {
class PurchaseService;
struct Product;
enum class Status;
}  // namespace ludo::purchase

namespace TARN::LUDO {

enum class ShopProductNames { RemoveAds };

struct MyStoreProducts {
    ShopProductNames name;
    bool bought;
};

// The remove-ads purchase: its confirmation and result popup, and the flag that the
// store's ownership answer keeps in the profile.
class LDIAPManager : public eng::Behaviour {
public:
    enum class TEXT_REMOVE { OK = 0, RETRY = 1, BUY = 2, RESTORE = 3, CLOSE = 4 };

    static constexpr const char* kRemoveAds = "RemoveAds";
    static constexpr const char* kBuySuccess =
        "You have purchase successfully!\nNo more ads right now.";
    static constexpr const char* kBuyFail =
        "Something wrong, IAP proccess not complete.\nPlease check your network or your payment "
        "or something else... and try again!";
    static constexpr const char* kRestoreSuccess =
        "You have restore successfully!\nNo more ads right now.";
    static constexpr const char* kRestoreFail =
        "Something wrong, restore proccess not complete.\nPlease check your network or your "
        "payment or something else... and try again!";

    eng::Button* btnRemoveAds = nullptr;
    eng::Button* btnRestore = nullptr;
    eng::GameObject* _PopupShop = nullptr;
    eng::Text* _txtDescription = nullptr;
    eng::Text* _txtAgain = nullptr;
    eng::Button* _btnSuccess = nullptr;
    eng::Button* _btnAgain = nullptr;
    eng::Button* _btnNo = nullptr;
    std::vector<MyStoreProducts> nonCOnsumableProducts;

    // The store everything goes to, installed at start-up (not owned).
    static void Install(ludo::purchase::PurchaseService* service);
    static ludo::purchase::PurchaseService* Service();
    // Starts the store unless it has started: the menu's manager does when it is created,
    // and the game again once the account is in, since a start before the login fails.
    // The answer goes to the menu's manager, or straight to the flag when none is on show.
    static void InitializeStore();
    // The manager of the running menu; null when none is.
    static LDIAPManager* Instance();
    // The price the confirmation names, a setting.
    static inline eng::PerGame<std::string> Price{"$1"};

    void OnClickButtonRemove();
    void OnClickButtonRestore();
    void OnClickBuyRemoveAds();
    void OnClickRestore();
    void InitializeResult(ludo::purchase::Status status, const std::string& message,
                          const std::vector<ludo::purchase::Product>& shopProducts);
    void _RemoveAdsProductResult(ludo::purchase::Status status, const std::string& message,
                                 const ludo::purchase::Product& product);
    void _RemoveAdsProductBought(ludo::purchase::Status status, const std::string& message,
                                 const ludo::purchase::Product& product);
    void _RemoveAdsProductRestore(ludo::purchase::Status status, const std::string& message,
                                  const ludo::purchase::Product& product);
    void _ShowPopupBuyRemoveAdsSuccess();
    void _ShowPopupBuyRemoveAdsFail();
    void _ShowPopupRestoreRemoveAdsSuccess();
    void _ShowPopupRestoreRemoveAdsFail();
    void UpdateButtonMainScreen();
    void UpdateButtonNextScreen(bool _btnRemove, bool _btnRestore);
    void ClosePopupShop();

    void awake() override;

private:
    // Starts the store unless it has started; the answer goes to `manager` while it lives.
    static void startStore(LDIAPManager* manager);
    // A confirmation or retry: the message, the action button labelled and bound anew.
    void showAction(const std::string& message, TEXT_REMOVE label, void (LDIAPManager::*action)());
    void showSuccess(const std::string& message);
    static bool isOwnedRemoveAds(ludo::purchase::Status status,
                                 const ludo::purchase::Product& product);
};

}  // namespace TARN::LUDO
