/*
 * Runs a prize wheel from the choice of wheel to the payout. An update that finds its flag lowered
 * sets up a wheel; a finished video brings up the spin button, a spin pushes the wheel's body, and
 * a routine polls that body until it is slow and turns its angle into a sector and a prize.
 * Collecting lowers the flag again after a second, which leads to the next set-up. The steps share
 * a wheel number that counts from 1, while the spin day and the spin count live in the data
 * manager.
 */
#include "rewards/LDSpin.h"

#include <chrono>
#include <cmath>
#include <string>

#include "data/LDDataManager.h"
#include "data/LDTimeManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Rigidbody2D.h"
#include "engine/Text.h"
#include "engine/Wait.h"
#include "match/LDSoundManager.h"
#include "rewards/LDButtonLabel.h"
#include "services/LDAdsManager.h"
#include "services/LDPopupNoVideoManager.h"
#include "services/LDServiceHooks.h"

namespace TARN::LUDO {

namespace {

std::chrono::local_days today() {
    return std::chrono::floor<std::chrono::days>(LDTimeManager::Now());
}

int todayDayOfMonth() {
    return static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day{today()}.day()));
}

// A clock set back to before the spin day began still counts as that day, so that going
// back a day does not give a second day's spins.
bool clockBeforeSpinDay() {
    // A negative stored value skips the comparison, so without a stored spin day the clock is not
    // taken as set back.
    const std::int64_t began = LDDataManager::getDateSpin();
    return began >= 0 && LDTimeManager::ToTicks(today()) < began;
}

void show(eng::Button* button, bool visible) {
    if (button) button->gameObject()->setActive(visible);
}

void clickable(eng::Button* button, bool interactable) {
    if (button) button->setInteractable(interactable);
}

void playButtonSound() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
}

}  // namespace

void LDSpin::awake() {
    // Brings back the wheel drawn last, because InitSpinUI draws a new one only while the turn
    // flag is set.
    _IndexReward = LDDataManager::getNumberSpin();
    show(ButtonSpin, false);
    InitTextButton();
}

void LDSpin::onEnable() {
    // Both handlers capture this, so their tickets are kept for onDisable to detach exactly these
    // two.
    completeTicket_ =
        LDAdsManager::ShowAdsCompleteSpinEvent->Attach([this] { ShowPopupGetSpinComplete(); });
    failTicket_ = LDAdsManager::ShowAdsFailSpinEvent->Attach([this] { ShowPopupGetSpinFail(); });
}

void LDSpin::onDisable() {
    LDAdsManager::ShowAdsCompleteSpinEvent->Detach(completeTicket_);
    LDAdsManager::ShowAdsFailSpinEvent->Detach(failTicket_);
}

void LDSpin::update() {
    // The flag makes the set-up run once, on the first frame after it is lowered, and not on each
    // frame.
    if (flagUpdateUI) return;
    flagUpdateUI = true;
    UpdateUILight = true;
    LDAdsManager::HideAds();
    InitSpinUI();
}

bool LDSpin::videoReady() const {
    return LDAdsManager::CheckRewardVideo();
}

void LDSpin::InitSpinUI() {
    const int day = LDDataManager::getDaySpin();
    // A day of -1 means that no spin day is set. With five spins a day the limit is reached when
    // the count is above 4, that is after the fifth spin.
    if (day != -1 && LDDataManager::getOutOfMoveSpin() > kSpinsPerDay - 1) {
        if (day == todayDayOfMonth() || clockBeforeSpinDay()) {
            // With the day's spins used up, wheel 1 is shown for display and the video button
            // stays visible but dead.
            show(ButtonWatchVideo, true);
            clickable(ButtonWatchVideo, false);
            CallInitSpinRand(1);
            return;
        }
        // The day and the count are cleared before the function calls itself, so the second pass
        // fails the test above and cannot recurse again. The raised turn flag makes that pass draw
        // a wheel.
        LDDataManager::setDaySpin(-1);
        LDDataManager::setOutOfMoveSpin(0);
        LDDataManager::setTurnSpin(true);
        InitSpinUI();
        return;
    }
    if (LDDataManager::getTurnSpin()) {
        // The upper bound is left out of the draw, so this gives 1 to 5.
        _IndexReward = eng::Random::shared().range(1, kWheels + 1);
        LDDataManager::setNumberSpin(_IndexReward);
        CallInitSpinRand(_IndexReward);
        LDDataManager::setDaySpin(todayDayOfMonth());
        LDDataManager::setDateSpin(LDTimeManager::ToTicks(today()));
        clickable(ButtonWatchVideo, videoReady());
    }
}

void LDSpin::CallInitSpinRand(int index) {
    if (index < 1 || index > kWheels) return;
    static void (LDSpin::*const builders[kWheels])() = {
        &LDSpin::InitSpinUnitRand_1, &LDSpin::InitSpinUnitRand_2, &LDSpin::InitSpinUnitRand_3,
        &LDSpin::InitSpinUnitRand_4, &LDSpin::InitSpinUnitRand_5};
    // Rewards is one flat list with five prizes a wheel: wheel 3 takes indices 10 to 14. The last
    // wheel runs on to the end of the list.
    const int first = (index - 1) * kWheels;
    const int last = index == kWheels ? static_cast<int>(Rewards.size()) : first + kWheels;
    _setupSpin(lsSpin, index - 1, RewardsText, Rewards, first, last, _objectParent,
               [this, build = builders[index - 1]] { (this->*build)(); });
}

void LDSpin::_setupSpin(const std::vector<eng::GameObject*>& lsSpin, int indexSpin,
                        const std::vector<eng::Text*>& lsRewardText,
                        const std::vector<std::int32_t>& lsRewards, int minPostion, int maxPosition,
                        eng::GameObject* objectParent, const std::function<void()>& callAction) {
    // Labels and prizes share the flat index. An index past the end of either list, or a missing
    // label, is passed over.
    for (int i = minPostion; i < maxPosition; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at < lsRewardText.size() && at < lsRewards.size() && lsRewardText[at])
            lsRewardText[at]->setText(std::to_string(lsRewards[at]));
    }
    // Hiding all the wheels first leaves at most one on show, whichever was shown before.
    for (eng::GameObject* wheel : lsSpin) {
        if (wheel) wheel->setActive(false);
    }
    if (objectParent) objectParent->transform().setLocalPosition({});
    if (indexSpin >= 0 && static_cast<std::size_t>(indexSpin) < lsSpin.size()) {
        eng::GameObject* wheel = lsSpin[static_cast<std::size_t>(indexSpin)];
        wheel->transform().setLocalPosition({});
        wheel->setActive(true);
    }
    if (callAction) callAction();
}

void LDSpin::InitSpinUnitRand_1() {
    // The order matters: position k here must match the k-th prize of the wheel. On this wheel
    // sector 1 spans 145 to 230 degrees and pays Rewards[1].
    setUnits({{230, 360}, {145, 230}, {123, 145}, {85, 123}, {0, 85}});
}

void LDSpin::InitSpinUnitRand_2() {
    setUnits({{275, 360}, {237, 275}, {105, 237}, {85, 105}, {0, 85}});
}

void LDSpin::InitSpinUnitRand_3() {
    setUnits({{275, 360}, {145, 275}, {123, 145}, {37, 123}, {0, 37}});
}

void LDSpin::InitSpinUnitRand_4() {
    setUnits({{340, 360}, {255, 340}, {123, 255}, {38, 123}, {0, 38}});
}

void LDSpin::InitSpinUnitRand_5() {
    setUnits({{255, 360}, {180, 255}, {163, 180}, {38, 163}, {0, 38}});
}

int LDSpin::SectorAt(double rotation) const {
    // Folds any number of turns into one: 450 becomes 90, and -90 becomes 270. Neighbouring
    // sectors share their border and the first match wins, so exactly 230 on wheel 1 gives sector
    // 0, not 1.
    double angle = std::fmod(rotation, 360.0);
    if (angle < 0) angle += 360;
    for (std::size_t k = 0; k < SpinUnit.size(); ++k) {
        if (SpinUnit[k].Contains(static_cast<float>(angle))) return static_cast<int>(k);
    }
    return -1;
}

void LDSpin::SpinClick() {
    playButtonSound();
    Spinning();
}

void LDSpin::Spinning() {
    // The spin is counted before the wheel turns, so one whose prize is not collected still uses
    // up a spin of the day.
    LDDataManager::setOutOfMoveSpin(LDDataManager::getOutOfMoveSpin() + 1);
    LDTimeManager::getInstance()->saveNewLastRewardSpin();
    if (*LDServiceHooks::OnEventSpin) (*LDServiceHooks::OnEventSpin)(1);
    const auto wheel = static_cast<std::size_t>(_IndexReward - 1);
    if (wheel < lsR2.size() && lsR2[wheel])
        lsR2[wheel]->addTorque(eng::Random::shared().range(PowerSpinMin, PowerSpinMax));
    // Disabled until a further video is completed, so a second press cannot push a turning wheel.
    clickable(ButtonSpin, false);
    startRoutine(waitResult());
    Flink(true);
}

void LDSpin::Flink(bool b) {
    if (Anim) Anim->setBool("Flink", b);
}

eng::Routine LDSpin::waitResult() {
    const auto wheel = static_cast<std::size_t>(_IndexReward - 1);
    if (wheel >= lsR2.size() || !lsR2[wheel]) co_return;
    eng::Rigidbody2D* body = lsR2[wheel];
    // The first look at the speed waits a second, so a wheel that has not yet picked up speed is
    // not taken for one that has stopped.
    co_await eng::Seconds(1);
    // The wheels turn clockwise; slower than a degree a second counts as stopped.
    while (body->angularVelocity() <= -1) co_await eng::Seconds(1);

    // The wheel stays where it stopped while its prize shows (its last crawl is taken
    // away, so the pointer keeps showing the prize); it goes back to zero when the prize is
    // collected.
    body->setAngularVelocity(0);
    const double rotation = body->transform().localEulerAngles().z;
    const int sector = SectorAt(rotation);
    if (sector < 0) co_return;
    // Wheel 2 with sector 3 gives (2 - 1) * 5 + 3 = 8. The use of at() means a prize list that is
    // too short throws and is not read past its end.
    Result = Rewards.at(static_cast<std::size_t>((_IndexReward - 1) * kWheels + sector));

    const std::string unit = LDAdsManager::IsGemReward(Result) ? " GEM" : " GOLD";
    if (TxtResult)
        TxtResult->setText(
            LDServiceHooks::Text("KEY_LUDO_ONLINE_NOTIFICATION_RECEIVER_SPIN", "You receive ") +
            std::to_string(Result) + unit);
    // Has to come before GetX2 gets its listener, because it strips both buttons of theirs.
    prepareResultButtons([this] { GetClick(); });
    if (GetX2) GetX2->addListener([this] { GetX2Click(); });
    if (PopupResult) PopupResult->Open();
    Flink(false);
}

void LDSpin::prepareResultButtons(const std::function<void()>& onCollect) {
    show(btnGetReward, true);
    LDButtonLabel::Set(btnGetReward, "Close");
    show(GetX2, false);
    if (btnGetReward) {
        // The popup serves for prizes and for plain notices. A listener left from an earlier use
        // would run as well and could pay its prize again.
        btnGetReward->removeAllListeners();
        btnGetReward->addListener(onCollect);
    }
    if (GetX2) GetX2->removeAllListeners();
}

void LDSpin::GetClick() {
    playButtonSound();
    LDAdsManager::PayReward(Result);
    afterCollect();
}

void LDSpin::GetX2Click() {
    playButtonSound();
    // The prize is handed to the video for the double, and nothing is paid at this point.
    LDAdsManager::ShowRewardVideoX2(Result);
    afterCollect();
}

void LDSpin::afterCollect() {
    const auto wheel = static_cast<std::size_t>(_IndexReward - 1);
    // The wheel is straightened only now, when its resting angle is no longer needed to show the
    // prize.
    if (wheel < lsR2.size() && lsR2[wheel]) lsR2[wheel]->transform().setLocalEulerAngles({});
    startRoutine(DelayButtonSpin(1));
    show(ButtonSpin, false);
    show(ButtonWatchVideo, true);
    clickable(ButtonWatchVideo, videoReady());
    ClosePopupAds();
}

void LDSpin::ShowAdsSpin() {
    if (videoReady()) {
        LDAdsManager::ShowRewardVideoSpin();
        return;
    }
    // Without a video the result popup carries a notice, and its button closes it without paying.
    prepareResultButtons([this] { ClosePopupAds(); });
    if (TxtResult) TxtResult->setText(LDPopupNoVideoManager::NoVideoText());
    if (PopupResult) PopupResult->Open();
}

void LDSpin::ShowPopupGetSpinComplete() {
    // The spin button takes the place of the video button, so one finished video allows one spin.
    show(ButtonSpin, true);
    clickable(ButtonSpin, true);
    show(ButtonWatchVideo, false);
    prepareResultButtons([this] { ClosePopupAds(); });
    if (TxtResult) TxtResult->setText("You have 1 more turn");
}

void LDSpin::ShowPopupGetSpinFail() {
    // An unfinished video earns nothing, so the spin button stays hidden and dead.
    show(ButtonSpin, false);
    clickable(ButtonSpin, false);
    prepareResultButtons([this] { ClosePopupAds(); });
    if (TxtResult) TxtResult->setText("Video not complete");
    if (PopupResult) PopupResult->Open();
}

void LDSpin::ClosePopupAds() {
    if (PopupResult) PopupResult->Close();
}

eng::Routine LDSpin::DelayButtonSpin(double seconds) {
    co_await eng::Seconds(seconds);
    // Makes the next update run the set-up again, which is where the day's limit is tested.
    flagUpdateUI = false;
}

void LDSpin::InitTextButton() {
    if (!LDServiceHooks::LanguageLoaded()) return;
    LDButtonLabel::Set(GetX2, LDServiceHooks::Text("KEY_LUDO_ONLINE_BUTTON_GETX2_GEM_SPIN", ""));
    LDButtonLabel::Set(btnGetReward,
                       LDServiceHooks::Text("KEY_LUDO_ONLINE_BUTTON_GET_GEM_SPIN", ""));
}

}  // namespace TARN::LUDO
