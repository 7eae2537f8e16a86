#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "services/LDAnimatedPopup.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace TARN::LUDO {

class LDInfoUserController;

// The profile popup: the profile page and the skin shop (classic, wood bought for 20,000
// chips, candy locked), with its message popup for locked skins and the purchase.
class LDPopupProfileManager : public LDAnimatedPopup {
public:
    static constexpr std::int64_t kWoodPrice = 20000;
    static constexpr const char* kNotEnoughGold = "You don't have enough GOLD to unlock it";
    static constexpr const char* kAskBuyWood = "Do you want to buy it for 20,000 GOLD?";
    static constexpr const char* kUpdatedLater = "Will be updated later";
    static constexpr const char* kWoodUnlocked = "The wood has been unlocked";
    // The message popup's button slots.
    enum ResultButton { CLOSE = 0, CONFIRM = 1, CANCEL = 2 };

    // The popup's own parts below live and die with it.
    // Child 0 the profile page, child 1 the skin page.
    eng::GameObject* Page1 = nullptr;
    eng::Handle<LDAnimatedPopup> objectResult;
    eng::Text* textDes = nullptr;
    std::array<eng::GameObject*, 3> ResultButtons{};
    // Index = skin number.
    std::vector<eng::Image*> lsButtons;
    // The lock mark on the wood button.
    eng::GameObject* WoodLock = nullptr;
    // The two tabs: profile, skins.
    std::array<eng::Button*, 2> lsButtonProfile{};
    eng::Text* NameImg = nullptr;
    eng::Handle<LDInfoUserController> InfoUserController;

    void Show() override;
    void OpenPage1();
    void OpenPage2();
    void OnClickNextPage(int typePage);
    void OnClickSelectSkin(int typeSkin);
    // The confirm button of the purchase question.
    void BuySkinGameWood();
    void CloseResult();

private:
    void showPage(int typePage);
    void redrawSkins();
    void message(const std::string& text, std::initializer_list<ResultButton> buttons);
};

}  // namespace TARN::LUDO
