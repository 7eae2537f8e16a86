#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {

// The web-service hook of the start-up screen: the answer to the app-information request
// makes a fresh dice random service, and advertising consent is recorded as granted when
// none is recorded yet. The services install the calls below; unset, a step does nothing.
class LDWS : public eng::Behaviour {
public:
    // Touches the web service and makes the given call its only app-information-done
    // handler; false when there is no web service.
    static inline eng::PerGame<std::function<bool(std::function<void()>)>> ReplaceAppInfoDone;
    // Whether advertising has a recorded consent, and recording one: the advertising
    // manager's by default.
    static inline eng::PerGame<std::function<bool()>> HasConsent{&LDAdsManager::WasUserConsentSet};
    static inline eng::PerGame<std::function<void(bool)>> SetConsent{&LDAdsManager::SetUserConsent};

    static void DoWhenWebServiceDone();

    void start() override;
};

}  // namespace TARN::LUDO
