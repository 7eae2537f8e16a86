/*
 * Keeps profile values in one table per type in front of the engine's settings store. Each call
 * first checks that the build identifier is known, then turns the logical key into its stored
 * name, which indexes the tables and the store alike. Reads fill the tables from the store on
 * first use; writes stay in the tables until SaveAll pushes them down and saves.
 */
#include "data/IOManager.h"

#include <cassert>
#include <memory>

#include "data/Encrypt.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace TARN::CORE {

namespace {

// Each game context holds its own instance.
std::unique_ptr<IOManager>& instanceSlot() {
    return eng::Context::current().get<std::unique_ptr<IOManager>>();
}

}  // namespace

// The store is picked once, here; Reset is needed before another current store is used.
IOManager::IOManager() : store_(eng::SettingsStore::current()) {}

IOManager& IOManager::Instance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new IOManager());
    return *slot;
}

void IOManager::Reset() {
    instanceSlot().reset();
}

std::string IOManager::ScrambleKey(std::string_view key, std::string_view buildId) {
    // The key text ends in the key's length in UTF-16 units.
    const std::size_t length = TARN::UTILS::Encrypt::Utf16(key).size();
    // With build identifier "B", the key "abc" is scrambled with "B3" and becomes "235121".
    return TARN::UTILS::Encrypt::EncryptName(std::string(buildId) + std::to_string(length), key);
}

// Gate of the reading and writing methods. With assertions enabled a call that comes too early
// stops the program; otherwise it is refused and logged once per key.
bool IOManager::ready(std::string_view key) {
    if (HasBuildID()) return true;
    assert(!"the profile store was used before WebConfig::InitPhoneInfos()");
    if (refused_.emplace(key).second)
        eng::Log::error("profile: \"" + std::string(key) +
                        "\" used before the build identifier is known; not read or written");
    return false;
}

// A name is derived once and then kept, so a build identifier changed later does not affect names
// already in the table. The returned reference stays valid while the table grows, because
// unordered_map does not move its elements.
const std::string& IOManager::StoredName(std::string_view key) {
    auto it = names_.find(key);
    if (it == names_.end())
        it = names_.emplace(std::string(key), ScrambleKey(key, *buildId_)).first;
    return it->second;
}

// A key holds one type at a time, as in the engine's store; without this SaveAll could
// write two values under one stored name and keep whichever came last.
void IOManager::forgetOtherTypes(const std::string& name, int keep) {
    if (keep != 0) ints_.erase(name);
    if (keep != 1) floats_.erase(name);
    if (keep != 2) texts_.erase(name);
}

bool IOManager::Set(std::string_view key, std::int32_t value, bool save) {
    if (!ready(key)) return false;
    const std::string& name = StoredName(key);
    // Only the table changes here; the store learns of the value in SaveAll.
    ints_[name] = value;
    forgetOtherTypes(name, 0);
    if (save) SaveAll();
    return true;
}

bool IOManager::Set(std::string_view key, bool value, bool save) {
    // Booleans share the integer table as 1 and 0, so GetInt can read them too.
    return Set(key, static_cast<std::int32_t>(value ? 1 : 0), save);
}

bool IOManager::Set(std::string_view key, float value, bool save) {
    if (!ready(key)) return false;
    const std::string& name = StoredName(key);
    floats_[name] = value;
    forgetOtherTypes(name, 1);
    if (save) SaveAll();
    return true;
}

bool IOManager::Set(std::string_view key, std::string_view value, bool save) {
    if (!ready(key)) return false;
    const std::string& name = StoredName(key);
    // An existing text is assigned in place, which can reuse its buffer.
    auto it = texts_.find(name);
    if (it == texts_.end())
        texts_.emplace(name, std::string(value));
    else
        it->second.assign(value);
    forgetOtherTypes(name, 2);
    if (save) SaveAll();
    return true;
}

std::int32_t IOManager::GetInt(std::string_view key, std::int32_t fallback) {
    if (!ready(key)) return fallback;
    const std::string& name = StoredName(key);
    if (auto it = ints_.find(name); it != ints_.end()) return it->second;
    // A key of another type reads as the fallback and is not taken over by this table.
    if (floats_.count(name) || texts_.count(name)) return fallback;
    using Type = eng::SettingsStore::Type;
    const Type type = store_.typeOf(name);
    if (type != Type::None && type != Type::Int) return fallback;
    // Type::None, a key the store does not hold, also ends up with the fallback.
    const std::int32_t value = type == Type::Int ? store_.getInt(name) : fallback;
    // The fallback is remembered as if it had been stored: HasKey is true from now on, a later
    // call with another fallback still gets this one, and SaveAll writes it out.
    ints_.emplace(name, value);
    return value;
}

bool IOManager::GetBool(std::string_view key, bool fallback) {
    return GetInt(key, fallback ? 1 : 0) != 0;
}

float IOManager::GetFloat(std::string_view key, float fallback) {
    if (!ready(key)) return fallback;
    const std::string& name = StoredName(key);
    if (auto it = floats_.find(name); it != floats_.end()) return it->second;
    if (ints_.count(name) || texts_.count(name)) return fallback;
    using Type = eng::SettingsStore::Type;
    const Type type = store_.typeOf(name);
    if (type != Type::None && type != Type::Float) return fallback;
    const float value = type == Type::Float ? store_.getFloat(name) : fallback;
    floats_.emplace(name, value);
    return value;
}

std::string IOManager::GetString(std::string_view key, std::string_view fallback) {
    if (!ready(key)) return std::string(fallback);
    const std::string& name = StoredName(key);
    if (auto it = texts_.find(name); it != texts_.end()) return it->second;
    if (ints_.count(name) || floats_.count(name)) return std::string(fallback);
    using Type = eng::SettingsStore::Type;
    const Type type = store_.typeOf(name);
    if (type != Type::None && type != Type::Text) return std::string(fallback);
    std::string value = type == Type::Text ? store_.getString(name) : std::string(fallback);
    texts_.emplace(name, value);
    return value;
}

bool IOManager::HasKey(std::string_view key) {
    if (!ready(key)) return false;
    const std::string& name = StoredName(key);
    // Texts first: nearly every profile value is one.
    return texts_.count(name) || ints_.count(name) || floats_.count(name) || store_.hasKey(name);
}

bool IOManager::TryGetString(std::string_view key, std::string& value) {
    if (!ready(key)) return false;
    const std::string& name = StoredName(key);
    if (auto it = texts_.find(name); it != texts_.end()) {
        value = it->second;
        return true;
    }
    if (!ints_.count(name) && !floats_.count(name) && !store_.hasKey(name)) return false;
    // Not in the text table yet: GetString loads it from the store, or gives an empty text when
    // the key holds a number. The result is still true, because the key exists.
    value = GetString(key);
    return true;
}

bool IOManager::Delete(std::string_view key) {
    if (!ready(key)) return false;
    const std::string& name = StoredName(key);
    // |= rather than || below, so that each table and the store are cleared even after an earlier
    // hit. Nothing is saved here; callers follow with SaveAll.
    bool removed = ints_.erase(name) > 0;
    removed |= floats_.erase(name) > 0;
    removed |= texts_.erase(name) > 0;
    removed |= store_.deleteKey(name);
    return removed;
}

void IOManager::SaveAll() {
    if (!HasBuildID()) {
        // Called only for its report; the tables are kept for a later SaveAll.
        ready("SaveAll");
        return;
    }
    // The store itself notices values that did not change, so only real changes mark
    // it for writing, and save() skips the disk when nothing did.
    for (const auto& [name, value] : ints_) store_.setInt(name, value);
    for (const auto& [name, value] : floats_) store_.setFloat(name, value);
    for (const auto& [name, value] : texts_) store_.setString(name, value);
    store_.save();
}

}  // namespace TARN::CORE
