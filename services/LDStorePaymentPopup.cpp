/*
 * Holds one waiting answer at a time and hands it over through reply, whether a button, a newer
 * request or the sheet's destruction ends it. Confirm finds the sheet and passes the request to
 * Ask, which stores the answer before showing the text.
 */
#include "services/LDStorePaymentPopup.h"

#include <utility>

#include "engine/Button.h"
#include "engine/Runtime.h"
#include "platform/purchase/PurchaseService.h"

namespace TARN::LUDO {

void LDStorePaymentPopup::awake() {
    if (BtnPay) BtnPay->addListener([this] { reply(true); });
    if (BtnCancel) BtnCancel->addListener([this] { reply(false); });
}

void LDStorePaymentPopup::Ask(const std::string& title, const std::string& price,
                              std::function<void(bool)> answer) {
    // A request still waiting is cancelled by the new one.
    if (answer_) reply(false);
    answer_ = std::move(answer);
    Show("Simulated payment\n" + title + ": " + price + "\nNo money is charged.");
}

void LDStorePaymentPopup::Confirm(const ludo::purchase::Product& product,
                                  std::function<void(bool)> answer) {
    eng::Runtime* runtime = eng::Runtime::tryCurrent();
    auto* sheet = runtime ? runtime->findObjectOfType<LDStorePaymentPopup>(true) : nullptr;
    if (sheet == nullptr) {
        answer(false);
        return;
    }
    sheet->Ask(product.localizedTitle, product.value, std::move(answer));
}

void LDStorePaymentPopup::reply(bool pay) {
    // answer_ is emptied and the sheet closed before the call, so an answer that asks again opens
    // a new request which this reply neither cancels nor closes.
    auto answer = std::exchange(answer_, nullptr);
    SetOpen(false);
    if (answer) answer(pay);
}

void LDStorePaymentPopup::onDestroy() {
    if (answer_) reply(false);
}

}  // namespace TARN::LUDO
