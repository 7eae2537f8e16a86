/*
 * Drives the promotion button from two sides: a routine that steps through the game names, and a
 * web-service callback for pictures that arrive late. Both end in OnCallBack, which registers the
 * picture with the runtime and sets the icon. They share tagGame, the game on show, and _showing,
 * its picture name, which the popup reuses. Visibility is settled separately in update, each
 * frame. Items are looked up by name at each use rather than held, because the service's list can
 * change between frames.
 */
#include "shell/LDShowGameOther.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/Wait.h"
#include "services/LDServiceHooks.h"
#include "services/LDWebService.h"
#include "shell/LDPromotion.h"

namespace TARN::LUDO {

namespace {

// The result points into the service's own list, so use it at once and do not keep it across a
// co_await. With duplicate names the first item wins.
const CORE::JSONPromoteItem* itemOf(const std::string& tag) {
    const CORE::WebService* web = LDWebService::Instance();
    if (web == nullptr) return nullptr;
    const auto& items = web->PromoteDic();
    auto found = std::find_if(items.begin(), items.end(),
                              [&](const CORE::JSONPromoteItem& i) { return i.GameName == tag; });
    return found != items.end() ? &*found : nullptr;
}

// A picture larger than this on a side is not drawn: a small download may unpack into a
// huge image.
constexpr std::uint32_t kMaxPictureSide = 1024;

// Reads the size from the PNG header without decoding: width in bytes 16 to 19, height in 20 to
// 23, high byte first. Bytes 00 00 04 00 give 1024 and pass; 00 00 04 01 give 1025 and are
// refused.
bool drawableSize(const std::string& png) {
    if (png.size() < 24) return false;
    auto side = [&](std::size_t at) {
        std::uint32_t value = 0;
        // The cast to unsigned char keeps a byte of 0x80 or more from sign-extending over the
        // bytes already read.
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    const std::uint32_t width = side(16), height = side(20);
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

}  // namespace

std::vector<std::string> LDShowGameOther::AddElementIntoList() {
    std::vector<std::string> names;
    if (const CORE::WebService* web = LDWebService::Instance())
        for (const auto& item : web->PromoteDic()) names.push_back(item.GameName);
    return names;
}

void LDShowGameOther::onEnable() {
    if (CORE::WebService* web = LDWebService::Instance())
        web->onResourcePromoteReady = [this](const std::string& tag) {
            // A picture that arrives for another game than the one on show waits for its turn.
            if (tag == tagGame) OnCallBack(tag);
        };
}

// The handler captures this, so it must not stay installed once the button is disabled.
void LDShowGameOther::onDisable() {
    if (CORE::WebService* web = LDWebService::Instance()) web->onResourcePromoteReady = nullptr;
}

void LDShowGameOther::start() {
    startRoutine(ShowGameOther());
}

eng::Routine LDShowGameOther::ShowGameOther() {
    // The list may arrive after the menu opened (the first start): the rotation begins
    // with it rather than leaving the button hidden until the menu opens again.
    co_await eng::Until([] {
        const CORE::WebService* web = LDWebService::Instance();
        return web != nullptr && !web->PromoteDic().empty();
    });
    // A copy of the names, refilled only between passes, so a list that changes during a wait does
    // not disturb the loop.
    tags = AddElementIntoList();
    UpdateFlagShowIcon(true);
    for (;;) {
        for (const std::string& tag : tags) {
            tagGame = tag;
            OnCallBack(tagGame);
            co_await eng::Seconds(kRotationSeconds);
        }
        tags = AddElementIntoList();
        if (tags.empty()) {
            UpdateFlagShowIcon(false);
            co_return;
        }
    }
}

void LDShowGameOther::OnCallBack(const std::string& tag) {
    const CORE::JSONPromoteItem* item = itemOf(tag);
    if (item == nullptr || !drawableSize(item->ImageData)) {
        _showing.clear();
    } else {
        _showing = PictureName(tag);
        eng::AssetStore& assets = runtime().assets();
        // The rotation returns to the same games, so a picture already stored under its name is
        // reused.
        if (!assets.has(eng::AssetStore::Kind::Picture, _showing))
            assets.put(eng::AssetStore::Kind::Picture, _showing, item->ImageData);
    }
    if (_icon) {
        _icon->setPicture(_showing);
        _icon->setEnabled(!_showing.empty());
    }
}

void LDShowGameOther::UpdateFlagShowIcon(bool show) {
    _flagShowGameOther = show;
}

void LDShowGameOther::update() {
    if (_btnShowGameOther)
        _btnShowGameOther->setActive(_flagShowGameOther && !tagGame.empty() &&
                                     itemOf(tagGame) != nullptr);
}

void LDShowGameOther::PressButtonClickShowPopupGameOther() {
    LDServiceHooks::Play(LDSoundEnum::BUTTON);
    const CORE::JSONPromoteItem* item = itemOf(tagGame);
    if (_Promotion == nullptr || item == nullptr) return;
    _Promotion->Show(true);
    _Promotion->UpdateInfoPromotion(_showing, item->GameName, item->Description, item->LinkAndroid);
}

}  // namespace TARN::LUDO
