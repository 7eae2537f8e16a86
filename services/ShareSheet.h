#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace TARN::LUDO {

// What one share offers: a subject, a text, a title and files.
struct ShareRequest {
    std::string subject;
    std::string text;
    std::string title;
    std::vector<std::filesystem::path> files;
};

// The platform's share sheet.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void share(const ShareRequest& request) = 0;
};

// The screen as last drawn, written as a PNG of 24-bit RGB pixels at the window's
// resolution; false when it could not be.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    virtual bool savePng(const std::filesystem::path& file) = 0;
};

}  // namespace TARN::LUDO
