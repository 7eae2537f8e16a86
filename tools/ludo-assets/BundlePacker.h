#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"

namespace ludo_assets {

// The two key texts of settings/bundle-keys.txt ("data=..." and "name=..." lines).
struct BundleKeys {
    std::string data;
    std::string name;

    static BundleKeys read(const std::filesystem::path& file);
};

// Packs the seven protected bundles: each is serialized, scrambled with the data key and
// written under its scrambled name. Same inputs, same bytes.
class BundlePacker {
public:
    explicit BundlePacker(BundleKeys keys) : keys_(std::move(keys)) {}

    // Bundle contents by base name; every one of the seven must be given.
    void pack(const std::map<std::string, eng::AssetBundle>& bundles,
              const std::filesystem::path& folder) const;
    // The stored file name of a bundle.
    std::string fileName(const std::string& baseName) const;

private:
    BundleKeys keys_;
};

}  // namespace ludo_assets
