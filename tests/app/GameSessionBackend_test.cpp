// The desktop session's own wiring against a real ludo-server: with a backend set it puts
// the house advertising and the store stand-in behind the game, asks for advertisements
// again once the device's account is in (so the menu's banner comes), and a purchase made
// through it comes back on a fresh profile of the same device.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/GameSession.h"
#include "data/LDDataManager.h"
#include "engine/Button.h"
#include "engine/HeadlessRunner.h"
#include "engine/MainThreadQueue.h"
#include "platform/ads/HouseAdsService.h"
#include "platform/purchase/BackendPurchaseService.h"
#include "services/LDAdsManager.h"
#include "services/LDIAPManager.h"
#include "services/LDStorePaymentPopup.h"
#include "services/WebConfig.h"
#include "tests/support/ServerProcess.h"

namespace {

using TARN::LUDO::LDAdsManager;
using TARN::LUDO::LDDataManager;
using TARN::LUDO::LDIAPManager;
using TARN::LUDO::LDStorePaymentPopup;

class GameSessionBackend : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string backend = "127.0.0.1:" + std::to_string(server_.backendPort());
        ::setenv("LUDO_BACKEND", backend.c_str(), 1);
    }
    void TearDown() override {
        end();
        ::unsetenv("LUDO_BACKEND");
    }

    // The game starts at the menu on the profile in that folder.
    void start(const std::filesystem::path& profile) {
        end();
        runner_ = std::make_unique<eng::HeadlessRunner>(30);
        app::GameSession::Options options;
        options.profile = profile;
        options.menu = true;
        session_ = std::make_unique<app::GameSession>(runner_->runtime(), options, nullptr);
    }
    void end() {
        session_.reset();
        runner_.reset();
    }

    // Frames in virtual time with the server's answers taken in between, until `done`
    // holds or ten real seconds have gone.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            eng::MainThreadQueue::main().drain();
            runner_->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    ludo::testing::ServerProcess server_{
        {"--backend-rate-limit", "1e6", "--backend-rate-burst", "1e6"}};
    ludo::testing::TempDir folder_;
    std::unique_ptr<eng::HeadlessRunner> runner_;
    std::unique_ptr<app::GameSession> session_;
};

TEST_F(GameSessionBackend, TheMenuGetsItsBannerOnceTheAccountIsIn) {
    start(std::filesystem::path(folder_.path()) / "profile");
    EXPECT_NE(dynamic_cast<ludo::ads::HouseAdsService*>(LDAdsManager::Service()), nullptr);
    EXPECT_NE(dynamic_cast<ludo::purchase::BackendPurchaseService*>(LDIAPManager::Service()),
              nullptr);
    EXPECT_TRUE(until([] { return LDAdsManager::CheckBanner(); }));
}

TEST_F(GameSessionBackend, APurchaseComesBackOnAFreshProfileOfTheSameDevice) {
    const std::filesystem::path first = std::filesystem::path(folder_.path()) / "first";
    start(first);
    ASSERT_TRUE(until([] { return LDIAPManager::Instance() != nullptr; }));
    ASSERT_TRUE(until([] { return LDIAPManager::Service()->isInitialized(); }));
    ASSERT_FALSE(LDDataManager::getRemoveAds());
    LDIAPManager::Instance()->OnClickBuyRemoveAds();
    LDStorePaymentPopup* sheet = nullptr;
    ASSERT_TRUE(until([&] {
        sheet = runner_->runtime().findObjectOfType<LDStorePaymentPopup>();
        return sheet != nullptr && sheet->Pending();
    }));
    ASSERT_TRUE(sheet->BtnPay->click());
    ASSERT_TRUE(until([] { return LDDataManager::getRemoveAds(); }));
    EXPECT_FALSE(LDAdsManager::CheckBanner());

    // A reinstall: a new profile that keeps only the device's identifier.
    const std::filesystem::path second = std::filesystem::path(folder_.path()) / "second";
    std::filesystem::create_directories(second);
    std::filesystem::copy_file(first / TARN::CORE::WebConfig::kDeviceIdFile,
                               second / TARN::CORE::WebConfig::kDeviceIdFile);
    start(second);
    ASSERT_FALSE(LDDataManager::getRemoveAds());
    EXPECT_TRUE(until([] { return LDDataManager::getRemoveAds(); }));

    // Another device whose profile claims the purchase is told otherwise by the backend.
    const std::filesystem::path forged = std::filesystem::path(folder_.path()) / "forged";
    start(forged);
    LDDataManager::setRemoveAds(true);
    start(forged);
    ASSERT_TRUE(LDDataManager::getRemoveAds());
    EXPECT_TRUE(until([] { return !LDDataManager::getRemoveAds(); }));
}

}  // namespace
