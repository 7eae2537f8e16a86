/*
 * Builds the advertisement card and sees it through to its single answer. Show assembles the
 * objects, stores the callbacks and wires the buttons; start then launches the count routine,
 * which lowers left_ once per real second. The close button, a tap on the creative and the end of
 * a rewarded count all go through finish, while onDestroy answers for a card removed in another
 * way. Emptying Done on first use keeps these paths from answering twice.
 */
#include "platform/ads/HouseAdCard.h"

#include <utility>

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Wait.h"

namespace ludo::ads {

HouseAdCard* HouseAdCard::Show(Kind kind, const std::string& picture,
                               std::function<void(bool watched)> done,
                               std::function<void()> follow) {
    eng::Runtime& rt = eng::Runtime::current();
    HouseAdCard* card = nullptr;
    rt.build([&] {
        eng::GameObject* root = rt.createObject("HouseAd");
        root->transform().setSize({720, 1280});
        root->setDrawOrder(kDrawOrder);
        auto* veil = root->add<eng::Image>();
        veil->setPicture(kVeilPicture);
        veil->setColor(eng::Color::bytes(10, 14, 30, 235));
        eng::GameObject* creative = rt.createObject("Creative", root);
        creative->transform().setSize({600, 1000});
        creative->add<eng::Image>()->setPicture(picture);
        auto* tap = creative->add<eng::Button>();
        eng::GameObject* countdown = rt.createObject("Countdown", root);
        countdown->transform().setLocalPosition({-250, 580, 0});
        countdown->transform().setSize({160, 70});
        eng::GameObject* close = rt.createObject("Close", root);
        close->transform().setLocalPosition({300, 580, 0});
        close->transform().setSize({80, 80});
        close->add<eng::Image>()->setPicture(kClosePicture);
        card = root->add<HouseAdCard>();
        card->kind = kind;
        card->Countdown = countdown->add<eng::Text>();
        card->Countdown->setFontSize(36);
        card->Close = close->add<eng::Button>();
        card->Creative = tap;
        card->Done = std::move(done);
        card->Follow = std::move(follow);
        // Whole seconds to count: 5 for a rewarded card, 3 for an interstitial.
        card->left_ =
            static_cast<int>(kind == Kind::Rewarded ? kRewardedSeconds : kInterstitialSeconds);
        card->showCount();
        rt.markSurvive(root);
    });
    // Watched depends on the count at the moment of the press: closing a rewarded card with 2
    // seconds left reports false. An interstitial's button appears at zero, so there it reports
    // true.
    card->Close->addListener([card] { card->finish(card->left_ <= 0); });
    card->Creative->addListener([card] {
        if (card->kind != Kind::Interstitial || card->left_ > 0) return;
        // Taken out before finish destroys the card, so the link can still be followed afterwards,
        // once Done has been answered.
        auto follow = std::exchange(card->Follow, nullptr);
        card->finish(true);
        if (follow) follow();
    });
    // An interstitial is closable only when its count is over: its close button shows then.
    card->Close->gameObject()->setActive(kind == Kind::Rewarded);
    return card;
}

void HouseAdCard::start() {
    startRoutine(count());
}

void HouseAdCard::showCount() {
    if (Countdown) Countdown->setText(left_ > 0 ? std::to_string(left_) : "");
}

eng::Routine HouseAdCard::count() {
    while (left_ > 0) {
        // A rewarded card reads 5, 4, 3, 2, 1 and goes blank after five waits. Real seconds keep
        // the count independent of game time.
        co_await eng::RealSeconds(1);
        --left_;
        showCount();
    }
    if (kind == Kind::Rewarded) {
        finish(true);
    } else if (Close) {
        Close->gameObject()->setActive(true);
    }
}

void HouseAdCard::finish(bool watched) {
    // Done is emptied before the destroy, so onDestroy finds nothing left to answer; the local
    // copy makes the call after the card has been given up.
    auto done = std::exchange(Done, nullptr);
    gameObject()->destroy();
    if (done) done(watched);
}

void HouseAdCard::onDestroy() {
    // Taken away by other means (the game closing): the video was not watched.
    if (auto done = std::exchange(Done, nullptr)) done(false);
}

}  // namespace ludo::ads
