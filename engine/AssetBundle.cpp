/*
 * Turns a bundle into one block of bytes and back. The block holds the magic, the version, the
 * counted scene paths, the counted assets and a 64-bit FNV-1a checksum. serialize and parse must
 * keep the same field order. parse checks magic, checksum and version before it reads the lists
 * through Reader, and moveInto then hands the assets to a store.
 */
#include "engine/AssetBundle.h"

#include <cstring>
#include <filesystem>

namespace eng {

namespace {

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

void putU32(std::string& out, std::uint32_t value) {
    // Writes the low byte first whatever the host's byte order: 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void putText(std::string& out, std::string_view text) {
    putU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// Reads little-endian fields and refuses to run past the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool u32(std::uint32_t& value) {
        // at_ never passes the end, so this subtraction cannot wrap around.
        if (bytes_.size() - at_ < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i]))
                     << (8 * i);
        at_ += 4;
        return true;
    }
    bool u8(std::uint8_t& value) {
        if (at_ >= bytes_.size()) return false;
        value = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    bool text(std::string& value) {
        std::uint32_t size = 0;
        // The length is compared with the bytes that remain before anything is copied, so an
        // absurd length fails without a large allocation.
        if (!u32(size) || bytes_.size() - at_ < size) return false;
        value.assign(bytes_.substr(at_, size));
        at_ += size;
        return true;
    }
    bool done() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::string AssetBundle::serialize() const {
    std::string out(kMagic, sizeof kMagic);
    putU32(out, kVersion);
    putU32(out, static_cast<std::uint32_t>(scenePaths.size()));
    for (const std::string& path : scenePaths) putText(out, path);
    putU32(out, static_cast<std::uint32_t>(assets.size()));
    for (const Asset& asset : assets) {
        out.push_back(static_cast<char>(asset.kind));
        putText(out, asset.name);
        putText(out, asset.bytes);
    }
    // Taken before the sum itself is appended, so it covers the magic through the last asset, the
    // same range parse hashes.
    const std::uint64_t sum = fnv1a(out);
    putU32(out, static_cast<std::uint32_t>(sum));
    putU32(out, static_cast<std::uint32_t>(sum >> 32));
    return out;
}

std::optional<AssetBundle> AssetBundle::parse(std::string_view bytes, std::string& error) {
    // The 12 bytes are the version and the checksum. Requiring 16 in total also keeps the size
    // minus 8 below from wrapping.
    if (bytes.size() < sizeof kMagic + 12 ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a bundle (wrong key or not a bundle file)";
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    Reader tail(bytes.substr(bytes.size() - 8));
    std::uint32_t low = 0, high = 0;
    tail.u32(low);
    tail.u32(high);
    if (((static_cast<std::uint64_t>(high) << 32) | low) != fnv1a(body)) {
        error = "damaged (checksum mismatch: truncated or altered)";
        return std::nullopt;
    }
    Reader in(body.substr(sizeof kMagic));
    std::uint32_t version = 0, scenes = 0, count = 0;
    if (!in.u32(version) || version != kVersion) {
        error = "unknown bundle version";
        return std::nullopt;
    }
    AssetBundle bundle;
    bool ok = in.u32(scenes);
    // The first failed read ends the loop, so a count larger than the contents stops where the
    // bytes run out.
    for (std::uint32_t i = 0; ok && i < scenes; ++i) ok = in.text(bundle.scenePaths.emplace_back());
    ok = ok && in.u32(count);
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        std::uint8_t kind = 0;
        Asset asset{AssetStore::Kind::Picture, {}, {}};
        // The kind is checked before it is accepted because the store uses it as an array index.
        ok =
            in.u8(kind) && kind < AssetStore::kKinds && in.text(asset.name) && in.text(asset.bytes);
        asset.kind = static_cast<AssetStore::Kind>(kind);
        if (ok) bundle.assets.push_back(std::move(asset));
    }
    // Bytes left over after the last asset are refused as well, even though the checksum matched.
    if (!ok || !in.done()) {
        error = "malformed contents";
        return std::nullopt;
    }
    return bundle;
}

void AssetBundle::moveInto(AssetStore& store) {
    // Assets go in list order and put replaces, so the later of two with the same kind and name
    // wins.
    for (Asset& asset : assets)
        store.put(asset.kind, std::move(asset.name), std::move(asset.bytes));
    assets.clear();
}

std::string AssetBundle::firstSceneName() const {
    if (scenePaths.empty()) return {};
    // Only the last extension is dropped: "a/Menu.v2.scene" gives "Menu.v2".
    return std::filesystem::path(scenePaths.front()).stem().string();
}

}  // namespace eng
