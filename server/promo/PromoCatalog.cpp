/*
 * Turns the promotion settings file into a checked catalog held in memory. The text is read under
 * a size limit and parsed, the top-level members are checked, then the titles are taken in order,
 * with local pictures loaded along the way. A failed check throws through refuse, so the caller
 * gets a complete catalog or an exception.
 */
#include "server/promo/PromoCatalog.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace ludo::server {

namespace {

using Json = nlohmann::json;

// The limit is inclusive: exactly 2097152 bytes still pass. With 50 titles at most, the pictures
// take up to 100 MiB of memory.
constexpr std::uintmax_t kMaxPictureBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxTitles = 50;

// Marked noreturn because callers carry on after a failed check as if it had held.
[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error("promo settings " + file.string() + ": " + what);
}

std::string readAll(const std::filesystem::path& file, std::uintmax_t limit) {
    std::error_code error;
    // The size is tested before any content is read, so an oversized file never fills memory.
    const auto size = std::filesystem::file_size(file, error);
    if (error) refuse(file, "cannot be read: " + error.message());
    if (size > limit) refuse(file, "is larger than " + std::to_string(limit) + " bytes");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A failed open shows up here too. An empty file does not: inserting nothing marks bytes as
    // failed, not in, so the empty text is left for the caller to refuse.
    if (!in) refuse(file, "cannot be read");
    return bytes.str();
}

// An absent optional member and an empty text both come back empty. Required means present, not
// filled, so callers test for emptiness themselves. A JSON null counts as present and is refused
// as not a text.
std::string textMember(const std::filesystem::path& file, const Json& object,
                       const std::string& where, const char* name, bool required) {
    if (!object.contains(name)) {
        if (required) refuse(file, where + "." + name + " is missing");
        return {};
    }
    if (!object[name].is_string()) refuse(file, where + "." + name + " is not a text");
    return object[name].get<std::string>();
}

bool isWebLink(const std::string& link) {
    return link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0;
}

}  // namespace

PromoCatalog PromoCatalog::load(const std::filesystem::path& file) {
    // The false argument makes a syntax error yield a discarded value instead of an exception, so
    // it is reported like the other mistakes.
    const Json json = Json::parse(readAll(file, 1024 * 1024), nullptr, false);
    if (json.is_discarded() || !json.is_object()) refuse(file, "is not a JSON object");
    // Without this check a misspelled optional member would go unnoticed, for example leaving the
    // token lifetime at its default of 600.
    for (const auto& [name, value] : json.items())
        if (name != "gameName" && name != "devName" && name != "partner" &&
            name != "tokenLifetimeSeconds" && name != "titles")
            refuse(file, "unknown member " + name);
    PromoCatalog catalog;
    catalog.gameName = textMember(file, json, "", "gameName", true);
    catalog.devName = textMember(file, json, "", "devName", true);
    catalog.partner = textMember(file, json, "", "partner", false);
    if (catalog.gameName.empty() || catalog.devName.empty())
        refuse(file, "gameName and devName must not be empty");
    if (json.contains("tokenLifetimeSeconds")) {
        const Json& lifetime = json["tokenLifetimeSeconds"];
        // The type is tested first because get throws its own exception on a non-number. Both ends
        // are allowed and fractions pass: 1.5 is accepted, 0.5 is not.
        if (!lifetime.is_number() || lifetime.get<double>() < 1 || lifetime.get<double>() > 86400)
            refuse(file, "tokenLifetimeSeconds must be a number of seconds from 1 to 86400");
        catalog.tokenLifetimeSeconds = lifetime.get<double>();
    }
    if (!json.contains("titles") || !json["titles"].is_array())
        refuse(file, "titles must be a list");
    if (json["titles"].size() > kMaxTitles)
        refuse(file, "more than " + std::to_string(kMaxTitles) + " titles");
    // Picture names are resolved against the settings file's folder, not the working directory:
    // conf/promo.json with a.png reads conf/a.png.
    const auto folder = file.parent_path();
    for (std::size_t i = 0; i < json["titles"].size(); ++i) {
        const Json& entry = json["titles"][i];
        const std::string where = "titles[" + std::to_string(i) + "]";
        if (!entry.is_object()) refuse(file, where + " is not an object");
        for (const auto& [name, value] : entry.items())
            if (name != "gameName" && name != "description" && name != "storeLink" &&
                name != "picture" && name != "pictureLink")
                refuse(file, where + ": unknown member " + name);
        PromoTitle title;
        title.gameName = textMember(file, entry, where, "gameName", true);
        title.description = textMember(file, entry, where, "description", false);
        title.storeLink = textMember(file, entry, where, "storeLink", true);
        if (title.gameName.empty()) refuse(file, where + ".gameName must not be empty");
        if (!isWebLink(title.storeLink)) refuse(file, where + ".storeLink is not a web link");
        const std::string picture = textMember(file, entry, where, "picture", false);
        title.pictureLink = textMember(file, entry, where, "pictureLink", false);
        // Equal emptiness means both were given or neither was. An empty text counts as not given,
        // so a.png beside an empty pictureLink passes.
        if (picture.empty() == title.pictureLink.empty())
            refuse(file, where + " needs exactly one of picture and pictureLink");
        if (!title.pictureLink.empty() && !isWebLink(title.pictureLink))
            refuse(file, where + ".pictureLink is not a web link");
        if (!picture.empty()) {
            title.pictureBytes = readAll(folder / picture, kMaxPictureBytes);
            // Compares the eight-byte PNG signature at the start of the file.
            if (title.pictureBytes.rfind("\x89PNG\r\n\x1a\n", 0) != 0)
                refuse(file, where + ".picture " + picture + " is not a PNG file");
        }
        // An entry is either added or ends the load, so positions here match those in the
        // settings, and the first title's picture is title-0.png.
        catalog.titles.push_back(std::move(title));
    }
    return catalog;
}

}  // namespace ludo::server
