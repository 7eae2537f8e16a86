#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/Context.h"

namespace eng {
class SettingsStore;
}

namespace TARN::CORE {

// Typed in-memory tables over the engine's settings store. Every logical key is
// scrambled with the build identifier before it reaches the store, values read once are
// served from memory, and SaveAll writes back only what differs before one disk write.
// Main thread only.
class IOManager {
public:
    static IOManager& Instance();
    // Drops the instance and its tables; the next Instance() starts over on the current
    // store, as a new run would (tests and tools).
    static void Reset();

    // The stored name of key for this build identifier (see the key scrambling below).
    static std::string ScrambleKey(std::string_view key, std::string_view buildId);

    // The build identifier every stored key name is derived from; empty until the web
    // service's WebConfig::InitPhoneInfos() supplies it, and until then the store refuses
    // to work.
    static void SetBuildID(std::string_view buildId) { buildId_ = buildId; }
    static bool HasBuildID() { return !buildId_->empty(); }

    bool Set(std::string_view key, std::int32_t value, bool save = false);
    bool Set(std::string_view key, bool value, bool save = false);
    bool Set(std::string_view key, float value, bool save = false);
    bool Set(std::string_view key, std::string_view value, bool save = false);
    // Without this overload a string literal would pick the boolean form.
    bool Set(std::string_view key, const char* value, bool save = false) {
        return Set(key, std::string_view(value), save);
    }

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    bool GetBool(std::string_view key, bool fallback = false);
    float GetFloat(std::string_view key, float fallback = 0);
    std::string GetString(std::string_view key, std::string_view fallback = {});
    bool HasKey(std::string_view key);
    // HasKey and, when true, GetString, in one lookup: the hot path of cached reads.
    bool TryGetString(std::string_view key, std::string& value);
    bool Delete(std::string_view key);
    void SaveAll();

    // The stored name of a logical key in this run.
    const std::string& StoredName(std::string_view key);

private:
    static inline eng::PerGame<std::string> buildId_;
    // Lookups by string_view without building a std::string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    template <class T>
    using Table = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    IOManager();

    // False (and an error the first time for the key) until the build identifier is known.
    bool ready(std::string_view key);
    void forgetOtherTypes(const std::string& name, int keep);

    eng::SettingsStore& store_;
    Table<std::int32_t> ints_;
    Table<float> floats_;
    Table<std::string> texts_;
    Table<std::string> names_;
    std::unordered_set<std::string> refused_;
};

}  // namespace TARN::CORE
