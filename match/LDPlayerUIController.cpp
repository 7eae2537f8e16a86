/*
 * Fills a waiting-room card from values handed over in a single Initialize call. awake must run
 * first, since Initialize writes to the avatar and both labels without testing them.
 */
#include "match/LDPlayerUIController.h"

#include "board/LDResourcePictures.h"
#include "data/LDMoneyFormats.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDPlayerUIController::awake() {
    // The screen's parts when it lays them out, else bare ones.
    auto made = [this]<class T>(T*& field, const char* name) {
        if (field != nullptr) return;
        field = gameObject()->childOrNew(name)->template getOrAdd<T>();
    };
    made(Avatar, "Avatar");
    made(TxtGem, "TxtGem");
    made(TxtName, "TxtName");
    if (Resource == nullptr) Resource = LDResourcePictures::Find();
}

void LDPlayerUIController::Initialize(std::int32_t id, std::string nickname, std::int64_t gem,
                                      std::string user_id) {
    _id = id;
    _gem = gem;
    // Both strings are moved into the card, so everything below reads the fields and not the
    // emptied parameters.
    _name = std::move(nickname);
    _userid = std::move(user_id);
    if (_userid.empty())
        Avatar->setPicture(
            LDResourcePictures::Picture(Resource.get(), {1, _id}, "avatar/" + std::to_string(_id)));
    TxtGem->setText(LDMoneyFormats::MoneyFormat(_gem));
    TxtName->setText(_name);
}

}  // namespace TARN::LUDO
