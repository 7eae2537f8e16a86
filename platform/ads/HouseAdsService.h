#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Handle.h"
#include "platform/ads/AdsService.h"
#include "platform/backend/BackendTypes.h"

namespace eng {
class GameObject;
}

namespace ludo::backend {
class BackendClient;
}

namespace ludo::ads {

// Advertising from our own server: one creative of each kind is fetched ahead, so that
// availability is known at once; a shown one is replaced by the next fetch. Without a
// server, a login or a fill, nothing is available; a banner asked for before its creative
// came appears when it comes. Cards and the banner are drawn by the
// game's own front end as objects over the screen.
class HouseAdsService final : public AdsService {
public:
    static constexpr const char* kNetwork = "house";

    explicit HouseAdsService(backend::BackendClient& backend);
    ~HouseAdsService() override;

    // Follows a creative's link ("ludo://spin", ...); the game installs it.
    using LinkOpener = std::function<void(const std::string& link)>;
    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

    void initialize() override;
    bool isInterstitialAvailable() const override { return loaded_[kInterstitial].has_value(); }
    bool isRewardedVideoAvailable() const override { return loaded_[kRewarded].has_value(); }
    bool isBannerOnScreen() const override;
    void showInterstitial(InterstitialClosed closed) override;
    void showRewardedVideo(VideoFinished finished) override;
    void showBanner(BannerPosition position, BannerSize size) override;
    void hideBanner() override;
    bool userConsentWasSet() const override;
    void setUserConsent(bool accept) override;

private:
    enum Slot { kBanner, kInterstitial, kRewarded, kSlots };
    void fetch(Slot slot);
    void placeBanner();
    std::function<void()> follower(const std::string& link) const;

    backend::BackendClient& backend_;
    std::optional<backend::AdCreative> loaded_[kSlots];
    bool fetching_[kSlots] = {false, false, false};
    // Where the game wants the banner; it appears there once a creative has come.
    std::optional<BannerPosition> bannerWanted_;
    eng::Handle<eng::GameObject> banner_;
    LinkOpener openLink_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ludo::ads
