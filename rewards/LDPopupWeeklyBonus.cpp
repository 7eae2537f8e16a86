/*
 * Keeps a week of daily rewards, draws them as tiles and pays today's when it is claimed. On
 * creation the saved states are loaded, reset if a new week has begun, days gone by are marked
 * missed and the tiles are drawn; the fixed update repeats this when the day changes. Drawing also
 * stores today's amount in addGem, and a claim pays that stored amount, so drawing has to come
 * before claiming. Days count from Monday as 0, and code that asks about a day goes through
 * state(), which overrules the saved list while the clock is behind.
 */
#include "rewards/LDPopupWeeklyBonus.h"

#include <chrono>

#include "data/LDDataManager.h"
#include "data/LDTimeManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/Wait.h"
#include "match/LDSoundManager.h"
#include "rewards/LDButtonLabel.h"
#include "services/LDServiceHooks.h"

namespace TARN::LUDO {

namespace {

constexpr eng::Color kNormal = eng::Color::white();
// Tints the tile's background on a missed day, while kFaded makes its name and icon see-through.
constexpr eng::Color kMissed = eng::Color::bytes(89, 89, 89, 255);
constexpr eng::Color kFaded = eng::Color::bytes(255, 255, 255, 85);
constexpr double kDayFactors[LDPopupWeeklyBonus::kDays] = {5.0, 5.0, 5.0, 5.0, 5.0, 0.2, 0.5};
// These are compared with GetNowDay(), so the enum has to number the days from Monday as 0, with
// Saturday 5 and Sunday 6.
constexpr int kSaturday = static_cast<int>(LDDayOfWeek::Saturday);
constexpr int kSunday = static_cast<int>(LDDayOfWeek::Sunday);

// Midnight at the start of this week's Monday. On a Wednesday GetNowDay() is 2, so two days come
// off today's date. Whole weeks can then be compared as plain numbers.
std::int64_t mondayTicksOfThisWeek() {
    const auto today = std::chrono::floor<std::chrono::days>(LDTimeManager::Now());
    return LDTimeManager::ToTicks(today - std::chrono::days{LDPopupWeeklyBonus::GetNowDay()});
}

void setActive(eng::GameObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

// c_encoding() counts from Sunday as 0, so adding 6 modulo 7 moves the start to Monday: Monday 1
// becomes 7 % 7 = 0, and Sunday 0 becomes 6.
int LDPopupWeeklyBonus::GetNowDay() {
    const std::chrono::weekday day{std::chrono::floor<std::chrono::days>(LDTimeManager::Now())};
    return static_cast<int>((day.c_encoding() + 6) % 7);
}

int LDPopupWeeklyBonus::GetDayOfWeek() const {
    return std::min(GetNowDay(), kDays - 1);
}

// Has to name the same days as _CheckGetGem, or the unit shown would differ from the currency
// paid.
bool LDPopupWeeklyBonus::IsCurrencyUnit() const {
    const int today = GetNowDay();
    return today == kSaturday || today == kSunday;
}

// The cast drops any fraction instead of rounding, so a factor whose product falls just below a
// whole number would pay one less.
std::string LDPopupWeeklyBonus::SupportUpGemOfDay(std::int64_t basicGemOfDay, double coefficient) {
    return std::to_string(
        static_cast<std::int64_t>(static_cast<double>(basicGemOfDay) * coefficient));
}

// The index goes straight into the factor table, so callers must pass 0 to 6. Going through the
// text form keeps the number equal to what SupportUpGemOfDay returns.
std::int64_t LDPopupWeeklyBonus::AmountOfDay(int indexDay) {
    return std::stoll(SupportUpGemOfDay(10, kDayFactors[indexDay]));
}

std::string LDPopupWeeklyBonus::GetDayOfWeekly(int indexDay) {
    static const char* const names[kDays] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                             "Friday", "Saturday", "Sunday"};
    // The key numbers run two ahead of the index: Monday, 0, uses DAY_2 and Saturday, 5, uses
    // DAY_7. Sunday takes this branch with DAY_8, and so does an index out of range.
    if (indexDay < 0 || indexDay >= kDays - 1)
        return LDServiceHooks::Text("KEY_LUDO_ONLINE_TITLE_DAY_8", "Sunday");
    return LDServiceHooks::Text("KEY_LUDO_ONLINE_TITLE_DAY_" + std::to_string(indexDay + 2),
                                names[indexDay]);
}

LDEnumDayBonus LDPopupWeeklyBonus::state(int day) const {
    if (clockBehind_ || day < 0 || day >= static_cast<int>(lsDayOfWeekly.size()))
        return LDEnumDayBonus::CAN_NOT_RECEIVE;
    // The saved numbers are matched literally but written by casting the enum, so NONE must stay 0
    // and RECEIVED 1. Other numbers read as missed.
    switch (lsDayOfWeekly[static_cast<std::size_t>(day)]) {
        case 0:
            return LDEnumDayBonus::NONE;
        case 1:
            return LDEnumDayBonus::RECEIVED;
        default:
            return LDEnumDayBonus::CAN_NOT_RECEIVE;
    }
}

LDEnumDayBonus LDPopupWeeklyBonus::_getStatusDayBonus() const {
    return state(GetNowDay());
}

void LDPopupWeeklyBonus::loadStates() {
    lsDayOfWeekly = LDDataManager::GetSaveDayWeekly();
    // A saved list of the wrong length is replaced whole, since later code indexes both lists by
    // day without checking. The replacement stays in memory until something saves it.
    if (lsDayOfWeekly.size() != kDays) lsDayOfWeekly.assign(kDays, 0);
    lsCheckDayOfWeekly = LDDataManager::GetSaveCheckDayWeekly();
    if (lsCheckDayOfWeekly.size() != kDays) lsCheckDayOfWeekly.assign(kDays, false);
}

// Writes the claim states only; the flags for the automatic opening are saved separately where
// they change.
void LDPopupWeeklyBonus::saveStates() {
    LDDataManager::SetSaveDayWeekly(lsDayOfWeekly);
}

void LDPopupWeeklyBonus::awake() {
    loadStates();
    refresh();
    updateLabel();
}

// The creation steps: the week check first, so that last week's states are never drawn.
void LDPopupWeeklyBonus::refresh() {
    ResetRewardDailyWeekly();
    // Days gone by must be marked before the tiles are drawn, because the colours come from the
    // states.
    UpdateRewardDailyWeekly();
    _updateMarkDailyReward(_imgMark);
    UpdateUIDailyRewardWeekly();
    // An open popup keeps today's highlight.
    if (!IsOpen()) _dailyRewardWeekly(false, GetNowDay());
}

void LDPopupWeeklyBonus::updateLabel() {
    // Until a language is loaded the button keeps the label it was built with.
    if (LDServiceHooks::LanguageLoaded())
        LDButtonLabel::Set(btnGetReward, LDServiceHooks::Text(
                                             "KEY_LUDO_ONLINE_BUTTON_GET_REWARD_DAILY_REWARD", ""));
}

// Compares the Monday of this week with the recorded one. An equal week changes nothing, a later
// one clears both lists, and an earlier one only sets clockBehind_, leaving the saved states as
// they are.
void LDPopupWeeklyBonus::ResetRewardDailyWeekly() {
    const std::int64_t thisWeek = mondayTicksOfThisWeek();
    std::int64_t stored = LDDataManager::getWeekRewardWeekly();
    if (stored < 0) {
        // A profile from before weeks were recorded: the week of its last claim, if any.
        const std::int64_t claim = LDDataManager::getTicksRewardWeekly();
        stored = thisWeek;
        // Without a claim time the current week is recorded, so nothing is cleared. A claim on a
        // Thursday gives (4 + 6) % 7 = 3 and steps back three days to its Monday; if that lies
        // before this week, the reset below follows.
        if (claim > 0) {
            const auto claimDay =
                std::chrono::floor<std::chrono::days>(LDTimeManager::FromTicks(claim));
            const std::chrono::weekday weekday{claimDay};
            stored = LDTimeManager::ToTicks(claimDay -
                                            std::chrono::days{(weekday.c_encoding() + 6) % 7});
        }
        LDDataManager::setWeekRewardWeekly(stored);
    }
    clockBehind_ = thisWeek < stored;
    if (thisWeek <= stored) return;
    lsDayOfWeekly.assign(kDays, static_cast<std::int32_t>(LDEnumDayBonus::NONE));
    lsCheckDayOfWeekly.assign(kDays, false);
    saveStates();
    LDDataManager::SetCheckSaveDayWeekly(lsCheckDayOfWeekly);
    LDDataManager::setWeekRewardWeekly(thisWeek);
}

void LDPopupWeeklyBonus::UpdateRewardDailyWeekly() {
    const int today = GetNowDay();
    bool changed = false;
    // On a Monday the loop has nothing to do. While the clock is behind, state() reports each day
    // as missed, so no day matches NONE and the saved list is not overwritten.
    for (int d = 0; d < today; ++d) {
        if (state(d) != LDEnumDayBonus::NONE) continue;
        lsDayOfWeekly[static_cast<std::size_t>(d)] =
            static_cast<std::int32_t>(LDEnumDayBonus::CAN_NOT_RECEIVE);
        changed = true;
    }
    if (changed) saveStates();
}

void LDPopupWeeklyBonus::_updateMarkDailyReward(eng::Image* mark) {
    if (mark) mark->gameObject()->setActive(_getStatusDayBonus() == LDEnumDayBonus::NONE);
}

void LDPopupWeeklyBonus::UpdateUIDailyRewardWeekly() {
    const int today = GetNowDay();
    drawnDay_ = today;
    // ShowUIOfDayWeekly starts a new bobbing routine for an open day, so the old one must end
    // first or two would move icons at once.
    stopRoutine(bobbing_);
    const auto todayAt = static_cast<std::size_t>(today);
    // The flag is saved before the popup opens, so a later refresh on the same day takes the other
    // branch and does not open it again.
    if (state(today) == LDEnumDayBonus::NONE && !lsCheckDayOfWeekly[todayAt]) {
        lsCheckDayOfWeekly[todayAt] = true;
        LDDataManager::SetCheckSaveDayWeekly(lsCheckDayOfWeekly);
        _dailyRewardWeekly(true, today);
        Show();
    } else {
        _dailyRewardWeekly(false, today);
    }
    for (int d = 0; d < kDays && d < static_cast<int>(lsObjectDay.size()); ++d) {
        if (eng::GameObject* label = tilePart(d, 1); label && label->child(0)) {
            if (auto* text = label->child(0)->get<eng::Text>()) text->setText(GetDayOfWeekly(d));
        }
        if (eng::GameObject* box = tilePart(d, 2);
            box && box->child(0) && box->child(0)->child(1)) {
            if (auto* amount = box->child(0)->child(1)->get<eng::Text>())
                amount->setText(std::to_string(AmountOfDay(d)));
        }
        // This is the amount _CheckGetGem later pays. It is set inside the tile loop, so today
        // needs a tile for it to be updated.
        if (d == today) addGem = AmountOfDay(d);
        ShowUIOfDayWeekly(d);
    }
}

void LDPopupWeeklyBonus::_dailyRewardWeekly(bool value, int indexDay) {
    // Claimed and missed days are left alone, so Show() cannot light up a tile that has nothing to
    // give.
    if (state(indexDay) != LDEnumDayBonus::NONE) return;
    setActive(tilePart(indexDay, 3), value);
    setActive(tilePart(indexDay, 4), value);
}

// Children are found by position: 0 today's frame, 1 the name, 2 the reward box, 3 and 4 the
// highlights. Reordering them in the builder or on the screen breaks this. A missing tile gives
// null.
eng::GameObject* LDPopupWeeklyBonus::tilePart(int day, std::size_t child) const {
    if (day < 0 || static_cast<std::size_t>(day) >= lsObjectDay.size()) return nullptr;
    eng::GameObject* tile = lsObjectDay[static_cast<std::size_t>(day)];
    return tile ? tile->child(child) : nullptr;
}

eng::Image* LDPopupWeeklyBonus::tileIcon(int day) const {
    eng::GameObject* box = tilePart(day, 2);
    eng::GameObject* inner = box ? box->child(0) : nullptr;
    return inner && inner->child(0) ? inner->child(0)->get<eng::Image>() : nullptr;
}

eng::Image* LDPopupWeeklyBonus::tileTick(int day) const {
    eng::GameObject* box = tilePart(day, 2);
    eng::GameObject* inner = box ? box->child(0) : nullptr;
    return inner && inner->child(2) ? inner->child(2)->get<eng::Image>() : nullptr;
}

void LDPopupWeeklyBonus::showClaimButtons(bool visible) {
    for (eng::Button* button : {btnGetReward, btnGetX2Reward}) {
        if (button) button->gameObject()->setActive(visible);
    }
    // The row holding the buttons is switched too, since a hidden parent would keep them from
    // showing.
    if (btnGetReward && btnGetReward->gameObject()->parent())
        btnGetReward->gameObject()->parent()->setActive(visible);
}

void LDPopupWeeklyBonus::ShowUIOfDayWeekly(int d) {
    if (static_cast<std::size_t>(d) >= lsObjectDay.size() ||
        !lsObjectDay[static_cast<std::size_t>(d)])
        return;
    const int today = GetNowDay();
    const LDEnumDayBonus dayState = state(d);
    auto* background = lsObjectDay[static_cast<std::size_t>(d)]->get<eng::Image>();
    eng::Image* tick = tileTick(d);
    eng::Image* icon = tileIcon(d);
    eng::GameObject* label = tilePart(d, 1);
    eng::Text* name = label && label->child(0) ? label->child(0)->get<eng::Text>() : nullptr;
    auto setBackground = [background](eng::Color c) {
        if (background) background->setColor(c);
    };
    auto showTick = [tick](bool shown) {
        if (!tick) return;
        tick->gameObject()->setActive(shown);
        // The builder leaves the tick's fill at 0, so a day claimed earlier needs it set to full
        // here; only a fresh claim animates it.
        if (shown) tick->setFillAmount(1);
    };
    auto hideHighlights = [this, d] {
        setActive(tilePart(d, 3), false);
        setActive(tilePart(d, 4), false);
    };
    const bool missed = dayState == LDEnumDayBonus::CAN_NOT_RECEIVE;
    if (name) name->setColor(missed ? kFaded : kNormal);
    if (icon) icon->setColor(missed ? kFaded : kNormal);
    setBackground(missed ? kMissed : kNormal);
    showTick(dayState == LDEnumDayBonus::RECEIVED);

    // Past days and a missed today lose frame and highlights. A claimed today falls to the next
    // branch, where it keeps its frame but loses highlights and buttons. Coming days have neither
    // frame nor highlight.
    if (d < today || (d == today && missed)) {
        setActive(tilePart(d, 0), false);
        hideHighlights();
    } else if (d == today) {
        setActive(tilePart(d, 0), true);
        const bool open = dayState == LDEnumDayBonus::NONE;
        showClaimButtons(open);
        // This lights the highlights even when the popup is closed, which is why refresh() turns
        // them off again afterwards.
        setActive(tilePart(d, 3), open);
        setActive(tilePart(d, 4), open);
        if (open && icon) bobbing_ = startRoutine(_highLight(icon, 0.4));
    } else {
        setActive(tilePart(d, 0), false);
        hideHighlights();
    }
    if (d == today && missed) showClaimButtons(false);
}

eng::Routine LDPopupWeeklyBonus::_highLight(eng::Image* image, double time) {
    eng::GameObject* icon = image->gameObject();
    for (;;) {
        // The relative moves add up to zero, 10 - 13 + 3, so each round ends where it began. A
        // time below 0.4 would start a move before the last one had finished. The loop ends only
        // when the routine is stopped.
        eng::moveLocalTo(icon, {0, 10, 0}, 0.4).setRelative();
        co_await eng::Seconds(time);
        eng::moveLocalTo(icon, {0, -13, 0}, 0.4).setRelative();
        co_await eng::Seconds(time);
        eng::moveLocalTo(icon, {0, 3, 0}, 0.2).setRelative();
        co_await eng::Seconds(0.2);
    }
}

eng::Routine LDPopupWeeklyBonus::FilledTickChecks(eng::Image* tick) {
    for (int i = 0; i < 100; ++i) {
        // From an empty tick the fill passes 1 at step 14 (14 * 0.075 = 1.05), after roughly 0.28
        // seconds.
        tick->setFillAmount(tick->fillAmount() + 0.075f);
        co_await eng::Seconds(0.02);
    }
    co_await eng::Seconds(1);
}

void LDPopupWeeklyBonus::Show() {
    _dailyRewardWeekly(true, GetNowDay());
    _updateMarkDailyReward(_imgMark);
    if (Anim) Anim->setBool(eng::Animator::kOpen, true);
}

void LDPopupWeeklyBonus::Close() {
    _dailyRewardWeekly(false, GetNowDay());
    _updateMarkDailyReward(_imgMark);
    if (Anim) Anim->setBool(eng::Animator::kOpen, false);
}

bool LDPopupWeeklyBonus::IsOpen() const {
    // Without an animator the popup counts as closed.
    return Anim && Anim->getBool(eng::Animator::kOpen);
}

void LDPopupWeeklyBonus::OnClickDailyRewardWeeklyInButton() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    const int today = GetNowDay();
    if (state(today) != LDEnumDayBonus::NONE) {
        // A double already paid for a day that is no longer open must not skip a later
        // day's payment.
        isX2Reward = false;
        return;
    }
    showClaimButtons(false);
    // Marks the day as received first, because the menu mark is worked out from that state, and a
    // second click then stops at the check above. The states are saved after paying, and the claim
    // time lets _CheckNextDay start the countdown.
    UpdateUIGetReward(today);
    _updateMarkDailyReward(_imgMark);
    _CheckGetGem(today);
    saveStates();
    LDDataManager::setTicksRewardWeekly(LDTimeManager::ToTicks(LDTimeManager::Now()));
}

void LDPopupWeeklyBonus::OnClickDailyRewardWeeklyInBroad(int index) {
    // Only today's open tile claims; any other tile would mark one day and pay another.
    if (index != GetNowDay()) return;
    OnClickDailyRewardWeeklyInButton();
}

void LDPopupWeeklyBonus::UpdateUIGetReward(int index) {
    if (*LDServiceHooks::ConfirmNotification) (*LDServiceHooks::ConfirmNotification)();
    lsDayOfWeekly[static_cast<std::size_t>(index)] =
        static_cast<std::int32_t>(LDEnumDayBonus::RECEIVED);
    showClaimButtons(false);
    if (static_cast<std::size_t>(index) < lsObjectDay.size() &&
        lsObjectDay[static_cast<std::size_t>(index)]) {
        if (auto* background = lsObjectDay[static_cast<std::size_t>(index)]->get<eng::Image>())
            background->setColor(kNormal);
    }
    setActive(tilePart(index, 3), false);
    setActive(tilePart(index, 4), false);
    // Must come before the tick routine starts, or it would stop that as well. It also ends the
    // bobbing of the icon.
    stopAllRoutines();
    if (eng::Image* tick = tileTick(index)) {
        tick->gameObject()->setActive(true);
        startRoutine(FilledTickChecks(tick));
    }
}

void LDPopupWeeklyBonus::_CheckGetGem(int Day) {
    // A doubled reward has been paid elsewhere, so nothing is added here. Clearing the flag makes
    // it count for one claim only.
    if (isX2Reward) {
        isX2Reward = false;
        return;
    }
    if (Day == kSaturday || Day == kSunday) {
        LDDataManager::setPlayerGem(LDDataManager::getPlayerGem() + addGem);
    } else {
        LDDataManager::setPlayerChip(LDDataManager::getPlayerChip() + addGem);
    }
}

void LDPopupWeeklyBonus::_CheckNextDay() {
    const std::int64_t ticks = LDDataManager::getTicksRewardWeekly();
    // A stored -1 asks for one full reload. Writing 0 afterwards keeps this branch from running at
    // each fixed update, and 0 also holds back the countdown below until a claim stores a real
    // time.
    if (ticks == -1) {
        loadStates();
        refresh();
        LDDataManager::setTicksRewardWeekly(0);
    } else if (GetNowDay() != drawnDay_) {
        // The menu stayed open past midnight: the new day is drawn as a creation would.
        loadStates();
        refresh();
    }
    if (_getStatusDayBonus() == LDEnumDayBonus::RECEIVED &&
        LDDataManager::getTicksRewardWeekly() != 0)
        LDTimeManager::getInstance()->CountDownTime();
}

void LDPopupWeeklyBonus::fixedUpdate() {
    _CheckNextDay();
}

}  // namespace TARN::LUDO
