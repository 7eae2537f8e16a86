/*
 * Ties an isolated settings folder to the lifetime of one object; whatever the folder held
 * beforehand is deleted.
 */
#include "match/LDRunProfile.h"

#include "data/IOManager.h"
#include "data/LDDataManager.h"
#include "engine/SettingsStore.h"
#include "services/WebConfig.h"

namespace TARN::LUDO {

LDRunProfile::LDRunProfile(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    CORE::IOManager::Reset();
    LDDataManager::Reset();
    store_ = std::make_unique<eng::SettingsStore>(folder_);
    eng::SettingsStore::install(store_.get());
    CORE::WebConfig::Instance().InitPhoneInfos();
}

LDRunProfile::~LDRunProfile() {
    CORE::IOManager::Reset();
    LDDataManager::Reset();
    // Uninstalled before the store is destroyed, so the installed pointer never dangles.
    eng::SettingsStore::install(nullptr);
    store_.reset();
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace TARN::LUDO
