#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The bytes of the game's assets by kind and name ("dice/3", "English"), as the bundle
// loader found them at start-up; tests and tools may fill it directly. Pictures are PNG,
// sounds WAV, texts UTF-8, screens compiled screen JSON.
class AssetStore {
public:
    enum class Kind { Picture, Sound, Text, Screen };
    static constexpr std::size_t kKinds = 4;

    // Replaces an earlier asset of that kind and name.
    void put(Kind kind, std::string name, std::string bytes);
    // Null when there is none.
    const std::string* find(Kind kind, std::string_view name) const;
    bool has(Kind kind, std::string_view name) const { return find(kind, name) != nullptr; }
    const std::string* picture(std::string_view name) const { return find(Kind::Picture, name); }
    const std::string* sound(std::string_view name) const { return find(Kind::Sound, name); }
    const std::string* text(std::string_view name) const { return find(Kind::Text, name); }
    const std::string* screen(std::string_view name) const { return find(Kind::Screen, name); }
    // In name order.
    std::vector<std::string> names(Kind kind) const;
    std::size_t count(Kind kind) const;
    void clear();
    // Takes every asset of `other` (replacing ones of the same kind and name), leaving it empty.
    void moveFrom(AssetStore& other);

    static const char* kindName(Kind kind);

private:
    std::map<std::string, std::string, std::less<>> assets_[kKinds];
};

}  // namespace eng
