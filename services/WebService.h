#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "services/HttpGet.h"
#include "services/PromoteCache.h"

namespace TARN::CORE {

// One promoted game of the maker's web service.
struct JSONPromoteItem {
    std::string GameName;
    std::string LinkImage;
    std::string LinkAndroid;
    std::string Description;
    // The downloaded or cached picture (PNG bytes); empty until there is one.
    std::string ImageData;
};

// result: the answer's body or empty; code: the answer's Code on success, -1 when no
// answer came, -2 for an answer that could not be used.
using WSCallback = std::function<void(const std::string& result, bool success, int code)>;

// The client of the maker's cross-promotion service: the app info gives a token, the
// promotion list names the other games, their pictures are downloaded once into the cache
// and read from it on later starts (so the list's pictures show offline). Every request
// value is URL-encoded in the address; the signature is the MD5 of the raw values.
class WebService {
public:
    static constexpr double kTimeoutSeconds = 3;

    // secondsSinceStart gives the Time value of each request.
    WebService(HttpGet& http, PromoteCache cache, std::function<double()> secondsSinceStart);

    std::function<void()> onAppInfoFail;
    std::function<void()> onAppInfoDone;
    std::function<void()> onLoadConfigPromoteListDone;
    std::function<void(const std::string& gameName)> onResourcePromoteReady;

    const std::string& Token() const { return _token; }
    // Promoted games in the order of the list; a later item of the same name replaces an
    // earlier one in its place.
    const std::vector<JSONPromoteItem>& PromoteDic() const { return promote_; }

    void GetAppInfo(WSCallback callback, const std::string& gameName, const std::string& dev);
    void GetPromoteList(WSCallback callback, const std::string& gameName, const std::string& dev);

    // Upper-case hex MD5 of the values, then platform, game version, device and token.
    std::string createSign(const std::vector<std::string>& vars) const;
    // The whole GET address of a request ("AppInfo" or "PromoteList") for the two names.
    std::string createRequestLink(const std::string& apiName, const std::string& gameName,
                                  const std::string& dev) const;
    // Percent-encoding of everything but unreserved characters (RFC 3986).
    static std::string UrlEncode(const std::string& value);
    static std::string MD5String(const std::string& text);

    // The callbacks the service itself uses when it chains the requests.
    void onAppInfo(const std::string& result, bool success, int code);
    void onPromoteList(const std::string& result, bool success, int code);

    // Without an answer from the service: the last list and the cached pictures.
    void LoadOffline();

private:
    void fetchPictures();
    void readItems(const nlohmann::json& data);

    HttpGet& http_;
    PromoteCache cache_;
    std::function<double()> secondsSinceStart_;
    std::string _token;
    std::vector<JSONPromoteItem> promote_;
    std::vector<std::string> downloading_;
    // Answers that arrive after the service is gone find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace TARN::CORE
