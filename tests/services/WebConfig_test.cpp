/*
 * Checks how the process-wide WebConfig fills in its identity and how it keeps a device identifier
 * in the settings folder. The object lives through the whole test program, so each test starts
 * from ResetPhoneInfos with a settings store of its own. Switching folders stands for another
 * installation, and resetting within one folder stands for a restart.
 */
#include "services/WebConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using TARN::CORE::WebConfig;

class WebConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("webconfig_test_" + std::to_string(::getpid()));
        fs::remove_all(base_);
        useFolder(base_ / "a");
    }
    void TearDown() override {
        WebConfig::Instance().ResetPhoneInfos();
        // The store is uninstalled before it is destroyed, so the global pointer does not dangle.
        eng::SettingsStore::install(nullptr);
        store_.reset();
        fs::remove_all(base_);
    }
    // Points the settings at a folder and forgets the loaded identity, so the next InitPhoneInfos
    // has to read from there. The old store is uninstalled first because the assignment destroys
    // it.
    void useFolder(const fs::path& folder) {
        eng::SettingsStore::install(nullptr);
        store_ = std::make_unique<eng::SettingsStore>(folder);
        eng::SettingsStore::install(store_.get());
        WebConfig::Instance().ResetPhoneInfos();
    }
    fs::path base_;
    std::unique_ptr<eng::SettingsStore> store_;
};

TEST_F(WebConfigTest, PhoneInfosFillTheIdentityFromTheBuildSettings) {
    auto& config = WebConfig::Instance();
    EXPECT_FALSE(config.HasPhoneInfos());
    EXPECT_EQ(config.BuildID(), "");
    config.InitPhoneInfos();
    EXPECT_TRUE(config.HasPhoneInfos());
    EXPECT_EQ(config.BuildID(), LUDO_BUILD_ID);
    EXPECT_EQ(config.AppVersion(), LUDO_APP_VERSION);
    EXPECT_FALSE(config.DeviceModel().empty());
    EXPECT_FALSE(config.DeviceVersion().empty());
    EXPECT_EQ(config.DeviceInfo(), config.BuildID() + "|" + config.AppVersion() + "|" +
                                       config.DeviceVersion() + "|" + config.DevideID());
    EXPECT_EQ(config.VersionName(), "v1.0");
    EXPECT_EQ(config.VersionGame(), 1);
    EXPECT_EQ(config.VersionCode(), 1);
    EXPECT_EQ(config.Platform(), 0);
    EXPECT_EQ(config.Lang(), "vi");
    EXPECT_TRUE(config.WsAPI().ends_with("/dmob/"));
}

TEST_F(WebConfigTest, DeviceIdentifierIsRandomPerInstallationAndKept) {
    auto& config = WebConfig::Instance();
    config.InitPhoneInfos();
    const std::string id = config.DevideID();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Zero-filled and passed with one byte less than its size, so the name stays terminated even
    // when it is cut.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(id.find(host), std::string::npos);

    // Drops only the copy in memory; the same identifier can then come back only from the folder.
    config.ResetPhoneInfos();
    config.InitPhoneInfos();
    EXPECT_EQ(config.DevideID(), id);

    useFolder(base_ / "b");
    config.InitPhoneInfos();
    EXPECT_NE(config.DevideID(), id);

    // A damaged identifier file is replaced by a new identifier.
    useFolder(base_ / "a");
    // Opening the stream truncates the file, so the valid identifier from the first part is gone
    // and must not reappear.
    std::ofstream(base_ / "a" / WebConfig::kDeviceIdFile) << "not an id\n";
    config.InitPhoneInfos();
    EXPECT_EQ(config.DevideID().size(), 32u);
    EXPECT_NE(config.DevideID(), id);
}

}  // namespace
