/*
 * Holds one ordered map per kind, indexed by the enum's value, so the same name can exist once
 * under each kind. The pointer find returns refers into the map: replacing that asset changes the
 * string behind it, while clearing the store, or moving its contents into another, leaves the
 * pointer dangling.
 */
#include "engine/AssetStore.h"

#include <utility>

namespace eng {

void AssetStore::put(Kind kind, std::string name, std::string bytes) {
    assets_[static_cast<std::size_t>(kind)].insert_or_assign(std::move(name), std::move(bytes));
}

const std::string* AssetStore::find(Kind kind, std::string_view name) const {
    const auto& assets = assets_[static_cast<std::size_t>(kind)];
    const auto it = assets.find(name);
    return it == assets.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetStore::names(Kind kind) const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : assets_[static_cast<std::size_t>(kind)]) names.push_back(name);
    return names;
}

std::size_t AssetStore::count(Kind kind) const {
    return assets_[static_cast<std::size_t>(kind)].size();
}

void AssetStore::clear() {
    for (auto& assets : assets_) assets.clear();
}

void AssetStore::moveFrom(AssetStore& other) {
    for (std::size_t k = 0; k < kKinds; ++k) {
        // Map keys are const, so the name is copied while the bytes are moved. The emptied entries
        // are then cleared.
        for (auto& [name, bytes] : other.assets_[k])
            assets_[k].insert_or_assign(name, std::move(bytes));
        other.assets_[k].clear();
    }
}

const char* AssetStore::kindName(Kind kind) {
    switch (kind) {
        case Kind::Picture:
            return "picture";
        case Kind::Sound:
            return "sound";
        case Kind::Text:
            return "text";
        case Kind::Screen:
            return "screen";
    }
    return "asset";
}

}  // namespace eng
