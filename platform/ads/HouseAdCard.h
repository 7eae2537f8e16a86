#pragma once

#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace ludo::ads {

// A full-screen house advertisement over everything else, counting down in real seconds.
// A rewarded card ends by itself when the count reaches zero (watched) and can be closed
// before (not watched); an interstitial can be closed once the count is over. Either way
// it answers exactly once and goes. Tapping the creative of an interstitial whose count is
// over closes it and follows the creative's link.
class HouseAdCard : public eng::Behaviour {
public:
    enum class Kind { Interstitial, Rewarded };

    static constexpr double kRewardedSeconds = 5;
    static constexpr double kInterstitialSeconds = 3;
    // The game's tinted plain shape behind the card, and its close button.
    static constexpr const char* kVeilPicture = "ui/white";
    static constexpr const char* kClosePicture = "rewards/close";
    // Over every screen, also one that loads after the card (an interstitial shown on the
    // way to the menu).
    static constexpr int kDrawOrder = 1000;

    // Makes the card as a new root that survives scene loads.
    static HouseAdCard* Show(Kind kind, const std::string& picture,
                             std::function<void(bool watched)> done,
                             std::function<void()> follow = nullptr);

    Kind kind = Kind::Rewarded;
    eng::Text* Countdown = nullptr;
    eng::Button* Close = nullptr;
    eng::Button* Creative = nullptr;
    std::function<void(bool watched)> Done;
    std::function<void()> Follow;

    int SecondsLeft() const { return left_; }

    void start() override;
    void onDestroy() override;

private:
    eng::Routine count();
    void finish(bool watched);
    void showCount();

    int left_ = 0;
};

}  // namespace ludo::ads
