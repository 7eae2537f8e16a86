// The reward popups and the house advertisements as the window draws them, offscreen: each
// screenshot is kept in the build tree (tests/app/runs/rewards/) to be looked at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetFolder.h"
#include "app/Frontend.h"
#include "data/LDDataManager.h"
#include "engine/Animator.h"
#include "engine/AssetStore.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "platform/ads/HouseAdCard.h"
#include "platform/ads/HouseAdsService.h"
#include "platform/backend/FakeBackendClient.h"
#include "rewards/LDSpin.h"
#include "services/LDAdsManager.h"
#include "services/LDPopupNoVideoManager.h"
#include "services/WebConfig.h"
#include "shell/LDMenuSceneBuilder.h"
#include "shell/LDScenes.h"
#include "tools/ludo-assets/pictures/PictureCatalog.h"
#include "tools/ludo-assets/pictures/PictureRenderer.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using TARN::LUDO::LDAdsManager;

class RewardScreens : public ::testing::Test {
protected:
    void SetUp() override {
        profile_ = fs::temp_directory_path() / ("reward_screens_" + std::to_string(::getpid()));
        fs::remove_all(profile_);
        shots_ = fs::path(LUDO_TEST_RUNS) / "rewards";
        fs::create_directories(shots_);
        Frontend::Options options;
        options.mode = Frontend::Mode::Offscreen;
        // frontend_ is still null while the front end is being constructed, so this lookup can
        // serve only once make_unique has returned.
        options.pictures = [this](std::string_view name) {
            return frontend_->runtime().assets().picture(name);
        };
        frontend_ = std::make_unique<Frontend>(options);
        ASSERT_TRUE(frontend_->ok());
        eng::AssetStore& assets = frontend_->runtime().assets();
        ASSERT_GT(loadAssetFolder(LUDO_ASSET_DIR, assets), 0u);
        // Pictures from the catalogue are rendered on the spot and added to those loaded from the
        // asset folder.
        for (auto& picture :
             ludo_assets::PictureRenderer::render(ludo_assets::PictureCatalog::standard()))
            assets.put(eng::AssetStore::Kind::Picture, picture.name, std::move(picture.png));
        ludo_assets::PictureRenderer::releaseCaches();
        store_ = std::make_unique<eng::SettingsStore>(profile_);
        // Only the raw pointer is installed; the fixture keeps ownership, which is why TearDown
        // uninstalls it before destroying the store.
        eng::SettingsStore::install(store_.get());
        TARN::CORE::WebConfig::Instance().InitPhoneInfos();

        // Both creatives carry the same link to the wheel; the first feeds the menu banner and the
        // second the video.
        backend_.setAdCreatives({{"b", "banner", "ads/banner_spin", "ludo://spin"},
                                 {"r", "rewarded", "ads/video_wheel", "ludo://spin"}});
        backend_.login("screens-device", true, nullptr);
        frames(1);
        // Gives the service the handler for its links, without which pressing the banner could not
        // lead to the wheel.
        house_.setLinkOpener(&LDAdsManager::FollowLink);
        LDAdsManager::Install(&house_);
        LDAdsManager::InitAds();
        frames(1);
        // The scenes are registered first because the load below finds the menu by its name.
        TARN::LUDO::LDMenuSceneBuilder::RegisterScenes(frontend_->runtime());
        frontend_->runtime().loadScene(TARN::LUDO::LDScenes::SceneMenu);
        frames(2);
    }
    void TearDown() override {
        if (shot_ != nullptr) SDL_FreeSurface(shot_);
        // The front end goes first, while the ads service and the settings it was running with are
        // still in place. The profile folder goes last, after the store that was opened on it.
        frontend_.reset();
        LDAdsManager::Reset();
        eng::SettingsStore::install(nullptr);
        store_.reset();
        TARN::CORE::WebConfig::Instance().ResetPhoneInfos();
        fs::remove_all(profile_);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) frontend_->frame();
    }
    // The product is cut down to whole frames.
    void seconds(double s) { frames(static_cast<int>(s * Frontend::kFramesPerSecond)); }
    // Gives what click() returns, so asserting on it checks that the button took the press and not
    // just that it exists. A missing object is reported and counts as not taken, while one that is
    // found must carry a Button. The extra frame lets the press take effect before the next check.
    bool press(const std::string& path) {
        eng::GameObject* found = frontend_->runtime().find(path);
        EXPECT_NE(found, nullptr) << path;
        const bool taken = found != nullptr && found->get<eng::Button>()->click();
        frames(1);
        return taken;
    }
    // A missing object counts as closed; one that is found must carry an Animator.
    bool isOpen(const std::string& path) {
        eng::GameObject* found = frontend_->runtime().find(path);
        return found != nullptr && found->get<eng::Animator>()->getBool(eng::Animator::kOpen);
    }
    // Draws the frame, keeps it as <name>.png and reads it back.
    void snap(const std::string& name) {
        const fs::path file = shots_ / (name + ".png");
        ASSERT_TRUE(frontend_->screenshot(file));
        if (shot_ != nullptr) SDL_FreeSurface(shot_);
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr);
        shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    // The colour at a canvas point (origin at the centre, y up), as 0xRRGGBB.
    Uint32 at(double x, double y) const {
        // Scaled from the 720 by 1280 canvas to the real size of the screenshot, so in one 1440
        // pixels wide x = 0 reads column 720. Points on the right or bottom border itself would
        // fall outside.
        const int px = static_cast<int>((x + 360) * shot_->w / 720);
        const int py = static_cast<int>((640 - y) * shot_->h / 1280);
        return static_cast<const Uint32*>(shot_->pixels)[py * shot_->pitch / 4 + px] & 0xffffff;
    }

    // The colours on a circle inside the wheel, which stands at the canvas centre.
    std::vector<Uint32> wheelRing() const {
        // Takes 72 samples, 5 degrees apart, 200 units from the centre. They come from the last
        // snap(), so a new screenshot must be taken before each reading.
        std::vector<Uint32> ring;
        for (int i = 0; i < 72; ++i) {
            const double a = i * 2 * 3.14159265358979 / 72;
            ring.push_back(at(200 * std::cos(a), 200 * std::sin(a)));
        }
        return ring;
    }

    std::unique_ptr<Frontend> frontend_;
    std::unique_ptr<eng::SettingsStore> store_;
    ludo::backend::FakeBackendClient backend_;
    // Holds on to backend_, which must therefore be declared above it.
    ludo::ads::HouseAdsService house_{backend_};
    fs::path profile_;
    fs::path shots_;
    SDL_Surface* shot_ = nullptr;
};

TEST_F(RewardScreens, TheGiftTheWeeklyBonusTheBannerTheVideoAndTheWheel) {
    // A fresh profile: the daily gift is ready on top of the weekly bonus.
    ASSERT_TRUE(isOpen("Menu/PopupDailyReward"));
    seconds(1);
    snap("daily_gift");
    ASSERT_TRUE(press("Menu/PopupDailyReward/Panel/BtnConfirm"));
    seconds(1.1);
    ASSERT_TRUE(press("Menu/PopupDailyReward/Panel/BtnClose"));
    ASSERT_TRUE(isOpen("Menu/PopupWeeklyBonus"));
    seconds(1);
    snap("weekly_bonus");
    ASSERT_TRUE(press("Menu/PopupWeeklyBonus/Panel/BtnClose"));
    seconds(1);

    // The house banner across the bottom of the menu: the spin creative's purple.
    ASSERT_TRUE(LDAdsManager::CheckBanner());
    snap("menu_banner");
    // Ten units above the bottom edge, well inside the strip.
    const Uint32 banner = at(0, -640 + 10);
    const Uint32 r = banner >> 16, g = (banner >> 8) & 0xff, b = banner & 0xff;
    // Purple is taken as red and blue both stronger than green, so the exact shade may change
    // without failing the test.
    EXPECT_TRUE(r > g && b > g) << std::hex << banner << ": the banner is not drawn";

    // The banner links to the wheel; the wheel's video is a full-screen card counting down
    // over everything.
    ASSERT_TRUE(press("HouseBanner"));
    EXPECT_TRUE(isOpen("Menu/PopupSpin"));
    // The banner has to give way while the wheel is open.
    EXPECT_FALSE(LDAdsManager::CheckBanner());
    ASSERT_TRUE(press("Menu/PopupSpin/Panel/ButtonWatchVideo"));
    ASSERT_NE(frontend_->runtime().findObjectOfType<ludo::ads::HouseAdCard>(), nullptr);
    seconds(1.5);
    snap("rewarded_video");
    // With the 1.5 seconds before the screenshot this makes 5.5 seconds, by which time the card
    // must have closed itself.
    seconds(4);
    ASSERT_EQ(frontend_->runtime().findObjectOfType<ludo::ads::HouseAdCard>(), nullptr);

    // The earned spin: the wheel turns, then stops with the prize shown.
    ASSERT_TRUE(press("Menu/PopupSpin/Panel/ButtonSpin"));
    seconds(1);
    snap("wheel_spinning");
    const std::vector<Uint32> early = wheelRing();
    seconds(0.1);
    snap("wheel_spinning_later");
    // The two rings are a tenth of a second apart, so equal colours all the way round would mean a
    // wheel standing still.
    EXPECT_NE(wheelRing(), early) << "the wheel does not turn";
    auto* spin = frontend_->runtime().findObjectOfType<TARN::LUDO::LDSpin>();
    // The limit of 1800 frames makes a wheel that never stops fail at the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 60 * 30 && !spin->PopupResult->IsOpen(); ++i) frames(1);
    ASSERT_TRUE(spin->PopupResult->IsOpen());
    seconds(0.5);
    snap("wheel_stopped");
}

}  // namespace
}  // namespace app
