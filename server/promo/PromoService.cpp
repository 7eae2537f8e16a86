/*
 * Answers GET targets under one path prefix with JSON or picture bytes. handle splits the target
 * into path and query, gives picture requests straight to picture, and sends the two signed
 * requests through queryValues and refusal before their handlers build an answer. appInfo issues a
 * token bound to a device and promoteList demands that token back from the same device. The tokens
 * live in tokens_ and, by age, in issueOrder_; both must hold the same set. The class takes no
 * lock, so calls of handle on one object must not overlap.
 */
#include "server/promo/PromoService.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "server/backend/Secrets.h"

namespace ludo::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kPrefix = "/dmob/";
constexpr std::string_view kPictures = "pictures/";

// The values every signed request carries beside the two names.
constexpr const char* kRequired[] = {"GameName",    "DevName",     "Partner",    "Platform",
                                     "VersionCode", "VersionName", "IdentifyID", "DevideID",
                                     "Token",       "Lang",        "Sign",       "Time"};

// An error carries its reason twice, as HTTP status and as Code, with Result 0 where a success has
// 1. The message must be valid UTF-8, since dump throws otherwise; the callers pass fixed texts
// and names from kRequired, not text from the request.
PromoAnswer failure(int status, int code, const std::string& message) {
    return {status, "application/json",
            Json{{"Result", 0}, {"Code", code}, {"Message", message}}.dump()};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The query's values by name; nothing when a value is broken or named twice (a second
// value of a name could override what the sign covers).
std::optional<std::map<std::string, std::string>> queryValues(std::string_view query) {
    // Empty pairs are skipped, so "a=1&&b=2&" gives two values, and "a=" gives an empty one. A
    // pair without "=" makes the whole query unreadable. Only the first "=" splits, so a value may
    // itself hold one.
    std::map<std::string, std::string> values;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Without the npos test the last pair would never end the loop: npos + 1 wraps to 0 and
        // substr would return the whole query again.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        auto name = PromoService::Decode(pair.substr(0, equals));
        auto value = PromoService::Decode(pair.substr(equals + 1));
        // Names are compared after decoding, so "Sign" and "%53ign" count as the same name given
        // twice.
        if (!name || !value || !values.emplace(*name, *value).second) return std::nullopt;
    }
    return values;
}

}  // namespace

PromoService::PromoService(PromoCatalog catalog, Now now)
    : catalog_(std::move(catalog)), now_(std::move(now)) {}

bool PromoService::Serves(std::string_view target) {
    return target.substr(0, kPrefix.size()) == kPrefix;
}

std::optional<std::string> PromoService::Decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // An escape needs both digits inside the text: "%2F" passes and becomes 2 * 16 + 15 = 47,
        // a slash, while a text ending in "%2" is refused. A "+" is kept as it is.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

std::string PromoService::ExpectedSign(const std::map<std::string, std::string>& values) {
    // A name that is absent counts as an empty string, so this never throws on an incomplete map.
    // The values go in decoded and in exactly this order, with nothing between them; a client has
    // to build the same string.
    auto value = [&](const char* name) {
        auto found = values.find(name);
        return found != values.end() ? found->second : std::string();
    };
    return md5UpperHex(value("GameName") + value("DevName") + value("Platform") +
                       value("VersionName") + value("DevideID") + value("Token"));
}

PromoAnswer PromoService::handle(std::string_view target) {
    if (!Serves(target)) return failure(404, 0, "unknown path");
    target.remove_prefix(kPrefix.size());
    const auto question = target.find('?');
    const std::string_view path = target.substr(0, question);
    const std::string_view query =
        question == std::string_view::npos ? std::string_view{} : target.substr(question + 1);
    // Pictures are answered before the query is read, so they need neither values nor a sign.
    if (path.substr(0, kPictures.size()) == kPictures)
        return picture(path.substr(kPictures.size()));
    if (path != "AppInfo" && path != "PromoteList") return failure(404, 0, "unknown request");
    auto values = queryValues(query);
    if (!values) return failure(400, 2, "the request's values cannot be read");
    // This must come before the handlers: they read values with at(), which throws for a missing
    // name, and refusal has made sure that each required name is there.
    if (auto refused = refusal(*values)) return *refused;
    return path == "AppInfo" ? appInfo(*values) : promoteList(*values);
}

std::optional<PromoAnswer> PromoService::refusal(
    const std::map<std::string, std::string>& values) const {
    // Presence is checked first because the checks below use at().
    for (const char* name : kRequired)
        if (!values.contains(name)) return failure(400, 2, std::string("no value ") + name);
    if (values.at("Sign") != ExpectedSign(values))
        return failure(400, 3, "the request is not signed by its values");
    const std::string& time = values.at("Time");
    double seconds = -1;
    auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), seconds);
    // The whole text must be one number: "12.5" passes and "12s" stops early. from_chars also
    // accepts "inf" and "nan", which the isfinite test turns away.
    if (error != std::errc() || end != time.data() + time.size() || !std::isfinite(seconds) ||
        seconds < 0)
        return failure(400, 2, "Time is not a number of seconds");
    if (values.at("DevideID").empty()) return failure(400, 2, "no device");
    // An empty partner in the catalog switches this check off.
    if (!catalog_.partner.empty() && values.at("Partner") != catalog_.partner)
        return failure(403, 5, "unknown partner");
    if (values.at("GameName") != catalog_.gameName || values.at("DevName") != catalog_.devName)
        return failure(404, 6, "unknown game");
    return std::nullopt;
}

// Each call issues a fresh token; tokens the device got earlier stay valid until they expire or
// are pushed out.
PromoAnswer PromoService::appInfo(const std::map<std::string, std::string>& values) {
    Json answer{{"Result", 1},
                {"Code", 1},
                {"Token", issueToken(values.at("DevideID"))},
                {"GameName", catalog_.gameName},
                {"DevName", catalog_.devName},
                {"Data", Json::object()}};
    return {200, "application/json", answer.dump()};
}

PromoAnswer PromoService::promoteList(const std::map<std::string, std::string>& values) {
    const std::string& token = values.at("Token");
    if (!holdsToken(token, values.at("DevideID")))
        return failure(401, 4, "the token is unknown or has expired; ask for AppInfo again");
    Json items = Json::array();
    for (std::size_t i = 0; i < catalog_.titles.size(); ++i) {
        const PromoTitle& title = catalog_.titles[i];
        // A title with its own bytes links back to this service, the others to their outside
        // picture. substr(1) drops the prefix's leading slash because publicBase_ already ends in
        // one. The index i names the file, and picture finds it again by the same index.
        items.push_back(
            {{"GameName", title.gameName},
             {"LinkImage", title.pictureBytes.empty()
                               ? title.pictureLink
                               : publicBase_ + std::string(kPrefix.substr(1)) +
                                     std::string(kPictures) + PromoCatalog::pictureFileName(i)},
             {"LinkAndroid", title.storeLink},
             {"Description", title.description}});
    }
    Json answer{{"Result", 1},
                {"Code", 1},
                {"Token", token},
                {"GameName", catalog_.gameName},
                {"DevName", catalog_.devName},
                {"Data", {{"Items", std::move(items)}}}};
    return {200, "application/json", answer.dump()};
}

// The requested name is only compared with the names of titles that hold bytes; it is not used to
// open anything.
PromoAnswer PromoService::picture(std::string_view file) const {
    for (std::size_t i = 0; i < catalog_.titles.size(); ++i)
        if (!catalog_.titles[i].pictureBytes.empty() && file == PromoCatalog::pictureFileName(i))
            return {200, "image/png", catalog_.titles[i].pictureBytes};
    return failure(404, 0, "no such picture");
}

std::string PromoService::issueToken(const std::string& device) {
    const double now = now_();
    // All tokens live equally long, so the front is always the next to expire and the loop can
    // stop at the first live one. At 100000 tokens one live token gives way, and the new one
    // brings the count back to 100000.
    while (!issueOrder_.empty() &&
           (tokens_.size() >= kMaxTokens || tokens_.at(issueOrder_.front()).expiresAt <= now)) {
        // The map entry goes first, while front() still holds its key.
        tokens_.erase(issueOrder_.front());
        issueOrder_.pop_front();
    }
    std::string token = randomHex(16);
    tokens_[token] = {device, now + catalog_.tokenLifetimeSeconds};
    issueOrder_.push_back(token);
    return token;
}

// Expired tokens stay in the map until the next issueToken, so the time is checked here too. At
// exactly expiresAt a token is already void, as in the pruning.
bool PromoService::holdsToken(const std::string& token, const std::string& device) {
    auto found = tokens_.find(token);
    return found != tokens_.end() && found->second.device == device &&
           found->second.expiresAt > now_();
}

}  // namespace ludo::server
