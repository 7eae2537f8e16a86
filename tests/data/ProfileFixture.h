#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/IOManager.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "data/LDTimeManager.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "services/WebConfig.h"

// A game of its own (every manager and static value fresh) on a profile in a fresh folder
// with the identity known, a manual clock (Wednesday 23 December 2026, 18:00:30 local time,
// one hour ahead of UTC) and a seeded random.
class ProfileFixture : public ::testing::Test {
protected:
    using Clock = std::chrono::system_clock;

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("profile_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        clock_.setNow(std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} +
                      std::chrono::hours{17} + std::chrono::seconds{30});
        clock_.setLocalOffset(std::chrono::hours{1});
        eng::Random::shared().reseed(1);
        TARN::LUDO::LDBetteryManager::RuleCurrent = TARN::LUDO::LDRuleEnum::INDIA;
        TARN::LUDO::LDDataManager::Gender = 1;
        newRun();
    }

    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Everything in memory is dropped and read again from disk, as on a new launch.
    void newRun() {
        TARN::LUDO::LDTimeManager::Reset();
        TARN::CORE::IOManager::Reset();
        TARN::LUDO::LDDataManager::Reset();
        eng::SettingsStore::install(nullptr);
        store_ = std::make_unique<eng::SettingsStore>(folder_);
        eng::SettingsStore::install(store_.get());
        TARN::CORE::WebConfig::Instance().InitPhoneInfos();
    }

    // What the file on disk holds for a logical key (text values), read independently.
    std::optional<std::string> onDisk(std::string_view key) const {
        eng::SettingsStore disk(folder_);
        const std::string name =
            TARN::CORE::IOManager::ScrambleKey(key, TARN::CORE::WebConfig::Instance().BuildID());
        if (!disk.hasKey(name)) return std::nullopt;
        if (disk.typeOf(name) == eng::SettingsStore::Type::Int)
            return "int:" + std::to_string(disk.getInt(name));
        return disk.getString(name);
    }

    // Puts a raw stored text in place, as a hand edit or an older version would.
    void storeRaw(std::string_view key, std::string_view text) {
        TARN::CORE::IOManager::Instance().Set(key, text, true);
        newRun();
    }

    std::filesystem::path folder_;
    // Outlives the game, whose profile store reads it to the end.
    std::unique_ptr<eng::SettingsStore> store_;
    eng::Context game_;
    eng::ManualClock clock_;
    eng::ScopedClock clockGuard_{clock_};
};
