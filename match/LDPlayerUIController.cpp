#include "match/LDPlayerUIController.h"

#include "data/LDMoneyFormats.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "match/LDResourcePictures.h"

namespace TARN::LUDO {

void LDPlayerUIController::awake() {
    eng::Runtime& rt = runtime();
    if (Avatar == nullptr) Avatar = rt.createObject("Avatar", gameObject())->add<eng::Image>();
    if (TxtGem == nullptr) TxtGem = rt.createObject("TxtGem", gameObject())->add<eng::Text>();
    if (TxtName == nullptr) TxtName = rt.createObject("TxtName", gameObject())->add<eng::Text>();
    if (Resource == nullptr) Resource = LDResourcePictures::Find();
}

void LDPlayerUIController::Initialize(std::int32_t id, std::string nickname, std::int64_t gem,
                                      std::string user_id) {
    _id = id;
    _gem = gem;
    _name = std::move(nickname);
    _userid = std::move(user_id);
    if (_userid.empty())
        Avatar->setPicture(
            LDResourcePictures::Picture(Resource.get(), {1, _id}, "Avatar/" + std::to_string(_id)));
    TxtGem->setText(LDMoneyFormats::MoneyFormat(_gem));
    TxtName->setText(_name);
}

}  // namespace TARN::LUDO
