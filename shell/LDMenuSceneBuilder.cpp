#include "shell/LDMenuSceneBuilder.h"

#include <string>

#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDPopupChessboardManager.h"
#include "data/LDPopupHistoryManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Runtime.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "match/LDButtonChangeAvatarController.h"
#include "match/LDButtonChangeSkinController.h"
#include "match/LDButtonVibration.h"
#include "match/LDChangeAudioController.h"
#include "match/LDChangeMusicController.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "match/LDGameSceneBuilder.h"
#include "match/LDInfoUserController.h"
#include "match/LDPopupChangeNameManager.h"
#include "match/LDPopupExit.h"
#include "match/LDPopupGameController.h"
#include "match/LDPopupProfileManager.h"
#include "match/LDPopupSettingManager.h"
#include "shell/LDButtonChangeBetController.h"
#include "shell/LDButtonChangeChessCountController.h"
#include "shell/LDButtonChangeColorController.h"
#include "shell/LDButtonChangeTableController.h"
#include "shell/LDButtonChooseGameController.h"
#include "shell/LDButtonManager.h"
#include "shell/LDChangeChessCount.h"
#include "shell/LDChangeRule.h"
#include "shell/LDChoiceButtonList.h"
#include "shell/LDLinkOpener.h"
#include "shell/LDListButtonChooseGameController.h"
#include "shell/LDMenuPictures.h"
#include "shell/LDOnlinePlay.h"
#include "shell/LDPopupChooseGame.h"
#include "shell/LDPopupChooseRuleOnline.h"
#include "shell/LDPopupLoading.h"
#include "shell/LDPopupMenuController.h"
#include "shell/LDPopupMenuGame.h"
#include "shell/LDPopupPlayGameController.h"
#include "shell/LDPopupStatisticManager.h"
#include "shell/LDScenes.h"

namespace TARN::LUDO {

namespace {

constexpr const char* kAboutText =
    "Ludo, Aeroplane and Don't Get Angry for two to six players.\n"
    "Play against the computer or with friends online.";
constexpr const char* kHowToPlayText =
    "Throw a six to bring a token out of its house.\n"
    "Move your tokens around the board by the number thrown.\n"
    "Land on an opponent's token to send it home.\n"
    "Bring all your tokens home first to win the biggest prize.";

// Builds one screen's objects: every call places a rectangle in its parent's space.
class Layout {
public:
    explicit Layout(eng::Runtime& rt) : rt_(rt) {}

    eng::GameObject* box(const std::string& name, eng::GameObject* parent, float x, float y,
                         float w, float h) {
        eng::GameObject* object = rt_.createObject(name, parent);
        object->transform().setLocalPosition({x, y, 0});
        object->transform().setSize({w, h});
        return object;
    }

    eng::Image* picture(eng::GameObject* object, const std::string& name,
                        eng::Color color = eng::Color::white()) {
        auto* image = object->add<eng::Image>();
        image->setPicture(name);
        image->setColor(color);
        return image;
    }

    eng::Text* label(eng::GameObject* parent, const std::string& name, const std::string& text,
                     float x, float y, float w, float h, int size) {
        auto* label = box(name, parent, x, y, w, h)->add<eng::Text>();
        label->setText(text);
        label->setFontSize(size);
        return label;
    }

    // A button with a picture and, when given, a centred caption.
    eng::Button* button(const std::string& name, eng::GameObject* parent, float x, float y, float w,
                        float h, const std::string& pictureName, const std::string& caption,
                        eng::Button::Listener listener) {
        eng::GameObject* object = box(name, parent, x, y, w, h);
        picture(object, pictureName);
        if (!caption.empty()) label(object, "Text", caption, 0, 0, w, h, 30);
        auto* pressable = object->add<eng::Button>();
        if (listener) pressable->addListener(std::move(listener));
        return pressable;
    }

    // A popup: a full-screen shade with a centred panel, closed until asked.
    template <class T>
    T* popup(const std::string& name, eng::GameObject* parent, float w, float h,
             std::vector<eng::Animator*>& popups) {
        eng::GameObject* object = box(name, parent, 0, 0, 720, 1280);
        picture(object, "ui/shade", eng::Color{0, 0, 0, 0.6f});
        auto* anim = object->add<eng::Animator>();
        popups.push_back(anim);
        eng::GameObject* panel = box("Panel", object, 0, 0, w, h);
        picture(panel, "ui/panel");
        T* behaviour = object->add<T>();
        if constexpr (requires { behaviour->Anim = anim; }) behaviour->Anim = anim;
        return behaviour;
    }

    eng::GameObject* panelOf(eng::Behaviour* popup) {
        return popup->gameObject()->findChild("Panel");
    }

    eng::ScrollRect* scroll(eng::GameObject* parent, float x, float y, float w, float h,
                            float contentHeight) {
        eng::GameObject* view = box("Scroll", parent, x, y, w, h);
        auto* rect = view->add<eng::ScrollRect>();
        rect->setContent(box("Content", view, 0, 0, w, contentHeight));
        return rect;
    }

private:
    eng::Runtime& rt_;
};

struct Menu {
    eng::Runtime& rt;
    Layout ui;
    eng::GameObject* root = nullptr;
    LDButtonManager* buttons = nullptr;
    LDPopupMenuController* popups = nullptr;
    LDInfoUserController* header = nullptr;

    eng::Button* close(eng::Behaviour* popup, float x, float y, eng::Button::Listener listener) {
        return ui.button("BtnClose", ui.panelOf(popup), x, y, 70, 70, "ui/close", "",
                         std::move(listener));
    }

    LDButtonChooseGameController* setupButton(const std::string& name, eng::GameObject* parent,
                                              float x, float y, float w, float h) {
        eng::GameObject* object = ui.box(name, parent, x, y, w, h);
        auto* setup = object->add<LDButtonChooseGameController>();
        setup->ButtonImg = ui.picture(object, LDMenuPictures::SetupButton(1));
        setup->PlayerCountImg = ui.picture(ui.box("PlayerCount", object, -w / 2 + 60, 0, 90, 90),
                                           LDMenuPictures::SeatCount(LDRuleEnum::INDIA, 2));
        eng::GameObject* tokens = ui.box("Tokens", object, 20, 0, 200, 60);
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* token = ui.box("Chess" + std::to_string(i), tokens,
                                            -75 + 50.0f * static_cast<float>(i), 0, 44, 44);
            ui.picture(token, LDMenuPictures::Token(LDRuleEnum::INDIA, LDColorTableEnum::RED));
            setup->ListChessCount.push_back(token);
        }
        setup->BtnPlay = object->add<eng::Button>();
        return setup;
    }

    void header_() {
        eng::GameObject* bar = ui.box("Header", root, 0, 575, 720, 130);
        ui.picture(bar, "ui/header");
        header = bar->add<LDInfoUserController>();
        eng::Button* avatar = ui.button("BtnAvatar", bar, -290, 0, 100, 100, "avatar/0", "",
                                        [b = buttons] { b->ShowPopupProfile(); });
        header->AvatarMenu = avatar->gameObject()->get<eng::Image>();
        header->NameMenu = ui.label(bar, "TxtName", "", -100, 25, 260, 44, 28);
        header->NameMenu->setAlign(eng::Text::Align::Left);
        ui.picture(ui.box("IconChip", bar, -215, -28, 36, 36), "ui/chip");
        header->ChipMenu = ui.label(bar, "TxtChip", "", -110, -28, 170, 40, 26);
        ui.picture(ui.box("IconGem", bar, -5, -28, 36, 36), "ui/gem");
        header->GemMenu = ui.label(bar, "TxtGem", "", 80, -28, 130, 40, 26);
        ui.button("BtnSetting", bar, 290, 0, 90, 90, "ui/settings", "",
                  [b = buttons] { b->ShowPopupSetting(); });
        buttons->InfoUserController = header;
    }

    void mainButtons() {
        ui.picture(ui.box("Logo", root, 0, 360, 520, 260), "ui/logo");
        ui.button("BtnPlay", root, 0, 130, 480, 120, "ui/button_green", "Play",
                  [b = buttons] { b->ShowPopupRuleOffline(); });
        ui.button("BtnQuickPlay", root, 0, -10, 480, 110, "ui/button_blue", "Quick play",
                  [b = buttons] { b->QuickPlayClick(); });
        const bool online = LDOnlinePlay::Get().IsAvailable();
        ui.button("BtnPlayOnline", root, -125, -140, 230, 100, "ui/button_orange", "Online",
                  [b = buttons] { b->ShowPopupRuleOnline(); })
            ->gameObject()
            ->setActive(online);
        ui.button("BtnPlayWithFriend", root, 125, -140, 230, 100, "ui/button_orange", "Friends",
                  [b = buttons] { b->ShowPopupOnlineFriend(); })
            ->gameObject()
            ->setActive(online);
        eng::GameObject* recent = ui.box("Recent", root, 0, -330, 680, 200);
        ui.label(recent, "TxtRecent", "Play again", 0, 80, 600, 40, 26);
        for (int i = 0; i < 3; ++i) {
            LDButtonChooseGameController* setup =
                setupButton("Recent" + std::to_string(i), recent,
                            -225 + 225.0f * static_cast<float>(i), -20, 210, 140);
            setup->BtnPlay->addListener([b = buttons, setup] {
                setup->ClickChooseGame();
                b->DelayPlayRecentlyClick();
            });
            popups->RecentButtons.push_back(setup);
        }
        eng::GameObject* bottom = ui.box("Bottom", root, 0, -560, 720, 120);
        struct Item {
            const char* name;
            const char* picture;
            void (LDButtonManager::*action)();
        };
        const Item items[] = {
            {"BtnHistory", "ui/history", &LDButtonManager::ShowPopupHistory},
            {"BtnProfile", "ui/profile", &LDButtonManager::ShowPopupProfile},
            {"BtnHowToPlay", "ui/help", &LDButtonManager::ShowPopupHowToPlayMenu},
            {"BtnAbout", "ui/about", &LDButtonManager::ShowPopupAboutUs},
            {"BtnRate", "ui/star", &LDButtonManager::ShowPopupRankingMenu},
        };
        float x = -260;
        for (const Item& item : items) {
            ui.button(item.name, bottom, x, 0, 100, 100, item.picture, "",
                      [b = buttons, action = item.action] { (b->*action)(); });
            x += 130;
        }
        if (!LDLinkOpener::SocialPage().empty())
            ui.button("BtnFacebook", root, 300, -450, 80, 80, "ui/social", "",
                      [b = buttons] { b->ShowFacebook(); });
    }

    void rulePopup() {
        auto* popup =
            ui.popup<LDPopupChooseRuleOnline>("PopupChooseRule", root, 620, 760, popups->Popups);
        eng::GameObject* panel = ui.panelOf(popup);
        ui.label(panel, "TxtTitle", "Choose a game", 0, 320, 560, 60, 36);
        const char* names[] = {"Ludo", "Aeroplane", "Don't Get Angry"};
        for (int rule = 0; rule < 3; ++rule) {
            eng::Button* choice = ui.button(std::string("BtnRule") + std::to_string(rule), panel, 0,
                                            180 - 150.0f * static_cast<float>(rule), 500, 120,
                                            "ui/button_blue", names[rule], {});
            auto* change = choice->gameObject()->add<LDChangeRule>();
            change->IndexSkin = rule;
            choice->addListener([change, popup] {
                change->isOnline = LDBetteryManager::getModeOnline();
                change->OnClick();
                popup->BtnNext->click();
            });
        }
        popup->BtnNext = ui.panelOf(popup)->add<eng::Button>();
        close(popup, 270, 340, [b = buttons] { b->ClosePopupRuleOnline(); });
        popups->PopupChooseRuleOnline = popup;
    }

    LDPopupStatisticManager* setupList(const std::string& name, bool lastSetupButton) {
        auto* popup = ui.popup<LDPopupStatisticManager>(name, root, 660, 1100, popups->Popups);
        eng::GameObject* panel = ui.panelOf(popup);
        auto* list = panel->add<LDListButtonChooseGameController>();
        list->TxtDes = ui.label(panel, "TxtTitle", "LUDO", 0, 500, 560, 70, 44);
        list->Scroll = ui.scroll(panel, 0, -40, 620, 960,
                                 LDListButtonChooseGameController::kHeightLudoOffline);
        eng::GameObject* content = list->Scroll->content();
        const std::size_t count =
            LDListButtonChooseGameController::kSetups + (lastSetupButton ? 1 : 0);
        for (std::size_t i = 0; i < count; ++i) {
            const bool last = i == LDListButtonChooseGameController::kSetups;
            LDButtonChooseGameController* setup = setupButton(
                last ? "BtnLastGame" : "Setup" + std::to_string(i), content, 0, 0, 600, 165);
            if (last) {
                setup->isNeedLoadPlayMode = true;
                setup->PlayMode =
                    ui.picture(ui.box("PlayMode", setup->gameObject(), 220, 0, 130, 60),
                               LDMenuPictures::PlayModeBackdrop(0));
                setup->TxtPlayMode = ui.label(setup->PlayMode->gameObject(), "TxtPlayMode", "Play",
                                              0, 0, 130, 60, 26);
            }
            setup->BtnPlay->addListener([b = buttons, setup, last] {
                setup->ClickChooseGame();
                if (last)
                    b->PlayRecentlyClick();
                else
                    b->PlayClick();
            });
            list->ButtonChooseGameControllers.push_back(setup);
        }
        // The last-setup button leads the list; the rest follow in their order.
        float y = -90;
        if (lastSetupButton) {
            list->ButtonChooseGameControllers.back()->transform().setLocalPosition({0, y, 0});
            y -= 175;
        }
        for (std::size_t i = 0; i < LDListButtonChooseGameController::kSetups; ++i, y -= 175)
            list->ButtonChooseGameControllers[i]->transform().setLocalPosition({0, y, 0});
        close(popup, 290, 520, [b = buttons, popup] {
            b->ClosePopupStatistic();
            popup->Close();
        });
        popup->ListButton = list;
        return popup;
    }

    template <class Button>
    LDChoiceButtonList* choiceRow(const std::string& name, eng::GameObject* parent, float y,
                                  int count, float width,
                                  const std::function<void(Button*, int)>& setUp) {
        eng::GameObject* row = ui.box(name, parent, 0, y, 600, width);
        auto* list = row->add<LDChoiceButtonList>();
        const float step = 600.0f / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const float x = -300 + step * (static_cast<float>(i) + 0.5f);
            eng::GameObject* object = ui.box(name + std::to_string(i), row, x, 0, step - 10, width);
            auto* choice = object->add<Button>();
            choice->ButtonImg = ui.picture(object, "ui/choice");
            choice->Mark = ui.box("Mark", object, step / 2 - 20, width / 2 - 15, 30, 30);
            ui.picture(choice->Mark, "ui/check");
            choice->Dad = list;
            setUp(choice, i);
            object->add<eng::Button>()->addListener([choice] { choice->OnClick(); });
            choice->Button = object->get<eng::Button>();
            list->Buttons.push_back(choice);
        }
        return list;
    }

    void chooseGamePopup() {
        auto* popup =
            ui.popup<LDPopupChooseGame>("PopupChooseGame", root, 660, 820, popups->Popups);
        eng::GameObject* panel = ui.panelOf(popup);
        ui.label(panel, "TxtPlayers", "Players", 0, 320, 560, 50, 30);
        LDChoiceButtonList* tables = choiceRow<LDButtonChangeTableController>(
            "Table", panel, 240, 5, 90, [&](LDButtonChangeTableController* b, int i) {
                b->TableIndex = i;
                b->Label = ui.label(b->gameObject(), "Text", "", 0, 0, 100, 80, 34);
                popup->TableButtons.push_back(b->gameObject());
            });
        ui.label(panel, "TxtTokens", "Tokens", 0, 140, 560, 50, 30);
        eng::GameObject* tokens = ui.box("Tokens", panel, 0, 60, 600, 90);
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* object = ui.box("Chess" + std::to_string(i), tokens,
                                             -200 + 200.0f * static_cast<float>(i), 0, 180, 90);
            auto* toggle = object->add<LDChangeChessCount>();
            toggle->Count = i;
            toggle->ButtonImg = ui.picture(object, "ui/toggle_off");
            toggle->Sprites = {"ui/toggle_on", "ui/toggle_off"};
            ui.label(object, "Text", std::to_string(LDConfig::GAMEPLAY::KEY_COUNT_CHESS[i]), 0, 0,
                     180, 90, 34);
            object->add<eng::Button>()->addListener([toggle] { toggle->OnClick(); });
        }
        ui.label(panel, "TxtColor", "Colour", 0, -40, 560, 50, 30);
        LDChoiceButtonList* colors = colorRow(panel, -120);
        popup->Lists = {tables, colors};
        popup->BtnPlay = ui.button("BtnPlay", panel, 0, -300, 400, 110, "ui/button_green", "Play",
                                   [b = buttons] { b->QuickPlayClickMP(); })
                             ->gameObject();
        popup->BtnPlayWithFriend =
            ui.button("BtnPlayWithFriend", panel, 0, -300, 400, 110, "ui/button_orange",
                      "Play with friends", [b = buttons] { b->QuickPlayClickMP(); })
                ->gameObject();
        close(popup, 290, 370, [b = buttons] { b->ClosePopupChooseGame(); });
        popups->PopupChooseGame = popup;
    }

    LDChoiceButtonList* colorRow(eng::GameObject* parent, float y) {
        static constexpr LDColorTableEnum kColors[] = {
            LDColorTableEnum::RED,  LDColorTableEnum::GREEN,  LDColorTableEnum::YELLOW,
            LDColorTableEnum::BLUE, LDColorTableEnum::ORANGE, LDColorTableEnum::PURPLE};
        return choiceRow<LDButtonChangeColorController>(
            "Color", parent, y, 6, 90, [&](LDButtonChangeColorController* b, int i) {
                b->ColorTableEnum = kColors[i];
                b->ButtonImg->setPicture("ui/color_" + std::string(EnumName(kColors[i])));
            });
    }

    void betPopup() {
        auto* popup =
            ui.popup<LDPopupPlayGameController>("PopupPlayGame", root, 660, 760, popups->Popups);
        eng::GameObject* panel = ui.panelOf(popup);
        ui.label(panel, "TxtTitle", "Choose your bet", 0, 310, 560, 60, 36);
        const int bets = static_cast<int>(LDConfig::GAMEPLAY::KEY_LIST_BET.size());
        eng::GameObject* grid = ui.box("Bets", panel, 0, 20, 600, 480);
        auto* list = grid->add<LDChoiceButtonList>();
        for (int i = 0; i < bets; ++i) {
            const float x = -200 + 200.0f * static_cast<float>(i % 3);
            const float y = 180 - 120.0f * static_cast<float>(i / 3);
            eng::GameObject* object = ui.box("Bet" + std::to_string(i), grid, x, y, 180, 100);
            auto* bet = object->add<LDButtonChangeBetController>();
            bet->BetIndex = i;
            bet->ButtonImg = ui.picture(object, "ui/choice");
            bet->Label = ui.label(object, "Text", "", 0, 0, 180, 100, 30);
            bet->Mark = ui.box("Mark", object, 70, 30, 30, 30);
            ui.picture(bet->Mark, "ui/check");
            bet->Gray = ui.box("Gray", object, 0, 0, 180, 100);
            ui.picture(bet->Gray, "ui/cover", eng::Color{0.2f, 0.2f, 0.2f, 0.6f});
            bet->Dad = list;
            bet->Button = object->add<eng::Button>();
            bet->Button->addListener([bet] { bet->OnClick(); });
            list->Buttons.push_back(bet);
        }
        popup->BetList = list;
        ui.button("BtnPlay", panel, 0, -300, 400, 110, "ui/button_green", "Play",
                  [b = buttons] { b->NewGame(); });
        close(popup, 290, 340, [b = buttons] { b->ClosePopupPlayGame(); });
        popups->PopupPlayGameController = popup;
    }

    LDPopupExit* confirmation(const std::string& name, eng::Button::Listener yes,
                              eng::Button::Listener no) {
        auto* popup = ui.popup<LDPopupExit>(name, root, 600, 420, popups->Popups);
        eng::GameObject* panel = ui.panelOf(popup);
        popup->TxtDes = ui.label(panel, "TxtDes", "", 0, 70, 540, 160, 32);
        ui.button("BtnYes", panel, -130, -120, 220, 100, "ui/button_green", "Yes", std::move(yes));
        ui.button("BtnNo", panel, 130, -120, 220, 100, "ui/button_red", "No", std::move(no));
        return popup;
    }

    void historyPopups() {
        auto* history =
            ui.popup<LDPopupHistoryManager>("PopupHistory", root, 680, 1100, popups->Popups);
        eng::GameObject* panel = ui.panelOf(history);
        ui.label(panel, "TxtTitle", "History", 0, 500, 560, 70, 44);
        eng::ScrollRect* scroll =
            ui.scroll(panel, 0, -40, 640, 960, LDPopupHistoryManager::kBaseHeight);
        history->Scroll = scroll;
        history->Content = scroll->content();
        close(history, 300, 510, [b = buttons] { b->ClosePopupHistory(); });
        auto* board =
            ui.popup<LDPopupChessboardManager>("PopupChessboard", root, 680, 760, popups->Popups);
        close(board, 300, 340, [b = buttons] { b->ClosePopupChessboard(); });
        history->PopupChessboard = board;
        popups->PopupHistoryManager = history;
        popups->PopupChessboardManager = board;
    }

    void profilePopups() {
        auto* profile =
            ui.popup<LDPopupProfileManager>("PopupProfile", root, 660, 960, popups->Popups);
        eng::GameObject* panel = ui.panelOf(profile);
        profile->lsButtonProfile[0] =
            ui.button("TabProfile", panel, -150, 420, 280, 80, "ui/tab", "Profile",
                      [profile] { profile->OnClickNextPage(0); });
        profile->lsButtonProfile[1] =
            ui.button("TabSkin", panel, 150, 420, 280, 80, "ui/tab", "Skins",
                      [profile] { profile->OnClickNextPage(1); });
        profile->Page1 = ui.box("Page1", panel, 0, -40, 620, 820);
        eng::GameObject* page = ui.box("PageProfile", profile->Page1, 0, 0, 620, 820);
        profile->NameImg = ui.label(page, "TxtName", "", -40, 330, 440, 60, 34);
        ui.button("BtnChangeName", page, 240, 330, 80, 80, "ui/edit", "",
                  [b = buttons] { b->ShowPopupChangeName(); });
        ui.label(page, "TxtAvatar", "Choose your avatar", 0, 230, 560, 50, 28);
        for (int i = 0; i < 6; ++i) {
            const float x = -200 + 200.0f * static_cast<float>(i % 3);
            const float y = 90 - 180.0f * static_cast<float>(i / 3);
            const std::string picture = "avatar/" + std::to_string(i);
            eng::Button* pick =
                ui.button("Avatar" + std::to_string(i), page, x, y, 150, 150, picture, "", {});
            auto* avatar = pick->gameObject()->add<LDButtonChangeAvatarController>();
            avatar->AvatarIndex = i;
            avatar->InfoUserController = header;
            pick->addListener([avatar] { avatar->OnClick(); });
        }
        eng::GameObject* skins = ui.box("PageSkin", profile->Page1, 0, 0, 620, 820);
        const char* skinNames[] = {"Classic", "Wood", "Candy"};
        for (int i = 0; i < 3; ++i) {
            eng::Button* skin = ui.button(
                std::string("Skin") + skinNames[i], skins, 0, 250 - 250.0f * static_cast<float>(i),
                520, 220, std::string("skin/preview_") + std::to_string(i), skinNames[i],
                [profile, i] { profile->OnClickSelectSkin(i); });
            profile->lsButtons.push_back(skin->gameObject()->get<eng::Image>());
        }
        profile->WoodLock = ui.box("Lock", profile->lsButtons[1]->gameObject(), 200, 60, 70, 70);
        ui.picture(profile->WoodLock, "ui/lock");
        skins->setActive(false);
        close(profile, 290, 440, [b = buttons] { b->ClosePopupProfile(); });

        auto* result = ui.popup<LDAnimatedPopup>("PopupResult", profile->gameObject(), 560, 380,
                                                 popups->Popups);
        eng::GameObject* resultPanel = ui.panelOf(result);
        profile->objectResult = result;
        profile->textDes = ui.label(resultPanel, "TxtDes", "", 0, 60, 500, 150, 30);
        profile->ResultButtons[LDPopupProfileManager::CLOSE] =
            ui.button("BtnOk", resultPanel, 0, -110, 220, 90, "ui/button_green", "OK", [profile] {
                  profile->CloseResult();
              })->gameObject();
        profile->ResultButtons[LDPopupProfileManager::CONFIRM] =
            ui.button("BtnBuy", resultPanel, -125, -110, 220, 90, "ui/button_green", "Buy",
                      [profile] { profile->BuySkinGameWood(); })
                ->gameObject();
        profile->ResultButtons[LDPopupProfileManager::CANCEL] =
            ui.button("BtnCancel", resultPanel, 125, -110, 220, 90, "ui/button_red", "Cancel",
                      [profile] { profile->CloseResult(); })
                ->gameObject();
        popups->PopupProfile = profile;

        auto* name =
            ui.popup<LDPopupChangeNameManager>("PopupChangeName", root, 600, 420, popups->Popups);
        eng::GameObject* namePanel = ui.panelOf(name);
        ui.label(namePanel, "TxtTitle", "Your name", 0, 140, 540, 60, 34);
        eng::GameObject* field = ui.box("Input", namePanel, 0, 30, 500, 80);
        ui.picture(field, "ui/field");
        name->Input = field->add<eng::InputField>();
        ui.label(field, "Text", "", 0, 0, 480, 70, 32);
        name->BtnConfirm = ui.button("BtnConfirm", namePanel, 0, -120, 260, 100, "ui/button_green",
                                     "OK", [b = buttons] { b->ConfirmPopupChangeName(); });
        name->NameImg = profile->NameImg;
        name->InfoUserController = header;
        close(name, 260, 170, [b = buttons] { b->ClosePopupChangeName(); });
        popups->PopupChangeNameManager = name;
    }

    template <class Switch>
    void switchRow(eng::GameObject* parent, const std::string& name, const std::string& caption,
                   float y) {
        ui.label(parent, "Txt" + name, caption, -120, y, 320, 60, 30)
            ->setAlign(eng::Text::Align::Left);
        eng::GameObject* object = ui.box("Btn" + name, parent, 200, y, 140, 70);
        auto* toggle = object->add<Switch>();
        toggle->ButtonImg = ui.picture(object, "ui/switch_on");
        toggle->Sprites = {"ui/switch_on", "ui/switch_off"};
        object->add<eng::Button>()->addListener([toggle] { toggle->OnClick(); });
    }

    void settingPopup() {
        auto* setting =
            ui.popup<LDPopupSettingManager>("PopupSetting", root, 660, 960, popups->Popups);
        eng::GameObject* panel = ui.panelOf(setting);
        setting->Page1 = ui.box("Page1", panel, 0, 0, 620, 900);
        ui.label(setting->Page1, "TxtTitle", "Settings", 0, 400, 560, 70, 44);
        ui.label(setting->Page1, "TxtColor", "Colour", 0, 300, 560, 50, 30);
        colorRow(setting->Page1, 220);
        ui.label(setting->Page1, "TxtBackground", "Background", 0, 110, 560, 50, 30);
        const char* backgrounds[] = {"Day", "Night"};
        for (int i = 0; i < 2; ++i) {
            eng::Button* choice =
                ui.button(std::string("Bg") + backgrounds[i], setting->Page1,
                          -140 + 280.0f * static_cast<float>(i), 20, 240, 110,
                          std::string("ui/bg_") + std::to_string(i), backgrounds[i], {});
            auto* skin = choice->gameObject()->add<LDButtonChangeSkinController>();
            skin->IndexSkin = i;
            skin->Button = choice;
            choice->addListener([skin] { skin->OnClick(); });
        }
        switchRow<LDButtonVibration>(setting->Page1, "Vibration", "Vibration", -120);
        switchRow<LDChangeAudioController>(setting->Page1, "Sound", "Sound", -220);
        switchRow<LDChangeMusicController>(setting->Page1, "Music", "Music", -320);
        close(setting, 290, 440, [b = buttons] { b->ClosePopupSetting(); });
        popups->PopupSettingManager = setting;
    }

    LDScrollingSheet* sheet(const std::string& name, const std::string& title,
                            const std::string& body, eng::Button::Listener onClose) {
        auto* popup = ui.popup<LDScrollingSheet>(name, root, 660, 960, popups->Popups);
        eng::GameObject* panel = ui.panelOf(popup);
        ui.label(panel, "TxtTitle", title, 0, 420, 560, 70, 40);
        popup->Content = ui.scroll(panel, 0, -40, 600, 820, 820);
        ui.label(popup->Content->content(), "TxtContent", body, 0, 0, 580, 800, 28)
            ->setAlign(eng::Text::Align::Left);
        close(popup, 290, 440, std::move(onClose));
        return popup;
    }

    void rankingPopup() {
        auto* popup = ui.popup<LDAnimatedPopup>("PopupRanking", root, 600, 620, popups->Popups);
        eng::GameObject* panel = ui.panelOf(popup);
        ui.label(panel, "TxtDes", "Enjoying the game?\nPlease rate it!", 0, 170, 540, 140, 34);
        ui.button("BtnRateNow", panel, 0, 10, 400, 100, "ui/button_green", "Rate now",
                  [b = buttons] { b->SetRankingDone(); });
        ui.button("BtnLater", panel, 0, -110, 400, 100, "ui/button_blue", "Later",
                  [b = buttons] { b->SetRankingLate(); });
        ui.button("BtnNoThanks", panel, 0, -230, 400, 100, "ui/button_red", "No thanks",
                  [b = buttons] { b->SetRankingNoThanks(); });
        popups->PopupRankingManager = popup;
    }

    void loadingPopup() {
        auto* loading = ui.popup<LDPopupLoading>("PopupLoading", root, 560, 300, popups->Popups);
        eng::GameObject* panel = ui.panelOf(loading);
        ui.label(panel, "TxtLoading", "Loading...", 0, 40, 500, 80, 36);
        loading->Offline = ui.box("Offline", panel, 0, -70, 500, 80);
        loading->Offline->add<eng::Text>()->setText("No connection: playing offline");
        loading->IsCheckConnect = true;
        popups->PopupLoading = loading;
    }
};

// The board's leave button and the answers of its exit popup go through the button
// manager, as in the menu.
void buildBoardButtons(eng::Runtime& rt, LDGameController* screen) {
    auto* buttons = screen->gameObject()->add<LDButtonManager>();
    for (eng::GameObject* board : screen->Boards)
        buttons->gameLogicControllers.push_back(
            board != nullptr ? board->get<LDGameLogicController>() : nullptr);
    LDGameLogicController* game = screen->GetGameLogicController();
    if (game == nullptr || game->PopupGameController == nullptr) return;
    buttons->PopupGameController = game->PopupGameController;
    // The popups object makes its own exit popup at awake, after this build; made here,
    // its answers can be wired now.
    LDPopupGameController* popups = game->PopupGameController;
    if (popups->PopupExit == nullptr)
        popups->PopupExit = rt.createObject("PopupExit", popups->gameObject())->add<LDPopupExit>();
    LDPopupExit* exit = popups->PopupExit;
    buttons->PopupExit = exit;
    rt.createObject("BtnYes", exit->gameObject())->add<eng::Button>()->addListener([buttons] {
        buttons->YesClick();
    });
    rt.createObject("BtnNo", exit->gameObject())->add<eng::Button>()->addListener([buttons] {
        buttons->NoClick();
    });
    rt.createObject("BtnExit", screen->gameObject())->add<eng::Button>()->addListener([buttons] {
        buttons->ExitGameClick();
    });
    eng::GameObject* menuObject = rt.createObject("PopupMenuGame", screen->gameObject());
    menuObject->add<eng::Animator>();
    auto* menuGame = menuObject->add<LDPopupMenuGame>();
    menuGame->PopupGameController = popups;
    rt.createObject("BtnMenuGame", screen->gameObject())
        ->add<eng::Button>()
        ->addListener([menuGame] { menuGame->Show(); });
    rt.createObject("BtnResult", menuObject)->add<eng::Button>()->addListener([menuGame] {
        menuGame->ShowPopupResult();
    });
}

}  // namespace

LDPopupMenuController* LDMenuSceneBuilder::Build(eng::Runtime& runtime) {
    Menu menu{runtime, Layout(runtime)};
    menu.root = runtime.createObject("Menu");
    menu.root->transform().setSize({720, 1280});
    menu.ui.picture(menu.root, "ui/background_menu");
    menu.buttons = menu.root->add<LDButtonManager>();
    menu.popups = menu.root->add<LDPopupMenuController>();
    menu.popups->ButtonManager = menu.buttons;
    menu.buttons->PopupMenuController = menu.popups;
    menu.header_();
    menu.mainButtons();
    menu.rulePopup();
    menu.popups->PopupStatisticManager = menu.setupList("PopupStatistic", true);
    menu.popups->PopupOnline = menu.setupList("PopupOnline", false);
    menu.chooseGamePopup();
    menu.betPopup();
    LDButtonManager* buttons = menu.buttons;
    buttons->PopupExit = menu.confirmation(
        "PopupExitGame", [buttons] { buttons->YesClick(); }, [buttons] { buttons->NoClick(); });
    buttons->PopupExitQuickPlay = menu.confirmation(
        "PopupExitQuickPlay", [buttons] { buttons->YesQuickPlayClick(); },
        [buttons] { buttons->ClosePopupExitQuickPlay(); });
    menu.historyPopups();
    menu.profilePopups();
    menu.settingPopup();
    menu.popups->PopupAboutUsManager = menu.sheet("PopupAboutUs", "About", kAboutText,
                                                  [buttons] { buttons->ClosePopupAboutUs(); });
    menu.popups->PopupHowToPlayController =
        menu.sheet("PopupHowToPlay", "How to play", kHowToPlayText,
                   [buttons] { buttons->ClosePopupHowToPlayMenu(); });
    menu.rankingPopup();
    menu.loadingPopup();
    LDPopupExit* quit =
        menu.confirmation("PopupExit", [buttons] { buttons->ExitApplication(); }, {});
    menu.root->findChild("PopupExit/Panel/BtnNo")->get<eng::Button>()->addListener([quit] {
        quit->Close();
    });
    menu.popups->PopupExit = quit;
    return menu.popups;
}

void LDMenuSceneBuilder::RegisterScenes(eng::Runtime& runtime) {
    runtime.registerScene(LDScenes::SceneMenu, [](eng::Runtime& rt) { Build(rt); });
    for (const char* scene :
         {LDScenes::ScenePlayIndia, LDScenes::ScenePlayChina, LDScenes::ScenePlayGermany})
        runtime.registerScene(
            scene, [](eng::Runtime& rt) { buildBoardButtons(rt, LDGameSceneBuilder::Build(rt)); });
}

}  // namespace TARN::LUDO
