#pragma once

#include <chrono>
#include <memory>

#include "../data/ProfileFixture.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Runtime.h"
#include "platform/ads/FakeAdsService.h"
#include "rewards/LDSpin.h"
#include "services/LDAdsManager.h"
#include "services/LDServiceHooks.h"

namespace TARN::LUDO::testing {

// A fresh profile and a menu root in virtual time, with the fake advertising installed;
// the wall clock starts on Wednesday 23 December 2026, 18:00:30 local time.
class RewardsFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        startRun();
    }

    void TearDown() override {
        runner_.reset();
        LDAdsManager::Reset();
        LDServiceHooks::Reset();
        LDSpin::UpdateUILight = false;
        ProfileFixture::TearDown();
    }

    // A new launch: the screen and everything in memory go, the profile stays, and the
    // wall clock goes on where it was.
    void startRun() {
        const auto wall = runner_ ? runner_->clock().now() : clock_.now();
        runner_.reset();
        newRun();
        LDAdsManager::Reset();
        runner_ = std::make_unique<eng::HeadlessRunner>(30, wall);
        runner_->clock().setLocalOffset(std::chrono::hours{1});
        LDAdsManager::Install(&ads);
        menu = runner_->runtime().createObject("Menu");
    }

    eng::HeadlessRunner& runner() { return *runner_; }
    void run(double seconds) { runner_->runFor(seconds); }
    // Moves the wall clock (forward or back) without running frames, as a clock change or
    // time spent with the game closed does.
    void jump(std::chrono::seconds by) { runner_->clock().setNow(runner_->clock().now() + by); }
    // Sets the local date and time.
    void setLocal(std::chrono::local_days day, std::chrono::seconds timeOfDay) {
        runner_->clock().setNow(std::chrono::sys_days{day.time_since_epoch()} + timeOfDay -
                                std::chrono::hours{1});
    }
    std::int64_t chips() const { return LDDataManager::getPlayerChip(); }
    std::int64_t gems() const { return LDDataManager::getPlayerGem(); }

    ludo::ads::FakeAdsService ads;
    eng::GameObject* menu = nullptr;

private:
    std::unique_ptr<eng::HeadlessRunner> runner_;
};

}  // namespace TARN::LUDO::testing
