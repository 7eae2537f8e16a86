/*
 * Keeps typed settings in a map in memory and stores them as one JSON file with a section for each
 * type. Construction loads the file; after that getters and setters touch only the map, and
 * setters mark it dirty when something really changes. Saving does nothing unless the map is
 * dirty, then serialises it and replaces the file through a temporary one. Each entry caches its
 * JSON text, so a save renders again only what changed. A file that can be neither read nor moved
 * aside blocks saving, which keeps its contents from being overwritten.
 */
#include "engine/SettingsStore.h"

#include "engine/Context.h"
#include "engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {

namespace {

using Json = nlohmann::ordered_json;

// The store a game installed, kept in its context.
struct InstalledStore {
    // Not owned. Null means nothing is installed and current() falls back to the context's own
    // store.
    SettingsStore* store = nullptr;
};

// Call it straight after the failure, before another system call can change errno.
std::string errnoText() {
    return std::strerror(errno);
}

// Writes all of data, resuming after signals and short writes.
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // Interrupted before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // A short write only moves the start: after 4 of 10 bytes, the next call writes the
        // remaining 6 from offset 4.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Syncing a folder needs a descriptor for it, and a folder can only be opened for reading.
bool fsyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Checks one section of the file and copies its entries; false when it is malformed.
template <class Check, class Convert, class Map>
bool readSection(const Json& root, const char* name, Check check, Convert convert, Map& out) {
    auto it = root.find(name);
    if (it == root.end()) return true;
    if (!it->is_object()) return false;
    for (const auto& [key, value] : it->items()) {
        if (!check(value)) return false;
        // A key found in several sections keeps the value read last; with the order used by load,
        // a text wins over an int.
        out[key] = convert(value);
    }
    return true;
}

}  // namespace

// path_ is built from the member folder_, as the parameter may already be moved from; folder_ must
// therefore be declared before path_.
SettingsStore::SettingsStore(std::filesystem::path folder)
    : folder_(folder.empty() ? defaultFolder() : std::move(folder)), path_(folder_ / kFileName) {
    load();
}

// The first usable variable wins and empty ones are skipped. LUDO_DATA_DIR is taken as it stands,
// while XDG_DATA_HOME counts only when absolute. With only HOME=/h set, the result is
// /h/.local/share/ludo.
std::filesystem::path SettingsStore::defaultFolder() {
    if (const char* dir = std::getenv("LUDO_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "ludo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "ludo";
    return std::filesystem::current_path() / ".ludo";
}

bool SettingsStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

SettingsStore::Type SettingsStore::typeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Type::None;
    if (std::holds_alternative<std::int32_t>(it->second.value)) return Type::Int;
    if (std::holds_alternative<float>(it->second.value)) return Type::Float;
    return Type::Text;
}

// Types are not converted: a key holding the float 3.0 gives the fallback here, just like a
// missing key. The other getters follow the same rule.
std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<std::int32_t>(&it->second.value);
    return value ? *value : fallback;
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<float>(&it->second.value);
    return value ? *value : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* value = std::get_if<std::string>(&it->second.value);
    return value ? *value : std::string(fallback);
}

template <class T>
void SettingsStore::put(std::string_view key, T value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), Entry{Value(std::move(value)), {}});
        dirty_ = true;
        return;
    }
    // Null when the key holds another type; the new value then replaces both value and type.
    const T* old = std::get_if<T>(&it->second.value);
    // Bitwise comparison for floats, so NaN counts as unchanged and -0 as changed.
    bool same = false;
    if constexpr (std::is_same_v<T, float>) {
        same = old && std::memcmp(old, &value, sizeof value) == 0;
    } else {
        same = old && *old == value;
    }
    // An unchanged value leaves dirty_ alone, so setting it again causes no disk write.
    if (same) return;
    it->second.value = std::move(value);
    // Drops the cached JSON text; otherwise the next save would write the old value.
    it->second.written.clear();
    dirty_ = true;
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    put(key, value);
}

void SettingsStore::setFloat(std::string_view key, float value) {
    put(key, value);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    put(key, std::string(value));
}

// The cached text goes with the entry, so the next save simply leaves the key out. The result
// tells whether the key existed.
bool SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    dirty_ = true;
    return true;
}

void SettingsStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// Builds the file text by hand from cached pieces, for example
// {"ints":{"a":3},"floats":{},"texts":{}}. It is const but fills in the cache of entries that lack
// one.
std::string SettingsStore::serialise() const {
    // Texts that are not valid UTF-8 are written with replacement characters rather than
    // failing the whole save.
    auto dump = [](const Json& json) {
        // No indent keeps everything on one line, and the false leaves non-ASCII characters
        // unescaped.
        return json.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    std::string sections[3];
    for (const auto& [key, entry] : values_) {
        // The variant's index picks the section, so its order must stay int, float, text to match
        // the names below.
        const std::size_t section = entry.value.index();
        // Empty means not rendered yet; rendered text has at least the quotes and the colon.
        if (entry.written.empty()) {
            // A float widens to double exactly: 0.1f is written as 0.10000000149011612 and reads
            // back as the same float.
            Json value;
            if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
                value = *i;
            } else if (const auto* f = std::get_if<float>(&entry.value)) {
                // JSON has no NaN or infinity; null stands for a value that is not finite.
                value = std::isfinite(*f) ? Json(*f) : Json(nullptr);
            } else {
                value = std::get<std::string>(entry.value);
            }
            entry.written = dump(Json(key)) + ":" + dump(value);
        }
        if (!sections[section].empty()) sections[section] += ',';
        sections[section] += entry.written;
    }
    return "{\"ints\":{" + sections[0] + "},\"floats\":{" + sections[1] + "},\"texts\":{" +
           sections[2] + "}}";
}

// Returns true when there is nothing to write, even if saving is blocked. After a failure the
// store stays dirty, so a later call tries again.
bool SettingsStore::save() {
    if (!dirty_) return true;
    if (blocked_) {
        Log::error("settings: not saving over " + path_.string() + ", which could not be read");
        return false;
    }
    if (!writeFileDurably(path_, serialise())) return false;
    dirty_ = false;
    return true;
}

// Writes and syncs a temporary file, then renames it over the target, so the path holds either the
// old contents or the complete new ones. The data must reach the disk before the rename does.
bool SettingsStore::writeFileDurably(const std::filesystem::path& path, const std::string& data) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::error("settings: cannot create " + folder.string() + ": " + ec.message());
        return false;
    }
    // Placed beside the target, so the rename stays within one folder.
    const std::filesystem::path temp = path.string() + ".new";
    // Truncation discards a leftover from an interrupted save; a newly created file is accessible
    // to its owner only.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::error("settings: cannot write " + temp.string() + ": " + errnoText());
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    std::string failure = ok ? std::string() : errnoText();
    // Close can report a write error too, but an earlier failure keeps its own message.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errnoText();
    }
    if (!ok) {
        Log::error("settings: cannot write " + temp.string() + ": " + failure);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::error("settings: cannot replace " + path.string() + ": " + errnoText());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder entry reaches the disk.
    if (!fsyncFolder(folder))
        Log::warning("settings: cannot sync folder " + folder.string() + ": " + errnoText());
    // A failed folder sync still counts as success, since the new file is already in place.
    return true;
}

void SettingsStore::load() {
    values_.clear();
    dirty_ = false;
    blocked_ = false;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        // Saving now would replace a store we never saw.
        Log::error("settings: cannot read " + path_.string() + "; changes will not be saved");
        blocked_ = true;
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    // With exceptions turned off, broken JSON comes back as a discarded value.
    Json root = Json::parse(buffer.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        moveAside("it is not a settings file");
        return;
    }
    // Filled separately, so a malformed later section cannot leave values_ half loaded.
    std::map<std::string, Entry, std::less<>> loaded;
    auto isInt = [](const Json& v) {
        // Non-negative numbers parse as unsigned and are compared that way: 18446744073709551615
        // read as a signed 64-bit value would become -1 and pass.
        if (v.is_number_unsigned())
            return v.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        // Negative integers get this far; a number written as 3.0 is refused.
        if (!v.is_number_integer()) return false;
        auto i = v.get<std::int64_t>();
        return i >= std::numeric_limits<std::int32_t>::min() &&
               i <= std::numeric_limits<std::int32_t>::max();
    };
    auto toInt = [](const Json& v) {
        return Entry{Value(static_cast<std::int32_t>(v.get<int64_t>())), {}};
    };
    // Null is accepted because serialise writes it for values that are not finite. It loads as
    // NaN, so an infinity does not survive a save and reload.
    auto isFloat = [](const Json& v) { return v.is_number() || v.is_null(); };
    auto toFloat = [](const Json& v) {
        return Entry{Value(v.is_null() ? std::numeric_limits<float>::quiet_NaN() : v.get<float>()),
                     {}};
    };
    auto isText = [](const Json& v) { return v.is_string(); };
    auto toText = [](const Json& v) { return Entry{Value(v.get<std::string>()), {}}; };
    if (!readSection(root, "ints", isInt, toInt, loaded) ||
        !readSection(root, "floats", isFloat, toFloat, loaded) ||
        !readSection(root, "texts", isText, toText, loaded)) {
        moveAside("an entry has the wrong type");
        return;
    }
    // dirty_ stays false, so merely loading never leads to a rewrite.
    values_ = std::move(loaded);
}

// Once the file is out of the way saving remains allowed, and the next save creates a new one.
void SettingsStore::moveAside(std::string_view reason) {
    std::error_code ec;
    std::filesystem::path aside;
    // Takes the first free number, so with .bad-1 present the file becomes .bad-2. The rename
    // below would otherwise replace an earlier copy.
    for (int n = 1;; ++n) {
        aside = path_.string() + ".bad-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        Log::error("settings: " + path_.string() + " is unreadable (" + std::string(reason) +
                   ") and could not be moved aside: " + ec.message() +
                   "; starting empty, changes will not be saved");
        // The unreadable file is still at path_, and a save would destroy it.
        blocked_ = true;
        return;
    }
    Log::error("settings: " + path_.string() + " is unreadable (" + std::string(reason) +
               "); kept as " + aside.string() + ", starting empty");
}

SettingsStore& SettingsStore::current() {
    Context& context = Context::current();
    if (SettingsStore* installed = context.get<InstalledStore>().store) return *installed;
    // The context's own store in the default folder.
    return context.get<SettingsStore>();
}

// Applies to the current context only. The store must outlive its use there; passing null returns
// to the default one.
void SettingsStore::install(SettingsStore* store) {
    Context::current().get<InstalledStore>().store = store;
}

}  // namespace eng
