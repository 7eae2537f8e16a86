#pragma once

#include <functional>
#include <string>

#include "services/LDAnimatedPopup.h"

namespace eng {
class Button;
}

namespace ludo::purchase {
struct Product;
}

namespace TARN::LUDO {

// The store stand-in's payment sheet: names the product and its price, and answers once
// per request, pay or cancel. No money moves; the backend keeps the purchase.
class LDStorePaymentPopup : public LDAnimatedPopup {
public:
    // The sheet's own buttons, which live and die with it.
    eng::Button* BtnPay = nullptr;
    eng::Button* BtnCancel = nullptr;

    void Ask(const std::string& title, const std::string& price, std::function<void(bool)> answer);
    bool Pending() const { return static_cast<bool>(answer_); }
    // The store stand-in's question: asked on the payment sheet of the screen on show, or
    // cancelled at once when the screen has none.
    static void Confirm(const ludo::purchase::Product& product, std::function<void(bool)> answer);

    void awake() override;
    void onDestroy() override;

private:
    void reply(bool pay);

    std::function<void(bool)> answer_;
};

}  // namespace TARN::LUDO
