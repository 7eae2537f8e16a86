/*
 * Reads the two key texts and writes the game's bundles into a folder, scrambled and under
 * scrambled names. The data key is used for the contents and the name key for the file names. The
 * list of names in LDBundleFiles decides what is written, not the map that is passed in.
 */
#include "tools/ludo-assets/BundlePacker.h"

#include <fstream>

#include "data/Encrypt.h"
#include "data/LDBundleFiles.h"
#include "tools/ludo-assets/OutputFile.h"
#include "tools/ludo-assets/SourceError.h"

namespace ludo_assets {

namespace fs = std::filesystem;
using TARN::LUDO::LDBundleFiles;
using TARN::UTILS::Encrypt;

// Other lines are ignored, and a repeated key takes its last value. A missing key stays empty and
// so fails the length check, as does one with a trailing space or carriage return.
BundleKeys BundleKeys::read(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw SourceError(file.string() + ": cannot be read");
    BundleKeys keys;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("data=", 0) == 0) keys.data = line.substr(5);
        if (line.rfind("name=", 0) == 0) keys.name = line.substr(5);
    }
    for (const std::string* key : {&keys.data, &keys.name})
        if (key->size() != 66 ||
            key->find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                std::string::npos)
            throw SourceError(file.string() + ": a key is not 66 letters, digits and \"_\"");
    return keys;
}

std::string BundlePacker::fileName(const std::string& baseName) const {
    return Encrypt::EncryptName(keys_.name, baseName) + std::string(LDBundleFiles::kExtension);
}

void BundlePacker::pack(const std::map<std::string, eng::AssetBundle>& bundles,
                        const fs::path& folder) const {
    const std::vector<std::uint8_t> dataKey = Encrypt::KeyBytes(keys_.data);
    // Nothing else may lie in the folder: a stale bundle of an old key would be shipped.
    fs::remove_all(folder);
    // Entries of the map under names outside this list are passed over without an error.
    for (std::string_view name : LDBundleFiles::kNames) {
        const auto it = bundles.find(std::string(name));
        if (it == bundles.end())
            throw SourceError("bundle " + std::string(name) + " has no contents");
        std::string bytes = it->second.serialize();
        // Changes the bytes in place, so the serialized copy is what gets scrambled and the
        // caller's bundle stays as it was.
        Encrypt::DecryptBytes(bytes, dataKey);
        writeOutput(folder / fileName(std::string(name)), bytes);
    }
}

}  // namespace ludo_assets
