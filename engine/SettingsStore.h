#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// Key/value preferences in the manner of a phone's settings store: each key holds one
// integer, float or text. Changes stay in memory until save(), which replaces the file
// atomically, so a crash leaves either the old or the new store on disk, never a mix.
class SettingsStore {
public:
    static constexpr std::string_view kFileName = "settings.json";

    // Loads the store of the given folder; an empty path means defaultFolder().
    explicit SettingsStore(std::filesystem::path folder = {});

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // LUDO_DATA_DIR when set, else $XDG_DATA_HOME/ludo, else ~/.local/share/ludo.
    static std::filesystem::path defaultFolder();

    enum class Type { None, Int, Float, Text };

    bool hasKey(std::string_view key) const;
    Type typeOf(std::string_view key) const;
    // A key that is missing or holds another type gives the fallback.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    // Setting a key replaces whatever it held, whatever its type.
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    // True when the key existed.
    bool deleteKey(std::string_view key);
    void deleteAll();

    // Writes the store durably when anything changed since the last save. False (with a
    // log line) when the file could not be written; the values stay in memory.
    bool save();

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& filePath() const { return path_; }
    std::size_t size() const { return values_.size(); }

    // Replaces path with data the same way save() does: a new file beside it, fsync,
    // rename over the old one, fsync of the folder. False (with a log line) on failure.
    static bool writeFileDurably(const std::filesystem::path& path, const std::string& data);

    // The store the current context's game uses: the one installed by a test or tool, else
    // the context's own store in defaultFolder().
    static SettingsStore& current();
    // Installs a store (not owned) in the current context or, with nullptr, the default
    // one again.
    static void install(SettingsStore* store);

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Entry {
        Value value;
        // The entry as written in the file ("key":value), kept until the value changes so
        // a save re-escapes only what changed.
        mutable std::string written;
    };

    void load();
    void moveAside(std::string_view reason);
    std::string serialise() const;
    template <class T>
    void put(std::string_view key, T value);

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::map<std::string, Entry, std::less<>> values_;
    bool dirty_ = false;
    // Set when an existing file could be neither read nor moved aside.
    bool blocked_ = false;
};

}  // namespace eng
