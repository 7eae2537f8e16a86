/*
 * A lookup with no hook, or one that finds nothing, returns a copy of the fallback; Reset empties
 * the per-game hooks.
 */
#include "services/LDServiceHooks.h"

namespace TARN::LUDO {

std::string LDServiceHooks::Text(std::string_view key, std::string_view fallback) {
    if (*LocalizedText) {
        if (auto text = (*LocalizedText)(key)) return *text;
    }
    return std::string(fallback);
}

void LDServiceHooks::Reset() {
    LocalizedText = nullptr;
    OnEventSpin = nullptr;
    ConfirmNotification = nullptr;
}

}  // namespace TARN::LUDO
