#pragma once

#include <filesystem>
#include <memory>

#include "engine/Context.h"
#include "services/HttpGet.h"
#include "services/WebService.h"

namespace TARN::LUDO {

// The game's own use of the maker's web service: made once per running game, it reads the
// phone information and then introduces the game (app info) once, which chains the
// promotion list and its pictures. Pictures are cached in "promote-res" under the
// profile's folder.
class LDWebService {
public:
    static constexpr const char* kGameName = "LUDO-VELMOR";
    static constexpr const char* kDevName = "ZOLBEX-LUDO-VELMOR";
    static constexpr const char* PROMOTE_SAVE_FOLDER = "promote-res";

    // The running game's service; null before Start and after Stop.
    static CORE::WebService* Instance();
    // Makes the service over that client (which must outlive Stop) and initializes it;
    // a second Start of the same game keeps the first service.
    static CORE::WebService& Start(CORE::HttpGet& http, const std::filesystem::path& dataFolder);
    static void Stop();

private:
    static inline eng::PerGame<std::shared_ptr<CORE::WebService>> service_;
};

}  // namespace TARN::LUDO
