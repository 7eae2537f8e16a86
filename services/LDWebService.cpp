/*
 * Builds the web service on the first Start, stores it per game and sends its first request; Stop
 * drops the stored pointer.
 */
#include "services/LDWebService.h"

#include "engine/Clock.h"
#include "services/WebConfig.h"

namespace TARN::LUDO {

CORE::WebService* LDWebService::Instance() {
    return service_->get();
}

CORE::WebService& LDWebService::Start(CORE::HttpGet& http,
                                      const std::filesystem::path& dataFolder) {
    if (*service_) return **service_;
    const double started = eng::Clock::current().monotonicSeconds();
    auto web = std::make_shared<CORE::WebService>(
        http, CORE::PromoteCache(dataFolder / PROMOTE_SAVE_FOLDER),
        [started] { return eng::Clock::current().monotonicSeconds() - started; });
    service_ = web;
    // Initialize: the phone information, then the app info once for the run.
    CORE::WebConfig::Instance().InitPhoneInfos();
    // InitPhoneInfos has to come first because the request link carries the build and device
    // identifiers. The callback holds a raw pointer, since a shared one would keep the service
    // living past Stop while a request waits.
    web->GetAppInfo([raw = web.get()](const std::string& result, bool success,
                                      int code) { raw->onAppInfo(result, success, code); },
                    kGameName, kDevName);
    return *web;
}

void LDWebService::Stop() {
    service_ = nullptr;
}

}  // namespace TARN::LUDO
