#pragma once

#include <filesystem>
#include <memory>

namespace eng {
class SettingsStore;
}

namespace TARN::LUDO {

// A fresh profile for a headless run: the folder emptied, the profile caches dropped and
// a settings store of that folder installed, all undone and the folder removed at the end.
class LDRunProfile {
public:
    explicit LDRunProfile(std::filesystem::path folder);
    ~LDRunProfile();
    LDRunProfile(const LDRunProfile&) = delete;
    LDRunProfile& operator=(const LDRunProfile&) = delete;

private:
    std::filesystem::path folder_;
    std::unique_ptr<eng::SettingsStore> store_;
};

}  // namespace TARN::LUDO
