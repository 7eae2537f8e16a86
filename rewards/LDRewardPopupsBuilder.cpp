/*
 * Builds the object trees of the reward popups, puts the controller component on each root, hands
 * it its parts and connects buttons to it. Small helpers look for a named child first and create
 * it only if it is absent, so a tree already on the screen keeps its layout and gets only what it
 * lacks. Each public Build function runs its builder inside the runtime's build call and returns
 * the controller. The order in which children and list entries are made matters, because other
 * code finds them by index.
 */
#include "rewards/LDRewardPopupsBuilder.h"

#include <cmath>
#include <numbers>
#include <string>

#include "board/LDDiceSide.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Rigidbody2D.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "rewards/LDLight.h"
#include "rewards/LDPopupDailyRewardManager.h"
#include "rewards/LDPopupFreeChipManager.h"
#include "rewards/LDPopupWeeklyBonus.h"
#include "rewards/LDSpin.h"
#include "rewards/LDSpinDice.h"
#include "services/LDPopupNoVideoManager.h"

namespace TARN::LUDO {

// A flat table of five wheels with five sectors each: sector k of wheel w, both from 0, is at w *
// 5 + k. Wheel 2, sector 3 is entry 13, which is 200. buildSpin adds its reward labels in the same
// order.
const int LDRewardPopupsBuilder::kWheelRewards[25] = {
    50,  100, 10, 1,   200,  // wheel 1
    100, 1,   50, 5,   200,  // wheel 2
    100, 50,  10, 200, 1,    // wheel 3
    5,   100, 50, 200, 1,    // wheel 4
    50,  100, 10, 200, 5,    // wheel 5
};

namespace {

constexpr auto& kSectors = LDRewardPopupsBuilder::kWheelSectors;

// The direct child of that name from the screen, or a new one placed as given: what the
// screen holds wins, and a headless run gets the same tree bare.
eng::GameObject* node(const std::string& name, eng::GameObject* parent, eng::Vec2 at,
                      eng::Vec2 size) {
    // A child that is found comes back untouched, with the given place and size ignored. Asking
    // twice for one name therefore yields one object, which button() and popup() rely on. Names
    // must be unique among the children of a parent.
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->name() == name) return parent->child(i);
    }
    eng::GameObject* object = parent->childOrNew(name);
    object->transform().setLocalPosition({at.x, at.y, 0});
    object->transform().setSize(size);
    return object;
}

template <class T>
T* component(eng::GameObject* object, bool& made) {
    // Reports through made whether the component is new, so that callers write defaults only to
    // what they added and leave the screen's own settings alone.
    T* found = object->get<T>();
    made = found == nullptr;
    return made ? object->add<T>() : found;
}

eng::Image* picture(eng::GameObject* object, const std::string& name) {
    bool made = false;
    auto* img = component<eng::Image>(object, made);
    // An image already on the object keeps its own picture.
    if (made) img->setPicture(name);
    return img;
}

eng::Image* image(const std::string& name, eng::GameObject* parent, eng::Vec2 at, eng::Vec2 size,
                  const std::string& pictureName) {
    return picture(node(name, parent, at, size), pictureName);
}

eng::Text* text(const std::string& name, eng::GameObject* parent, eng::Vec2 at, eng::Vec2 size,
                int fontSize, const std::string& content = "") {
    bool made = false;
    auto* txt = component<eng::Text>(node(name, parent, at, size), made);
    // Font size and content are defaults for a new text only; changing them here has no effect on
    // a text the screen already holds.
    if (made) {
        txt->setFontSize(fontSize);
        txt->setText(content);
    }
    return txt;
}

eng::Button* button(const std::string& name, eng::GameObject* parent, eng::Vec2 at, eng::Vec2 size,
                    const std::string& pictureName, const std::string& label) {
    // Creates the object together with its picture, so the node() call below finds that same
    // object. In a new button the label is the first child, and buildFreeChip reads it by that
    // position.
    image(name, parent, at, size, pictureName);
    eng::GameObject* object = node(name, parent, at, size);
    text("Label", object, {0, 0}, size, 30, label);
    bool made = false;
    return component<eng::Button>(object, made);
}

// A popup root: a dimming veil over the canvas and a panel, opened by "Open".
eng::GameObject* popup(const std::string& name, eng::GameObject* parent, eng::Vec2 panelSize,
                       eng::Animator** anim) {
    // The root covers the 720 by 1280 canvas and carries veil and animator. The function returns
    // the panel instead, so callers reach the root through panel->parent() to add their
    // controller.
    eng::GameObject* root = node(name, parent, {0, 0}, {720, 1280});
    bool made = false;
    if (auto* veil = component<eng::Image>(root, made); made) veil->setPicture("ui/veil");
    *anim = component<eng::Animator>(root, made);
    image("Panel", root, {0, 0}, panelSize, "ui/panel");
    return node("Panel", root, {0, 0}, panelSize);
}

LDPopupNoVideoManager* messagePopup(const std::string& name, eng::GameObject* parent,
                                    eng::Text** message, eng::Button** collect, eng::Button** x2) {
    // Passing null for x2 gives a popup with one button in the middle. With x2 the buttons sit at
    // -130 and 130; each is 220 wide, which leaves a gap of 40 between them. No listeners are
    // added here.
    eng::Animator* anim = nullptr;
    eng::GameObject* panel = popup(name, parent, {560, 420}, &anim);
    *message = text("TxtResult", panel, {0, 60}, {500, 200}, 34);
    *collect = button("BtnGetReward", panel, {x2 ? -130.0 : 0.0, -130}, {220, 90},
                      "ui/button_green", "Close");
    if (x2) *x2 = button("BtnGetX2", panel, {130, -130}, {220, 90}, "ui/button_orange", "x2");
    // The manager goes on the popup's root, beside the animator it is given.
    auto* result = panel->parent()->add<LDPopupNoVideoManager>();
    result->Anim = anim;
    return result;
}

LDSpin* buildSpin(eng::GameObject* parent) {
    eng::Animator* anim = nullptr;
    eng::GameObject* panel = popup("PopupSpin", parent, {680, 1000}, &anim);
    auto* spin = panel->parent()->add<LDSpin>();
    spin->Anim = anim;
    spin->_objectParent = node("Wheels", panel, {0, 0}, {560, 560});
    // The wheels lie on top of each other in the same place, and only the first starts active.
    for (int w = 0; w < 5; ++w) {
        eng::GameObject* wheel =
            node("Wheel" + std::to_string(w + 1), spin->_objectParent, {0, 0}, {560, 560});
        picture(wheel, "spin/wheel_" + std::to_string(w + 1));
        auto* body = wheel->add<eng::Rigidbody2D>();
        // Without this the body would fall. The angular drag is what slows a turning wheel down.
        body->setGravityScale(0);
        body->setAngularDrag(LDRewardPopupsBuilder::kWheelAngularDrag);
        for (int k = 0; k < 5; ++k) {
            // Sector k is under the pointer (straight up) while the rotation is within its
            // range, so on the wheel it spans 90° − Max to 90° − Min.
            const double mid =
                (90 - (kSectors[w][k][0] + kSectors[w][k][1]) / 2) * std::numbers::pi / 180;
            // The label sits 190 from the centre at the middle of its sector. A sector from 0 to
            // 72 would have its middle at 36, so the label would go to 90 - 36 = 54 degrees, about
            // (112, 154). As a child of the wheel it turns with it.
            eng::Text* label = text("Reward" + std::to_string(k), wheel,
                                    {190 * std::cos(mid), 190 * std::sin(mid)}, {120, 50}, 30);
            spin->RewardsText.push_back(label);
        }
        wheel->setActive(w == 0);
        // lsSpin and lsR2 are filled together, so one index gives a wheel and its body.
        spin->lsSpin.push_back(wheel);
        spin->lsR2.push_back(body);
    }
    image("Pointer", panel, {0, 320}, {60, 80}, "spin/pointer");
    eng::GameObject* ring = node("Lights", panel, {0, 0}, {640, 640});
    auto* light = ring->add<LDLight>();
    light->objectLight = node("Lamps", ring, {0, 0}, {640, 640});
    constexpr int kLamps = 16;
    // Lamps run clockwise on a circle of radius 300, 22.5 degrees apart: the first is at 78.75
    // degrees and the last at 101.25, on either side of the top.
    for (int i = 0; i < kLamps; ++i) {
        // Half a step off the top, so that no lamp sits under the pointer.
        const double a = std::numbers::pi / 2 - 2 * std::numbers::pi * (i + 0.5) / kLamps;
        image("Lamp" + std::to_string(i), light->objectLight,
              {300 * std::cos(a), 300 * std::sin(a)}, {32, 32}, "spin/lamp")
            ->setColor(LDLight::kOff);
    }
    light->lsIndexLight = {0, 4, 8, 12, 16};
    // The spin and video buttons take up the same place, so showing both at once would make them
    // overlap.
    spin->ButtonSpin =
        button("ButtonSpin", panel, {0, -400}, {300, 100}, "ui/button_green", "SPIN");
    spin->ButtonWatchVideo =
        button("ButtonWatchVideo", panel, {0, -400}, {300, 100}, "ui/button_orange", "WATCH");
    spin->TxtHour = text("TxtHour", panel, {0, -470}, {400, 50}, 28);
    button("BtnClose", panel, {300, 460}, {70, 70}, "ui/close", "");
    // Hangs from the popup's root and not from the panel, so that its own veil covers the whole
    // canvas. The call also fills in the text and button pointers of the spin.
    spin->PopupResult = messagePopup("PopupResult", panel->parent(), &spin->TxtResult,
                                     &spin->btnGetReward, &spin->GetX2);
    spin->ButtonSpin->addListener([spin] { spin->SpinClick(); });
    spin->ButtonWatchVideo->addListener([spin] { spin->ShowAdsSpin(); });
    // Copies the table into the component, so a change to its list leaves the constants as they
    // are.
    spin->Rewards.assign(std::begin(LDRewardPopupsBuilder::kWheelRewards),
                         std::end(LDRewardPopupsBuilder::kWheelRewards));
    spin->PowerSpinMin = LDRewardPopupsBuilder::kPowerSpinMin;
    spin->PowerSpinMax = LDRewardPopupsBuilder::kPowerSpinMax;
    return spin;
}

LDSpinDice* buildSpinDice(eng::GameObject* parent) {
    eng::Animator* anim = nullptr;
    eng::GameObject* panel = popup("PopupSpinDice", parent, {640, 900}, &anim);
    auto* dice = panel->parent()->add<LDSpinDice>();
    dice->Rewards.assign(std::begin(LDRewardPopupsBuilder::kDiceRewards),
                         std::end(LDRewardPopupsBuilder::kDiceRewards));
    // Sides stand in two rows of three. For k = 4 the column is 1 and the row is 1, which gives x
    // = 0 and y = -170. Sides and die pictures are added in the same order, so entry k of both
    // belongs to the number k + 1.
    for (int k = 0; k < 6; ++k) {
        eng::GameObject* side = node("Side" + std::to_string(k + 1), panel,
                                     {-200.0 + 200 * (k % 3), -60.0 - 110 * (k / 3)}, {180, 90});
        picture(side, "ui/tile");
        auto* entry = side->add<LDDiceSide>();
        entry->TxtNumber = text("TxtNumber", side, {-50, 0}, {60, 60}, 34);
        entry->TxtGem = text("TxtGem", side, {30, 0}, {100, 60}, 30);
        entry->HighLight =
            image("HighLight", side, {0, 0}, {190, 100}, "ui/tile_highlight")->gameObject();
        // Switched off even when the object came from the screen, so no side starts out
        // highlighted.
        entry->HighLight->setActive(false);
        dice->DiceSides.push_back(entry);
        dice->DiceImgs.push_back("dice/" + std::to_string(k + 1));
    }
    dice->Dice = image("Dice", panel, {0, 220}, {200, 200}, "dice/1");
    bool made = false;
    // The die itself is clickable and starts the same Play() as the button below it.
    component<eng::Button>(dice->Dice->gameObject(), made)->addListener([dice] { dice->Play(); });
    dice->TxtTimeHour = text("TxtTimeHour", panel, {0, 60}, {500, 50}, 32);
    dice->BtnPlay = button("BtnPlay", panel, {0, -330}, {300, 100}, "ui/button_green", "PLAY");
    dice->BtnPlay->addListener([dice] { dice->Play(); });
    button("BtnClose", panel, {290, 420}, {70, 70}, "ui/close", "");
    // Needed only to attach the listener. messagePopup sets both this pointer and GetX2, so it has
    // to run before the two addListener calls.
    eng::Button* collect = nullptr;
    dice->PopupResult =
        messagePopup("PopupResult", panel->parent(), &dice->TxtResult, &collect, &dice->GetX2);
    collect->addListener([dice] { dice->GetClick(); });
    dice->GetX2->addListener([dice] { dice->GetX2Click(); });
    return dice;
}

LDPopupWeeklyBonus* buildWeeklyBonus(eng::GameObject* parent, eng::GameObject* menuMark) {
    eng::Animator* anim = nullptr;
    eng::GameObject* panel = popup("PopupWeeklyBonus", parent, {680, 1040}, &anim);
    auto* weekly = panel->parent()->add<LDPopupWeeklyBonus>();
    weekly->Anim = anim;
    text("Title", panel, {0, 440}, {600, 70}, 44, "Weekly Bonus");
    for (int d = 0; d < 7; ++d) {
        // Monday to Saturday in rows of three, Sunday wide below.
        const bool sunday = d == 6;
        // Weekdays and Saturday use steps of 210 across and 230 down: Friday, d = 4, lands at (0,
        // 20). Sunday is 620 wide, the span of three tiles of 200 with their gaps of 10.
        const eng::Vec2 at =
            sunday ? eng::Vec2{0, -250} : eng::Vec2{-210.0 + 210 * (d % 3), 250.0 - 230 * (d / 3)};
        const eng::Vec2 size = sunday ? eng::Vec2{620, 200} : eng::Vec2{200, 210};
        eng::GameObject* tile = node("Day" + std::to_string(d + 1), panel, at, size);
        picture(tile, "weekly/tile");
        // The creation order from here on is a contract with LDPopupWeeklyBonus::tilePart: Today
        // 0, Name 1, Reward 2, Glow 3, Shine 4. A new child must go after these, or the popup will
        // switch the wrong parts.
        image("Today", tile, {0, 0}, {size.x + 12, size.y + 12}, "weekly/today");
        eng::GameObject* label = node("Name", tile, {0, size.y / 2 - 30}, {size.x, 40});
        text("Text", label, {0, 0}, {size.x, 40}, 26);
        eng::GameObject* box = node("Reward", tile, {0, -10}, {size.x, size.y - 60});
        eng::GameObject* inner = node("Inner", box, {0, 0}, {size.x, size.y - 60});
        // Inside the box the order counts as well: icon 0, amount 1, tick 2. The gem icon from d =
        // 5 on has to match the days on which _CheckGetGem pays gems. The amount stays empty until
        // the popup draws the tile.
        image("Icon", inner, {0, 15}, {80, 80}, d >= 5 ? "icons/gem" : "icons/chip");
        text("Amount", inner, {0, -50}, {size.x, 40}, 30);
        eng::Image* tick =
            image("Tick", inner, {size.x / 2 - 30, size.y / 2 - 60}, {50, 50}, "weekly/tick");
        // The claim animation adds to the current fill, so it needs to begin at 0 to be seen
        // growing.
        tick->setFillAmount(0);
        tick->gameObject()->setActive(false);
        image("Glow", tile, {0, 0}, {size.x + 20, size.y + 20}, "weekly/glow")
            ->gameObject()
            ->setActive(false);
        image("Shine", tile, {0, 0}, size, "weekly/shine")->gameObject()->setActive(false);
        // The position in this list is the day number, so tiles must be added from Monday to
        // Sunday.
        weekly->lsObjectDay.push_back(tile);
    }
    // The popup hides this whole row along with the claim buttons, so anything else placed in it
    // would vanish too.
    eng::GameObject* claims = node("Claims", panel, {0, -430}, {640, 100});
    weekly->btnGetReward =
        button("BtnGetReward", claims, {-150, 0}, {260, 96}, "ui/button_green", "GET");
    weekly->btnGetX2Reward =
        button("BtnGetX2Reward", claims, {150, 0}, {260, 96}, "ui/button_orange", "GET x2");
    weekly->btnGetReward->addListener([weekly] { weekly->OnClickDailyRewardWeeklyInButton(); });
    button("BtnClose", panel, {300, 480}, {70, 70}, "ui/close", "")->addListener([weekly] {
        weekly->Close();
    });
    // The mark belongs to the menu and may be absent; a null pointer then makes the popup skip it.
    // The image is looked up but never added, so a mark without one is skipped as well.
    weekly->_imgMark = menuMark ? menuMark->get<eng::Image>() : nullptr;
    return weekly;
}

LDPopupDailyRewardManager* buildDailyReward(eng::GameObject* parent) {
    eng::Animator* anim = nullptr;
    eng::GameObject* panel = popup("PopupDailyReward", parent, {600, 720}, &anim);
    auto* daily = panel->parent()->add<LDPopupDailyRewardManager>();
    daily->Anim = anim;
    text("Title", panel, {0, 300}, {540, 70}, 44, "Daily Gift");
    // The rays, sparkles, coin and hour text share the centre (0, 60) and lie over one another.
    // The first three are kept as game objects, so the controller can switch them as a whole.
    daily->AnimLight = image("Light", panel, {0, 60}, {420, 420}, "daily/rays")->gameObject();
    daily->AnimLight2 = image("Light2", panel, {0, 60}, {300, 300}, "daily/sparkles")->gameObject();
    daily->Coin = image("Coin", panel, {0, 60}, {200, 200}, "icons/chip_stack")->gameObject();
    daily->TxtHour = text("TxtHour", panel, {0, 60}, {500, 80}, 52);
    daily->TxtChipReward = text("TxtChipReward", panel, {0, -140}, {540, 60}, 30);
    daily->BtnConfirm =
        button("BtnConfirm", panel, {0, -260}, {300, 100}, "ui/button_green", "GET");
    daily->BtnClose = button("BtnClose", panel, {260, 320}, {70, 70}, "ui/close", "");
    daily->BtnConfirm->addListener([daily] { daily->Confirm(); });
    daily->BtnClose->addListener([daily] { daily->Close(); });
    return daily;
}

LDPopupFreeChipManager* buildFreeChip(eng::GameObject* parent) {
    eng::Animator* anim = nullptr;
    eng::GameObject* panel = popup("PopupFreeChip", parent, {560, 480}, &anim);
    auto* offer = panel->parent()->add<LDPopupFreeChipManager>();
    offer->Anim = anim;
    image("Icon", panel, {0, 110}, {140, 140}, "icons/video");
    offer->TxtFreeChip = text("TxtFreeChip", panel, {0, -20}, {500, 90}, 32);
    offer->btnWatch = button("BtnWatch", panel, {0, -160}, {280, 96}, "ui/button_orange", "WATCH");
    // Takes the first child of the button as its label. That holds for a button made here; one
    // from the screen must have its text as the first child too, as nothing checks for null.
    offer->TxtButtonWatch = offer->btnWatch->gameObject()->child(0)->get<eng::Text>();
    button("BtnClose", panel, {240, 200}, {70, 70}, "ui/close", "")->addListener([offer] {
        offer->Close();
    });
    return offer;
}

}  // namespace

LDSpin* LDRewardPopupsBuilder::BuildSpin(eng::GameObject* parent) {
    LDSpin* built = nullptr;
    // The lambda writes into a local variable by reference, so build() has to run it before
    // returning; otherwise the caller would get null. The other Build functions depend on this in
    // the same way.
    parent->runtime().build([&] { built = buildSpin(parent); });
    return built;
}

LDSpinDice* LDRewardPopupsBuilder::BuildSpinDice(eng::GameObject* parent) {
    LDSpinDice* built = nullptr;
    parent->runtime().build([&] { built = buildSpinDice(parent); });
    return built;
}

LDPopupWeeklyBonus* LDRewardPopupsBuilder::BuildWeeklyBonus(eng::GameObject* parent,
                                                            eng::GameObject* menuMark) {
    LDPopupWeeklyBonus* built = nullptr;
    // menuMark is passed on as it is and may be null, which leaves the popup without a mark to
    // update.
    parent->runtime().build([&] { built = buildWeeklyBonus(parent, menuMark); });
    return built;
}

LDPopupDailyRewardManager* LDRewardPopupsBuilder::BuildDailyReward(eng::GameObject* parent) {
    LDPopupDailyRewardManager* built = nullptr;
    parent->runtime().build([&] { built = buildDailyReward(parent); });
    return built;
}

LDPopupFreeChipManager* LDRewardPopupsBuilder::BuildFreeChip(eng::GameObject* parent) {
    LDPopupFreeChipManager* built = nullptr;
    parent->runtime().build([&] { built = buildFreeChip(parent); });
    return built;
}

}  // namespace TARN::LUDO
