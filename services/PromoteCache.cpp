/*
 * Stores and loads pictures and the promotion list in one folder. Names are checked before they
 * become paths, and IsCompletePng guards both directions, so write refuses a broken picture and
 * read treats one on disk as absent. After a successful write, trim deletes old pictures until the
 * rest fit the bound.
 */
#include "services/PromoteCache.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/SettingsStore.h"

namespace TARN::CORE {

namespace fs = std::filesystem;

namespace {

// The caller guarantees four bytes from at. The bytes 00 00 01 02 give 258; the unsigned cast
// keeps values from 0x80 up from turning negative.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

bool PromoteCache::IsCompletePng(const std::string& bytes) {
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    if (bytes.compare(0, kSignature.size(), kSignature) != 0) return false;
    // Walk the chunks: each is length, type, data, checksum; a complete file ends with IEND.
    std::size_t at = kSignature.size();
    // Twelve bytes are the length, type and checksum fields around the data. A first chunk at 8
    // with 13 data bytes ends at 33, where the next begins. A length running past the body means
    // it was cut short, and bytes after IEND are refused too.
    while (at + 12 <= bytes.size()) {
        const std::uint64_t length = bigEndian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        const std::uint64_t end = at + 12 + length;
        if (end > bytes.size()) return false;
        if (type == "IEND") return end == bytes.size();
        at = static_cast<std::size_t>(end);
    }
    return false;
}

bool PromoteCache::IsCacheableName(const std::string& gameName) {
    if (gameName.empty() || gameName.size() > 100 || gameName.front() == '.') return false;
    // Taken as unsigned, the bytes of non-ASCII letters are above 0x7f and pass; slashes and
    // colons are refused, so the file stays inside the folder.
    return std::all_of(gameName.begin(), gameName.end(), [](unsigned char c) {
        return c >= 0x20 && c != 0x7f && c != '/' && c != '\\' && c != ':';
    });
}

fs::path PromoteCache::fileOf(const std::string& gameName) const {
    return folder_ / (gameName + ".png");
}

std::optional<std::string> PromoteCache::read(const std::string& gameName) const {
    if (!IsCacheableName(gameName)) return std::nullopt;
    std::ifstream in(fileOf(gameName), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string picture = bytes.str();
    if (!IsCompletePng(picture)) return std::nullopt;
    return picture;
}

bool PromoteCache::write(const std::string& gameName, const std::string& bytes) {
    if (!IsCacheableName(gameName) || bytes.size() > kMaxPictureBytes || !IsCompletePng(bytes))
        return false;
    std::error_code error;
    fs::create_directories(folder_, error);
    const fs::path file = fileOf(gameName);
    if (!eng::SettingsStore::writeFileDurably(file, bytes)) return false;
    trim(file);
    return true;
}

void PromoteCache::writeList(const std::string& body) {
    std::error_code error;
    fs::create_directories(folder_, error);
    eng::SettingsStore::writeFileDurably(folder_ / "promote-list.json", body);
}

std::optional<std::string> PromoteCache::readList() const {
    std::ifstream in(folder_ / "promote-list.json", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void PromoteCache::trim(const fs::path& keep) {
    struct Entry {
        fs::path path;
        fs::file_time_type written;
        std::uintmax_t size;
    };
    std::vector<Entry> pictures;
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != ".png") continue;
        pictures.push_back({entry.path(), entry.last_write_time(error), entry.file_size(error)});
        total += pictures.back().size;
    }
    std::sort(pictures.begin(), pictures.end(),
              [](const Entry& a, const Entry& b) { return a.written < b.written; });
    // Oldest first, until the total is within the bound: with the default bound, nine pictures of
    // 2 MiB make 18 MiB, so one goes and 16 MiB stay. The picture just written is kept even when
    // its time sorts first, and a failed removal does not lower the total.
    for (const auto& picture : pictures) {
        if (total <= maxTotalBytes_) break;
        if (picture.path == keep) continue;
        if (fs::remove(picture.path, error)) total -= picture.size;
    }
}

}  // namespace TARN::CORE
