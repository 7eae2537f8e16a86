#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"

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

    eng::GameObject* _btnShowGameOther = nullptr;
    // The picture on the button.
    eng::Image* _icon = nullptr;
    LDPromotion* _Promotion = nullptr;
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
    static std::vector<std::string> AddElementIntoList();
};

}  // namespace TARN::LUDO
