#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace TARN::LUDO {

class LDPromotion;

// The menu's promotion button: it cycles through the promoted games every 4.8 seconds,
// showing each one's picture, and opens the promotion popup of the one on show. It stays
// hidden until there is something to promote. The list and pictures come from the web
// service, which falls back to the last list and the cached pictures when the service
// cannot be reached.
class LDShowGameOther : public eng::Behaviour {
public:
    static constexpr double kRotationSeconds = 4.8;
    // The name a promoted game's picture is known by among the runtime's pictures.
    static std::string PictureName(const std::string& gameName) { return "promote/" + gameName; }

    // The button and its picture are the menu's parts under this object, which live and die
    // with it; the popup is a screen object of its own.
    eng::GameObject* _btnShowGameOther = nullptr;
    eng::Image* _icon = nullptr;
    eng::Handle<LDPromotion> _Promotion;
    // The row's other button, a part of the same menu row: it stands where the screen puts
    // it while the promotion shows beside it, and in the row's middle while it does not.
    eng::GameObject* _rowNeighbour = nullptr;
    bool _flagShowGameOther = false;
    std::vector<std::string> tags;
    std::string tagGame;
    // The picture on show (its name), empty for none.
    std::string _showing;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    eng::Routine ShowGameOther();
    void OnCallBack(const std::string& tag);
    void UpdateFlagShowIcon(bool show);
    void PressButtonClickShowPopupGameOther();

private:
    float neighbourX_ = 0;
    static std::vector<std::string> AddElementIntoList();
};

}  // namespace TARN::LUDO
