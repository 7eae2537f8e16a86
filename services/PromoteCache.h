#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace TARN::CORE {

// The promoted games' pictures on disk, one PNG per game. A picture is written whole
// (beside the old one, then renamed over it) and read back only when it is a complete PNG,
// so a download cut short never shows as half a picture. The folder is kept under a size
// bound by removing the least recently written pictures. A game name that would not be a
// plain file name (a path, a hidden name, control characters) is never cached.
class PromoteCache {
public:
    static constexpr std::uintmax_t kMaxPictureBytes = 2 * 1024 * 1024;
    static constexpr std::uintmax_t kMaxTotalBytes = 16 * 1024 * 1024;

    explicit PromoteCache(std::filesystem::path folder,
                          std::uintmax_t maxTotalBytes = kMaxTotalBytes)
        : folder_(std::move(folder)), maxTotalBytes_(maxTotalBytes) {}

    static bool IsCompletePng(const std::string& bytes);
    static bool IsCacheableName(const std::string& gameName);

    std::optional<std::string> read(const std::string& gameName) const;
    // False when the picture is not a complete PNG, too large, or not written.
    bool write(const std::string& gameName, const std::string& bytes);

    // The last promotion list answered, to show the games offline.
    void writeList(const std::string& body);
    std::optional<std::string> readList() const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path fileOf(const std::string& gameName) const;
    void trim(const std::filesystem::path& keep);

    std::filesystem::path folder_;
    std::uintmax_t maxTotalBytes_;
};

}  // namespace TARN::CORE
