/*
 * Fetches the promoted games over HTTP in a chain of replies. GetAppInfo gets a token,
 * GetPromoteList sends it and must get it back, readItems rebuilds promote_, and fetchPictures
 * fills in pictures from the cache or by download. When the first request gets no reply, the last
 * saved list and the cached pictures are used instead. Each reply handler tests alive_ before it
 * touches the service, because a reply can come after the service is gone. Callbacks receive 1 for
 * success, -1 for no reply and -2 for an unusable one.
 */
#include "services/WebService.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "services/WebConfig.h"

namespace TARN::CORE {

namespace {

using Json = nlohmann::json;

// The answer's wrapper when it reads as one with Result 1, Code 1 and a Data object.
std::optional<Json> usableAnswer(const std::string& body) {
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    // A missing field or one that is not an integer counts as 0 and so fails the test for 1; "1"
    // as a string is refused.
    auto integer = [&](const char* name) {
        return json.contains(name) && json[name].is_number_integer() ? json[name].get<int>() : 0;
    };
    if (integer("Result") != 1 || integer("Code") != 1) return std::nullopt;
    if (!json.contains("Data") || !json["Data"].is_object()) return std::nullopt;
    return json;
}

std::string text(const Json& json, const char* name) {
    return json.contains(name) && json[name].is_string() ? json[name].get<std::string>() : "";
}

}  // namespace

WebService::WebService(HttpGet& http, PromoteCache cache, std::function<double()> secondsSinceStart)
    : http_(http), cache_(std::move(cache)), secondsSinceStart_(std::move(secondsSinceStart)) {}

std::string WebService::MD5String(const std::string& value) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(value.data(), value.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    // Two upper-case digits per byte, so 10 becomes 0A and the digest has 32 characters.
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", digest[i]);
        hex += pair;
    }
    return hex;
}

std::string WebService::UrlEncode(const std::string& value) {
    std::string encoded;
    char escape[4];
    // Works byte by byte: a space becomes %20 and a two-byte UTF-8 letter becomes two escapes.
    // Unsigned values keep isalnum within its valid range.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

std::string WebService::createSign(const std::vector<std::string>& vars) const {
    const auto& config = WebConfig::Instance();
    std::string text;
    for (const auto& var : vars) text += var;
    // The parts are joined without separators and their order decides the digest: A and B with
    // platform 0 and game version 1 give AB01, then the device identifier and the token.
    text += std::to_string(config.Platform()) + std::to_string(config.VersionGame()) +
            config.DevideID() + _token;
    return MD5String(text);
}

std::string WebService::createRequestLink(const std::string& apiName, const std::string& gameName,
                                          const std::string& dev) const {
    const auto& config = WebConfig::Instance();
    char time[32];
    // %g keeps six significant digits, so 1234567.8 becomes 1.23457e+06, whose plus sign UrlEncode
    // turns into %2B.
    std::snprintf(time, sizeof time, "%g", secondsSinceStart_());
    std::string link = config.WsAPI() + apiName + "?GameName=" + UrlEncode(gameName) +
                       "&DevName=" + UrlEncode(dev);
    const std::pair<const char*, std::string> require[] = {
        {"Partner", config.Partner()},
        {"Platform", std::to_string(config.Platform())},
        {"VersionCode", std::to_string(config.VersionCode())},
        {"VersionName", std::to_string(config.VersionGame())},
        {"IdentifyID", config.BuildID()},
        {"DevideID", config.DevideID()},
        {"Token", _token},
        {"Lang", config.Lang()},
        {"Sign", createSign({gameName, dev})},
        {"Time", time},
    };
    for (const auto& [name, value] : require)
        link += std::string("&") + name + "=" + UrlEncode(value);
    return link;
}

void WebService::GetAppInfo(WSCallback callback, const std::string& gameName,
                            const std::string& dev) {
    http_.get(createRequestLink("AppInfo", gameName, dev), kTimeoutSeconds,
              [this, alive = std::weak_ptr<int>(alive_),
               callback = std::move(callback)](const HttpReply& reply) {
                  if (alive.expired()) return;
                  if (reply.status == 0) {
                      // Offline data is loaded before the callback, so promote_ is ready when
                      // onAppInfo reports that it is done.
                      LoadOffline();
                      return callback("", false, -1);
                  }
                  auto answer = reply.status == 200 ? usableAnswer(reply.body) : std::nullopt;
                  if (!answer) {
                      if (onAppInfoFail) onAppInfoFail();
                      return callback(reply.body, false, -2);
                  }
                  // The token is stored first because the next link and its signature use it and
                  // the list's answer is compared with it. That request takes its names from this
                  // answer, not from the arguments.
                  _token = text(*answer, "Token");
                  callback(reply.body, true, 1);
                  GetPromoteList(
                      [this](const std::string& r, bool s, int c) { onPromoteList(r, s, c); },
                      text(*answer, "GameName"), text(*answer, "DevName"));
              });
}

void WebService::onAppInfo(const std::string&, bool, int code) {
    // -2 has already gone to onAppInfoFail, so it is skipped; success and the offline case both
    // count as done.
    if (code != -2 && onAppInfoDone) onAppInfoDone();
}

void WebService::GetPromoteList(WSCallback callback, const std::string& gameName,
                                const std::string& dev) {
    http_.get(createRequestLink("PromoteList", gameName, dev), kTimeoutSeconds,
              [this, alive = std::weak_ptr<int>(alive_),
               callback = std::move(callback)](const HttpReply& reply) {
                  if (alive.expired()) return;
                  if (reply.status == 0) return callback("", false, -1);
                  auto answer = reply.status == 200 ? usableAnswer(reply.body) : std::nullopt;
                  if (!answer || text(*answer, "Token") != _token)
                      return callback(reply.body, false, -2);
                  // Only an accepted answer gets here, so a bad one replaces neither promote_ nor
                  // the saved list. promote_ is filled before the callback, which announces it.
                  readItems((*answer)["Data"]);
                  cache_.writeList(reply.body);
                  callback(reply.body, true, 1);
              });
}

void WebService::readItems(const Json& data) {
    std::vector<JSONPromoteItem> items;
    if (data.contains("Items") && data["Items"].is_array()) {
        for (const auto& entry : data["Items"]) {
            if (!entry.is_object()) continue;
            JSONPromoteItem item{text(entry, "GameName"),
                                 text(entry, "LinkImage"),
                                 text(entry, "LinkAndroid"),
                                 text(entry, "Description"),
                                 {}};
            // A repeated name replaces the earlier entry in its place: A, B and a new A give the
            // new A, then B.
            auto same = std::find_if(items.begin(), items.end(),
                                     [&](const auto& i) { return i.GameName == item.GameName; });
            if (same != items.end())
                *same = std::move(item);
            else
                items.push_back(std::move(item));
        }
    }
    promote_ = std::move(items);
}

void WebService::LoadOffline() {
    auto body = cache_.readList();
    if (!body) return;
    // The saved body is the raw reply, so it passes the same checks again; its token is from an
    // earlier exchange and is not compared.
    auto answer = usableAnswer(*body);
    if (!answer) return;
    readItems((*answer)["Data"]);
    for (auto& item : promote_)
        if (auto cached = cache_.read(item.GameName)) item.ImageData = std::move(*cached);
}

void WebService::onPromoteList(const std::string&, bool success, int) {
    if (!success) return;
    // The list is announced before its pictures, which may arrive much later.
    if (onLoadConfigPromoteListDone) onLoadConfigPromoteListDone();
    fetchPictures();
}

void WebService::fetchPictures() {
    for (auto& item : promote_) {
        if (!item.ImageData.empty()) continue;
        if (auto cached = cache_.read(item.GameName)) {
            item.ImageData = std::move(*cached);
            continue;
        }
        // A name already asked for is not requested a second time.
        if (std::find(downloading_.begin(), downloading_.end(), item.GameName) !=
            downloading_.end())
            continue;
        downloading_.push_back(item.GameName);
        http_.get(item.LinkImage, kTimeoutSeconds,
                  [this, alive = std::weak_ptr<int>(alive_),
                   tag = item.GameName](const HttpReply& reply) {
                      if (alive.expired()) return;
                      // A cut-short or foreign body is no picture: the item stays without one.
                      if (reply.status != 200 ||
                          reply.body.size() > PromoteCache::kMaxPictureBytes ||
                          !PromoteCache::IsCompletePng(reply.body))
                          return;
                      // The list may have been rebuilt while the picture was on its way, so the
                      // item is found by its copied name; a picture for a game no longer listed is
                      // dropped unsaved.
                      auto item = std::find_if(promote_.begin(), promote_.end(),
                                               [&](const auto& i) { return i.GameName == tag; });
                      if (item == promote_.end()) return;
                      item->ImageData = reply.body;
                      cache_.write(tag, reply.body);
                      if (onResourcePromoteReady) onResourcePromoteReady(tag);
                  });
    }
}

}  // namespace TARN::CORE
