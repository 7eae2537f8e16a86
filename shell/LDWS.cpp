/*
 * start hands DoWhenWebServiceDone over as a handler; each hook is tested first because an empty
 * std::function throws when called.
 */
#include "shell/LDWS.h"

#include "board/LDController.h"

namespace TARN::LUDO {

void LDWS::DoWhenWebServiceDone() {
    LDController::Initialize();
}

void LDWS::start() {
    if (ReplaceAppInfoDone) ReplaceAppInfoDone(&LDWS::DoWhenWebServiceDone);
    if (HasConsent && SetConsent && !HasConsent()) SetConsent(true);
}

}  // namespace TARN::LUDO
