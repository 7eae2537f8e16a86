/*
 * Builds the menu screen and connects it: buttons to the button manager, popups to the popup
 * controller, and controller fields to the objects they drive. The helpers at the top look objects
 * up by path and create what a loaded screen lacks, so one set of steps serves a full screen and a
 * bare one. Build makes the two managers first, because the later steps capture them, then runs
 * the steps of Menu in drawing order and collects the labels last. Board screens get their own,
 * smaller wiring from buildBoardButtons, and RegisterScenes ties both kinds to scene names.
 */
#include "shell/LDMenuSceneBuilder.h"

#include <functional>

#include <string>

#include "board/LDDecorations.h"
#include "board/LDPopupBackGroundManager.h"
#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDKeyValueJson.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Runtime.h"
#include "engine/ScreenLoader.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "match/LDButtonChangeAvatarController.h"
#include "match/LDButtonChangeSkinController.h"
#include "match/LDButtonColorSymbols.h"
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
#include "match/LDPopupResultManager.h"
#include "online/LDPopupPlayWithFriend.h"
#include "online/LDPopupWaittingManager.h"
#include "rewards/LDPopupDailyRewardManager.h"
#include "rewards/LDPopupFreeChipManager.h"
#include "rewards/LDPopupWeeklyBonus.h"
#include "rewards/LDRewardPopupsBuilder.h"
#include "rewards/LDSpin.h"
#include "rewards/LDSpinDice.h"
#include "services/LDBuyButton.h"
#include "services/LDIAPManager.h"
#include "services/LDPopupNoVideoManager.h"
#include "services/LDPopupNotifyRemoveAds.h"
#include "services/LDPopupShopManager.h"
#include "services/LDRestoreAds.h"
#include "services/LDServiceHooks.h"
#include "services/LDStorePaymentPopup.h"
#include "shell/LDAboveBanner.h"
#include "shell/LDButtonChangeBetController.h"
#include "shell/LDButtonChangeChessCountController.h"
#include "shell/LDButtonChangeColorController.h"
#include "shell/LDButtonChangeLanguageController.h"
#include "shell/LDButtonChangeTableController.h"
#include "shell/LDButtonChooseGameController.h"
#include "shell/LDButtonManager.h"
#include "shell/LDChangeChessCount.h"
#include "shell/LDChangeRule.h"
#include "shell/LDChoiceButtonList.h"
#include "shell/LDHistoryController.h"
#include "shell/LDInitTextMainMenu.h"
#include "shell/LDLinkOpener.h"
#include "shell/LDListButtonChooseGameController.h"
#include "shell/LDMenuPictures.h"
#include "shell/LDMoreGame.h"
#include "shell/LDOnlinePlay.h"
#include "shell/LDPopupChessboardManager.h"
#include "shell/LDPopupChooseGame.h"
#include "shell/LDPopupChooseRuleOnline.h"
#include "shell/LDPopupHistoryManager.h"
#include "shell/LDPopupLeaderboard.h"
#include "shell/LDPopupLoading.h"
#include "shell/LDPopupMenuController.h"
#include "shell/LDPopupMenuGame.h"
#include "shell/LDPopupPlayGameController.h"
#include "shell/LDPopupStatisticManager.h"
#include "shell/LDPromotion.h"
#include "shell/LDRoomsOnlinePlay.h"
#include "shell/LDScenes.h"
#include "shell/LDShowGameOther.h"

namespace TARN::LUDO {

namespace {

// The avatars a person picks from: every built-in one.
constexpr int kAvatars = 12;

// Takes each object and component from the screen when it holds them and makes bare ones
// otherwise, which is all a headless menu needs.
eng::GameObject* node(eng::GameObject* parent, const std::string& path) {
    // Goes down one path segment at a time, creating what is missing on the way. "Tokens/Chess0"
    // first takes or makes Tokens, then Chess0 inside it.
    eng::GameObject* at = parent;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        // When no slash is left, find returns npos and the minimum cuts it to the path's length.
        // The next begin is then one past the length, which ends the loop. An empty path or a
        // trailing slash would ask for a child with an empty name, so paths must have neither.
        const std::size_t slash = std::min(path.find('/', begin), path.size());
        at = at->childOrNew(std::string_view(path).substr(begin, slash - begin));
        begin = slash + 1;
    }
    return at;
}

template <class T>
T* need(eng::GameObject* object) {
    // Asking twice for the same object gives the same component, so separate steps can refer to
    // one button by its path. The controllers are mostly attached with add instead, and those
    // steps must run once per object.
    T* found = object->get<T>();
    return found != nullptr ? found : object->add<T>();
}

eng::Button* button(eng::GameObject* parent, const std::string& path,
                    eng::Button::Listener listener = {}) {
    auto* pressable = need<eng::Button>(node(parent, path));
    // Without a listener the button is just fetched or made, for callers that wire it later or
    // hand it to another component.
    if (listener) pressable->addListener(std::move(listener));
    return pressable;
}

eng::Text* text(eng::GameObject* parent, const std::string& path) {
    return need<eng::Text>(node(parent, path));
}

eng::Image* image(eng::GameObject* parent, const std::string& path) {
    return need<eng::Image>(node(parent, path));
}

eng::ScrollRect* scroll(eng::GameObject* parent, const std::string& path) {
    auto* rect = need<eng::ScrollRect>(node(parent, path));
    // A content object the screen has set is kept. Otherwise a child is made, so the popups can
    // use content() without a null test.
    if (rect->content() == nullptr) rect->setContent(rect->gameObject()->childOrNew("Content"));
    return rect;
}

// Holds what the building steps share. It is a local of Build and is gone by the time a button is
// pressed, so the listeners capture the managers or popups by value and must not capture this. The
// header is null until headerBar has run, and profilePopups passes it on, so that order matters.
struct Menu {
    eng::GameObject* root = nullptr;
    LDButtonManager* buttons = nullptr;
    LDPopupMenuController* popups = nullptr;
    LDInfoUserController* header = nullptr;

    // A popup of the screen: its animator goes to the back key's list in drawing order.
    template <class T>
    T* popup(const std::string& name, eng::GameObject* parent = nullptr) {
        // The name is looked up under the menu root unless a parent is given, as for the result
        // message inside the profile popup.
        eng::GameObject* object = node(parent != nullptr ? parent : root, name);
        auto* anim = need<eng::Animator>(object);
        // The list grows in the order of the calls, so moving a step in Build also moves its
        // popups in the list.
        popups->Popups.push_back(anim);
        T* behaviour = object->add<T>();
        // A type without a fitting Anim member still compiles and is simply skipped here. The
        // promotion and more-games popups keep their animator under another name and are given it
        // in promotion().
        if constexpr (requires { behaviour->Anim = anim; }) behaviour->Anim = anim;
        return behaviour;
    }

    static eng::GameObject* panel(eng::Behaviour* popup) {
        // The popup's controls sit under this child rather than on the popup object itself, so
        // paths passed to the helpers start from here.
        return popup->gameObject()->childOrNew("Panel");
    }

    void close(eng::Behaviour* popup, eng::Button::Listener listener) {
        button(panel(popup), "BtnClose", std::move(listener));
    }

    // Serves the recent row, both setup lists and the waiting screen's switch button. It attaches
    // no listener, because what follows a press differs between them; the caller adds that through
    // BtnPlay where needed.
    static LDButtonChooseGameController* setupButton(eng::GameObject* object) {
        auto* setup = object->add<LDButtonChooseGameController>();
        setup->ButtonImg = need<eng::Image>(object);
        setup->PlayerCountImg = image(object, "PlayerCount");
        // The tokens are appended in order, so entry i of the list is the object named Chess
        // followed by i.
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* token = node(object, "Tokens/Chess" + std::to_string(i));
            need<eng::Image>(token);
            setup->ListChessCount.push_back(token);
        }
        setup->BtnPlay = need<eng::Button>(object);
        return setup;
    }

    void headerBar() {
        eng::GameObject* bar = node(root, "Header");
        // Kept in the menu as well as in the button manager, because the avatar buttons and the
        // rename popup need the same header later.
        header = bar->add<LDInfoUserController>();
        // The avatar picture and the button that opens the profile are two components on one
        // object; the next line finds that object again by its name.
        header->AvatarMenu = image(bar, "BtnAvatar");
        button(bar, "BtnAvatar", [b = buttons] { b->ShowPopupProfile(); });
        header->NameMenu = text(bar, "TxtName");
        header->ChipMenu = text(bar, "TxtChip");
        header->GemMenu = text(bar, "TxtGem");
        button(bar, "BtnSetting", [b = buttons] { b->ShowPopupSetting(); });
        buttons->InfoUserController = header;
    }

    // Each tap on the logo pops an emoji out of its corner.
    void logo() {
        eng::GameObject* object = node(root, "Logo");
        auto* logo = object->add<LDLogoController>();
        logo->ParentPos = node(object, "ParentPos");
        logo->PosEmoji = node(object, "PosEmoji");
        logo->EmojiTemplate = node(object, "Emoji");
        need<eng::Image>(logo->EmojiTemplate);
        // The template itself stays hidden; it is there for the logo controller to take its emoji
        // from.
        logo->EmojiTemplate->setActive(false);
        // This object is just a holder. The pictures of its children are collected in child order,
        // and a child without an image is passed over. On a bare menu it has no children, so the
        // list stays empty.
        const eng::GameObject* sprites = node(object, "Sprites");
        for (std::size_t i = 0; i < sprites->childCount(); ++i)
            if (const auto* picture = sprites->child(i)->get<eng::Image>())
                logo->Sprites.push_back(picture->picture());
        button(root, "Logo", [logo] { logo->ClickLogo(); });
    }

    void mainButtons() {
        button(root, "BtnPlay", [b = buttons] { b->ShowPopupRuleOffline(); });
        button(root, "BtnQuickPlay", [b = buttons] { b->QuickPlayClick(); });
        // Online play shows its buttons once it is installed.
        const bool online = LDOnlinePlay::Get().IsAvailable();
        // Availability was read once, above, so a change while the menu is open shows when the
        // menu is next built.
        button(root, "BtnPlayOnline", [b = buttons] { b->ShowPopupRuleOnline(); })
            ->gameObject()
            ->setActive(online);
        button(root, "BtnPlayWithFriend", [b = buttons] { b->ShowPopupOnlineFriend(); })
            ->gameObject()
            ->setActive(online);
        for (int i = 0; i < 3; ++i) {
            LDButtonChooseGameController* setup =
                setupButton(node(root, "Recent/Recent" + std::to_string(i)));
            // Both calls sit in one listener to fix their order: the button's own choice is
            // handled first, then the manager's play call, which is not told the setup.
            setup->BtnPlay->addListener([b = buttons, setup] {
                setup->ClickChooseGame();
                b->DelayPlayRecentlyClick();
            });
            popups->RecentButtons.push_back(setup);
        }
        struct Item {
            const char* name;
            void (LDButtonManager::*action)();
        };
        // A new entry needs just an object name and a manager method without arguments; the loop
        // below does the rest.
        const Item items[] = {
            {"BtnHistory", &LDButtonManager::ShowPopupHistory},
            {"BtnProfile", &LDButtonManager::ShowPopupProfile},
            {"BtnHowToPlay", &LDButtonManager::ShowPopupHowToPlayMenu},
            {"BtnAbout", &LDButtonManager::ShowPopupAboutUs},
            {"BtnRate", &LDButtonManager::ShowPopupRankingMenu},
        };
        // The method pointer is copied into the listener because the table is a local and does not
        // outlive this call.
        for (const Item& item : items)
            button(root, std::string("Bottom/") + item.name,
                   [b = buttons, action = item.action] { (b->*action)(); });
        node(root, "Bottom")->add<LDAboveBanner>();
        // Hidden when the link opener has no social page to show.
        button(root, "BtnFacebook", [b = buttons] { b->ShowFacebook(); })
            ->gameObject()
            ->setActive(!LDLinkOpener::SocialPage().empty());
    }

    void rulePopup() {
        auto* popup = this->popup<LDPopupChooseRuleOnline>("PopupChooseRule");
        // This button sits on the panel itself and is pressed from code, by the rule buttons
        // below, to move on once a rule is chosen.
        popup->BtnNext = need<eng::Button>(panel(popup));
        for (int rule = 0; rule < 3; ++rule) {
            eng::Button* choice = button(panel(popup), "BtnRule" + std::to_string(rule));
            auto* change = choice->gameObject()->add<LDChangeRule>();
            // The loop index is the rule number handed to the change, so BtnRule0 to BtnRule2
            // stand for the values 0 to 2.
            change->IndexSkin = rule;
            choice->addListener([change, popup] {
                // The mode is asked for at the press and not at build time, since it can change
                // while the menu is open. It must be set before OnClick runs, and the step onward
                // comes last, after the rule change.
                change->isOnline = LDBetteryManager::getModeOnline();
                change->OnClick();
                popup->BtnNext->click();
            });
        }
        close(popup, [b = buttons] { b->ClosePopupRuleOnline(); });
        popups->PopupChooseRuleOnline = popup;
    }

    // Build calls this twice. With the last-setup button the list has 16 entries, 0 to 15; without
    // it, 15.
    LDPopupStatisticManager* setupList(const std::string& name, bool lastSetupButton) {
        auto* popup = this->popup<LDPopupStatisticManager>(name);
        auto* list = panel(popup)->add<LDListButtonChooseGameController>();
        list->TxtDes = text(panel(popup), "TxtTitle");
        list->Scroll = scroll(panel(popup), "Scroll");
        eng::GameObject* content = list->Scroll->content();
        const std::size_t count =
            LDListButtonChooseGameController::kSetups + (lastSetupButton ? 1 : 0);
        for (std::size_t i = 0; i < count; ++i) {
            // Index 15 is reached just when the caller asked for the extra button, so this also
            // tells the two kinds of entry apart.
            const bool last = i == LDListButtonChooseGameController::kSetups;
            LDButtonChooseGameController* setup =
                setupButton(node(content, last ? "BtnLastGame" : "Setup" + std::to_string(i)));
            if (last) {
                // Marks the entry that shows a play label; the picture and text it needs are made
                // for this entry alone.
                setup->isNeedLoadPlayMode = true;
                setup->PlayMode = image(setup->gameObject(), "PlayMode");
                setup->TxtPlayMode = text(setup->gameObject(), "PlayMode/TxtPlayMode");
            }
            // The setup is handled first in both cases. The last-setup button then goes to the
            // call for a recent game and the others to the ordinary one.
            setup->BtnPlay->addListener([b = buttons, setup, last] {
                setup->ClickChooseGame();
                if (last)
                    b->PlayRecentlyClick();
                else
                    b->PlayClick();
            });
            // The list goes by position, so the buttons must be added in index order with the
            // last-setup button at the end.
            list->ButtonChooseGameControllers.push_back(setup);
        }
        // The manager's call takes no argument and so cannot tell which of the two lists was
        // pressed. Closing the captured popup as well makes sure this one shuts.
        close(popup, [b = buttons, popup] {
            b->ClosePopupStatistic();
            popup->Close();
        });
        popup->ListButton = list;
        return popup;
    }

    // Builds a row of buttons of which Choice is the controller type; it must offer the fields set
    // below and OnClick. Callers name the type explicitly, because it could not be deduced from a
    // lambda passed as a std::function.
    template <class Choice>
    LDChoiceButtonList* choiceRow(eng::GameObject* row, const std::string& item, int count,
                                  const std::function<void(Choice*, int)>& setUp) {
        auto* list = row->add<LDChoiceButtonList>();
        for (int i = 0; i < count; ++i) {
            eng::GameObject* object = node(row, item + std::to_string(i));
            auto* choice = object->add<Choice>();
            choice->ButtonImg = need<eng::Image>(object);
            choice->Mark = node(object, "Mark");
            choice->Label = text(object, "Text");
            // The choice knows its list and the list knows its choices, so a pressed button can
            // reach the others in its row.
            choice->Dad = list;
            choice->Button = need<eng::Button>(object);
            choice->Button->addListener([choice] { choice->OnClick(); });
            // Sets what differs from button to button, such as the colour or the bet index, before
            // the choice joins the list.
            setUp(choice, i);
            list->Buttons.push_back(choice);
        }
        return list;
    }

    LDChoiceButtonList* colorRow(eng::GameObject* parent) {
        // The position gives the colour: Color0 is red and Color5 purple. The count passed below
        // must not exceed the number of entries here. Being static, the table can be read by a
        // lambda that captures nothing.
        static constexpr LDColorTableEnum kColors[] = {
            LDColorTableEnum::RED,  LDColorTableEnum::GREEN,  LDColorTableEnum::YELLOW,
            LDColorTableEnum::BLUE, LDColorTableEnum::ORANGE, LDColorTableEnum::PURPLE};
        return choiceRow<LDButtonChangeColorController>(
            node(parent, "Color"), "Color", 6,
            [](LDButtonChangeColorController* b, int i) { b->ColorTableEnum = kColors[i]; });
    }

    void chooseGamePopup() {
        auto* popup = this->popup<LDPopupChooseGame>("PopupChooseGame");
        eng::GameObject* page = panel(popup);
        // The popup also keeps the five table objects in its own list, in the same order as their
        // TableIndex.
        LDChoiceButtonList* tables = choiceRow<LDButtonChangeTableController>(
            node(page, "Table"), "Table", 5, [popup](LDButtonChangeTableController* b, int i) {
                b->TableIndex = i;
                popup->TableButtons.push_back(b->gameObject());
            });
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* object = node(page, "Tokens/Chess" + std::to_string(i));
            // These buttons are not part of a choice list; each carries its number in Count and
            // handles its own press.
            auto* toggle = object->add<LDChangeChessCount>();
            toggle->Count = i;
            toggle->ButtonImg = need<eng::Image>(object);
            toggle->Sprites = {"menu/toggle_on", "menu/toggle_off"};
            need<eng::Button>(object)->addListener([toggle] { toggle->OnClick(); });
        }
        // The colour row is built inside this expression, so the table row comes first in the
        // list.
        popup->Lists = {tables, colorRow(page)};
        popup->BtnPlay =
            button(page, "BtnPlay", [b = buttons] { b->QuickPlayClickMP(); })->gameObject();
        // The friend buttons connect directly: one creates the own room, one opens the
        // code entry to join a friend's.
        popup->BtnPlayWithFriend = button(page, "BtnPlayWithFriend", [] {
                                       // The mode and the offline switch are set before
                                       // connecting, because the connect call is given neither of
                                       // them.
                                       LDOnlinePlay& online = LDOnlinePlay::Get();
                                       online.SetMode(LDOnlineMode::FRIEND);
                                       online.SetOfflineMode(false);
                                       online.ConnectForOnlinePlay();
                                   })->gameObject();
        popup->BtnJoinFriend =
            button(page, "BtnJoinFriend", [] {
                // Looked up at the press, since joinFriendPopup builds that popup after this step
                // and leaves it inactive. Where there is none, the press does nothing.
                if (auto* join = eng::findObjectOfType<LDPopupPlayWithFriend>(true)) join->Show();
            })->gameObject();
        close(popup, [b = buttons] { b->ClosePopupChooseGame(); });
        popups->PopupChooseGame = popup;
    }

    void betPopup() {
        auto* popup = this->popup<LDPopupPlayGameController>("PopupPlayGame");
        // There is one button per entry of the configured bet list, and BetIndex is the position
        // in that list, so a longer list gives more buttons without a change here.
        popup->BetList = choiceRow<LDButtonChangeBetController>(
            node(panel(popup), "Bets"), "Bet",
            static_cast<int>(LDConfig::GAMEPLAY::KEY_LIST_BET.size()),
            [](LDButtonChangeBetController* b, int i) {
                b->BetIndex = i;
                b->Gray = node(b->gameObject(), "Gray");
            });
        button(panel(popup), "BtnPlay", [b = buttons] { b->NewGame(); });
        close(popup, [b = buttons] { b->ClosePopupPlayGame(); });
        popups->PopupPlayGameController = popup;
    }

    LDPopupExit* confirmation(const std::string& name, eng::Button::Listener yes,
                              eng::Button::Listener no) {
        // Either listener may be empty; the button is then made without one and the caller adds it
        // afterwards, as Build does for the quit popup.
        auto* popup = this->popup<LDPopupExit>(name);
        popup->TxtDes = text(panel(popup), "TxtDes");
        button(panel(popup), "BtnYes", std::move(yes));
        button(panel(popup), "BtnNo", std::move(no));
        return popup;
    }

    void historyPopups() {
        auto* history = popup<LDPopupHistoryManager>("PopupHistory");
        history->Scroll = scroll(panel(history), "Scroll");
        history->Content = history->Scroll->content();
        history->Empty = node(panel(history), "TxtEmpty");
        // Searched for without creating it, unlike the other objects. When the screen has no such
        // row, the template the manager already holds, if there is one, stays in use.
        if (eng::GameObject* row = history->Content->findChild("RowHistory")) {
            // The screen's row: the manager's bare one gives way to it.
            if (history->RowTemplate != nullptr) history->RowTemplate->destroy();
            history->RowTemplate = row;
            // Switched off so that the template does not show up as a row of its own.
            row->setActive(false);
            row->add<LDHistoryController>();
        }
        close(history, [b = buttons] { b->ClosePopupHistory(); });
        // Made after the history popup, so it also follows it in the back key's list. The history
        // manager gets a pointer to it below.
        auto* board = popup<LDPopupChessboardManager>("PopupChessboard");
        close(board, [b = buttons] { b->ClosePopupChessboard(); });
        history->PopupChessboard = board;
        popups->PopupHistoryManager = history;
        popups->PopupChessboardManager = board;
    }

    void profilePopups() {
        auto* profile = popup<LDPopupProfileManager>("PopupProfile");
        eng::GameObject* page = panel(profile);
        // The position in this array matches the page number passed to OnClickNextPage: 0 for the
        // profile and 1 for the skins.
        profile->lsButtonProfile[0] =
            button(page, "TabProfile", [profile] { profile->OnClickNextPage(0); });
        profile->lsButtonProfile[1] =
            button(page, "TabSkin", [profile] { profile->OnClickNextPage(1); });
        profile->Page1 = node(page, "Page1");
        eng::GameObject* info = node(profile->Page1, "PageProfile");
        profile->NameImg = text(info, "TxtName");
        button(info, "BtnChangeName", [b = buttons] { b->ShowPopupChangeName(); });
        // The index in the object name is also the avatar number, so Avatar0 to Avatar11 pick 0 to
        // 11.
        for (int i = 0; i < kAvatars; ++i) {
            eng::Button* pick = button(info, "Avatars/Avatar" + std::to_string(i));
            auto* avatar = pick->gameObject()->add<LDButtonChangeAvatarController>();
            avatar->AvatarIndex = i;
            avatar->InfoUserController = header;
            pick->addListener([avatar] { avatar->OnClick(); });
        }
        eng::GameObject* skins = node(profile->Page1, "PageSkin");
        // The order counts: the position is the number passed to OnClickSelectSkin and the place
        // of the skin's image in lsButtons.
        const char* skinNames[] = {"SkinClassic", "SkinWood", "SkinCandy"};
        for (int i = 0; i < 3; ++i) {
            eng::Button* skin =
                button(skins, skinNames[i], [profile, i] { profile->OnClickSelectSkin(i); });
            profile->lsButtons.push_back(need<eng::Image>(skin->gameObject()));
        }
        // The lock lies inside the wood skin's object, which the loop above has already taken or
        // made.
        profile->WoodLock = node(skins, "SkinWood/Lock");
        // The popup starts on the profile page, so the skin page begins hidden.
        skins->setActive(false);
        close(profile, [b = buttons] { b->ClosePopupProfile(); });

        // A message popup nested in the profile's object. It still joins the back key's list,
        // right after the profile.
        auto* result = popup<LDAnimatedPopup>("PopupResult", profile->gameObject());
        eng::GameObject* message = panel(result);
        profile->objectResult = result;
        profile->textDes = text(message, "TxtDes");
        // The buttons are stored by role, so the profile can show those that suit the message, for
        // example one to acknowledge or a pair to buy or cancel.
        profile->ResultButtons[LDPopupProfileManager::CLOSE] =
            button(message, "BtnOk", [profile] { profile->CloseResult(); })->gameObject();
        profile->ResultButtons[LDPopupProfileManager::CONFIRM] =
            button(message, "BtnBuy", [profile] { profile->BuySkinGameWood(); })->gameObject();
        profile->ResultButtons[LDPopupProfileManager::CANCEL] =
            button(message, "BtnCancel", [profile] { profile->CloseResult(); })->gameObject();
        popups->PopupProfile = profile;

        auto* name = popup<LDPopupChangeNameManager>("PopupChangeName");
        name->Input = need<eng::InputField>(node(panel(name), "Input"));
        // The field's text is drawn by its label.
        name->Input->addValueChangedListener(
            [label = text(name->Input->gameObject(), "Text")](const std::string& typed) {
                label->setText(typed);
            });
        name->BtnConfirm =
            button(panel(name), "BtnConfirm", [b = buttons] { b->ConfirmPopupChangeName(); });
        // This is the very label of the profile page, not a second one, and the header below is
        // the shared one, so a new name can reach both places.
        name->NameImg = profile->NameImg;
        name->InfoUserController = header;
        close(name, [b = buttons] { b->ClosePopupChangeName(); });
        popups->PopupChangeNameManager = name;
    }

    // Serves on/off buttons whose controller type has ButtonImg, Sprites and OnClick. It uses
    // nothing of the menu's state, hence static.
    template <class Switch>
    static void switchButton(eng::GameObject* parent, const std::string& name) {
        eng::GameObject* object = node(parent, name);
        auto* toggle = object->add<Switch>();
        toggle->ButtonImg = need<eng::Image>(object);
        toggle->Sprites = {"menu/switch_on", "menu/switch_off"};
        need<eng::Button>(object)->addListener([toggle] { toggle->OnClick(); });
    }

    void settingPopup() {
        auto* setting = popup<LDPopupBackGroundManager>("PopupSetting");
        setting->Page1 = node(panel(setting), "Page1");
        // The loop length comes from the popup's own Titles, so this table must have at least as
        // many names, in the same order.
        const char* titles[] = {"TxtColor", "TxtBackground", "TxtVibration", "TxtSound"};
        for (std::size_t i = 0; i < setting->Titles.size(); ++i)
            setting->Titles[i] = text(setting->Page1, titles[i]);
        // The returned list is not needed here, because the colour buttons hold a pointer to it
        // themselves.
        colorRow(setting->Page1);
        const char* backgrounds[] = {"BgDay", "BgNight"};
        for (int i = 0; i < 2; ++i) {
            eng::Button* choice = button(setting->Page1, backgrounds[i]);
            auto* skin = choice->gameObject()->add<LDButtonChangeSkinController>();
            // Follows the table above: 0 is the day background and 1 the night one.
            skin->IndexSkin = i;
            skin->ButtonImg = need<eng::Image>(choice->gameObject());
            skin->Button = choice;
            choice->addListener([skin] { skin->OnClick(); });
        }
        choiceRow<LDButtonChangeLanguageController>(
            node(setting->Page1, "Language"), "Lang", 2,
            [](LDButtonChangeLanguageController* b, int i) {
                // Index 0 is English and any other index French, so a third language needs more
                // than a higher count.
                b->Language = i == 0 ? LDKeyValueJson::kEnglish : LDKeyValueJson::kFrench;
            });
        switchButton<LDButtonVibration>(setting->Page1, "BtnVibration");
        switchButton<LDChangeAudioController>(setting->Page1, "BtnSound");
        switchButton<LDChangeMusicController>(setting->Page1, "BtnMusic");
        switchButton<LDButtonColorSymbols>(setting->Page1, "BtnSymbols");
        close(setting, [b = buttons] { b->ClosePopupSetting(); });
        popups->PopupSettingManager = setting;
    }

    LDScrollingSheet* sheet(const std::string& name, eng::Button::Listener onClose) {
        auto* popup = this->popup<LDScrollingSheet>(name);
        // Here Content is the scroll area itself, whereas the history popup keeps the object
        // inside it under that name.
        popup->Content = scroll(panel(popup), "Scroll");
        close(popup, std::move(onClose));
        return popup;
    }

    void rankingPopup() {
        auto* popup = this->popup<LDAnimatedPopup>("PopupRanking");
        // There is no plain close button in this popup; the three answers go to separate calls of
        // the manager.
        button(panel(popup), "BtnRateNow", [b = buttons] { b->SetRankingDone(); });
        button(panel(popup), "BtnLater", [b = buttons] { b->SetRankingLate(); });
        button(panel(popup), "BtnNoThanks", [b = buttons] { b->SetRankingNoThanks(); });
        popups->PopupRankingManager = popup;
    }

    // The promotion button with its popup, and the panel of the maker's other games.
    void promotion() {
        auto* popup = this->popup<LDPromotion>("PopupPromotion");
        // The same animator that popup() has already put in the back key's list, since need
        // returns the existing one.
        popup->_anim = need<eng::Animator>(popup->gameObject());
        eng::GameObject* page = panel(popup);
        popup->_iconGameImage = image(page, "IconFrame/Icon");
        popup->_nameGameText = text(page, "TxtName");
        popup->_descriptionText = text(page, "TxtDescription");
        button(page, "BtnDownload", [popup] { popup->PressButtonDownLoad(); });
        close(popup, [popup] { popup->Show(false); });

        eng::GameObject* slot = node(root, "MoreGames/GameOther");
        auto* other = slot->add<LDShowGameOther>();
        other->_btnShowGameOther = node(slot, "BtnShowGameOther");
        other->_icon = image(other->_btnShowGameOther, "Icon");
        other->_Promotion = popup;
        // Takes or makes the object of the more-games button; its listener is attached further
        // down, once the popup it opens exists.
        other->_rowNeighbour = node(root, "MoreGames/BtnMoreGame");
        button(slot, "BtnShowGameOther", [other] { other->PressButtonClickShowPopupGameOther(); });

        auto* more = this->popup<LDMoreGame>("PopupMoreGame");
        more->_Anim = need<eng::Animator>(more->gameObject());
        page = panel(more);
        for (int i = 0; i < 3; ++i) {
            // The prefix ends in a slash so that it joins with the names below into paths such as
            // "Slot0/Icon".
            const std::string row = "Slot" + std::to_string(i) + "/";
            more->_ListNameGame[i] = text(page, row + "TxtName");
            more->_ListImageIconGame[i] = image(page, row + "Icon");
            // Passed on without a listener; the popup gets the button itself, in the same position
            // as the name and icon of that slot.
            more->_ListButtonIconGame[i] = button(page, row + "BtnDownload");
        }
        // This press does not pass through the button manager, so the click sound is played here,
        // as it is for the opening button.
        close(more, [more] {
            LDServiceHooks::Play(LDSoundEnum::BUTTON);
            more->Show(false);
        });
        button(root, "MoreGames/BtnMoreGame", [more] {
            LDServiceHooks::Play(LDSoundEnum::BUTTON);
            more->Show(true);
        });
    }

    // The backend's board of the best chip counts, opened from the header.
    void leaderboardPopup() {
        auto* popup = this->popup<LDPopupLeaderboard>("PopupLeaderboard");
        eng::GameObject* page = panel(popup);
        popup->Content = scroll(page, "Scroll")->content();
        // The template lives inside the scrolled content and is hidden, so that the empty board
        // does not show a blank row.
        popup->RowTemplate = node(popup->Content, "RowLeaderboard");
        popup->RowTemplate->setActive(false);
        popup->TxtStatus = text(page, "TxtStatus");
        popup->TxtOwnRank = text(page, "OwnPlace/TxtOwnRank");
        popup->TxtOwnChip = text(page, "OwnPlace/TxtOwnChip");
        close(popup, [popup] {
            LDServiceHooks::Play(LDSoundEnum::BUTTON);
            popup->Close();
        });
        // The path goes through the header bar, so the button lands beside those that headerBar
        // made.
        button(root, "Header/BtnLeaderboard", [popup] { popup->Show(); });
    }

    // The code entry of a friend's room.
    void joinFriendPopup() {
        auto* join = popup<LDPopupPlayWithFriend>("PopupPlayWithFriendJoin");
        eng::GameObject* p = panel(join);
        join->InputCode = need<eng::InputField>(node(p, "InputCode"));
        // The field's text is drawn by its label.
        join->InputCode->addValueChangedListener(
            [join, label = text(join->InputCode->gameObject(), "Text")](const std::string& code) {
                // The label is updated first, then the popup is told the new code, on every change
                // of the field.
                label->setText(code);
                join->UpdateCodeJoin(code);
            });
        join->TxtMessage = text(p, "TxtMessage");
        button(p, "BtnJoin", [join] { join->Join(); });
        button(p, "BtnClose", [join] { join->Close(); });
        // Gives the popup its way to go online; offline mode is switched off before the connect
        // call.
        join->Connect = [] {
            LDOnlinePlay& online = LDOnlinePlay::Get();
            online.SetOfflineMode(false);
            online.ConnectForOnlinePlay();
        };
        // Hidden after the wiring is done. The join button of the choose-game popup finds it by
        // type and shows it.
        join->gameObject()->setActive(false);
    }

    // The waiting screen of a room; its switch-to-offline button is a setup button.
    void waitingPopup() {
        auto* waiting = popup<LDPopupWaittingManager>("PopupWaitting");
        eng::GameObject* p = panel(waiting);
        waiting->TxtCountPlayer = text(p, "TxtCountPlayer");
        waiting->BtnStart = node(p, "BtnStart");
        waiting->ListPlayer = node(p, "ListPlayer");
        waiting->ItemPlayer = node(waiting->ListPlayer, "ItemPlayer");
        // The result is dropped on purpose: the call makes sure the row has a name label even on a
        // bare screen.
        text(waiting->ItemPlayer, "TxtName");
        waiting->ItemPlayer->setActive(false);
        waiting->PanelCodeRoom = node(p, "PanelCodeRoom");
        waiting->TxtCodeRoom = text(waiting->PanelCodeRoom, "TxtCodeRoom");
        button(waiting->PanelCodeRoom, "BtnCopy", [waiting] { waiting->Copy(); });
        waiting->PopupNote = node(p, "PopupNote");
        waiting->TxtLoading = text(p, "TxtLoading");
        button(p, "BtnClose", [waiting] { waiting->Close(); });
        waiting->BtnSwitchOffline = node(p, "BtnSwitchOffline");
        // The switch button is a full setup button, but its BtnPlay gets no listener in this step.
        // The callbacks below let the waiting popup steer it without knowing its type.
        auto* offline = setupButton(waiting->BtnSwitchOffline);
        // The flag goes straight into the setup button's IsLoadFileSave, while the next callback
        // passes on the table and token-count indexes.
        waiting->MarkPlay = [offline](bool play) { offline->IsLoadFileSave = play; };
        waiting->OfferSetup = [offline](int table, int chess) {
            offline->setChooseGame(table, chess);
        };
        waiting->LeaveOnline = [] { LDOnlinePlay::Get().ExitGameMPS(); };
        waiting->gameObject()->setActive(false);
    }

    // The reward buttons of the menu, beside the play buttons.
    void rewardButtons() {
        eng::GameObject* group = node(root, "Rewards");
        struct Item {
            const char* name;
            void (LDButtonManager::*action)();
        };
        // Works like the table in mainButtons. The remove-ads button made here is fetched again by
        // shop(), which hands it to the purchase manager.
        const Item items[] = {
            {"BtnSpin", &LDButtonManager::ShowPopupSpin},
            {"BtnSpinDice", &LDButtonManager::ShowPopupSpinDice},
            {"BtnFreeChip", &LDButtonManager::ShowPopupFreeChip},
            {"BtnDailyReward", &LDButtonManager::ShowPopupDailyReward},
            {"BtnDailyGift", &LDButtonManager::ShowPopupDailyGift},
            {"BtnRemoveAds", &LDButtonManager::OnPressButtonRemoveAds},
            {"BtnShop", &LDButtonManager::ShowPopupShop},
        };
        for (const Item& item : items)
            button(group, item.name, [b = buttons, action = item.action] { (b->*action)(); });
    }

    // A reward popup the rewards build themselves from the screen's objects; its animator
    // joins the back key's list.
    template <class T>
    T* rewardPopup(T* popup) {
        // These popups do not come from popup(), so their animator has to be added to the list
        // here. The popup is returned so that the call can wrap a builder.
        popups->Popups.push_back(need<eng::Animator>(popup->gameObject()));
        return popup;
    }

    // A plain popup around a reward screen that opens and closes it.
    LDPopupNoVideoManager* around(eng::Behaviour* screen, eng::Button::Listener onClose) {
        // The extra component shares the screen's animator, so the manager can open and close a
        // reward screen that has no plain popup of its own.
        auto* plain = screen->gameObject()->add<LDPopupNoVideoManager>();
        plain->Anim = need<eng::Animator>(screen->gameObject());
        close(screen, std::move(onClose));
        return plain;
    }

    void rewardPopups() {
        // A local copy that the listeners can capture by value, which keeps them independent of
        // this short-lived builder.
        LDButtonManager* b = buttons;
        // Sits on the daily reward button of the menu but belongs to the weekly bonus, which
        // receives it from here.
        eng::GameObject* mark = node(root, "Rewards/BtnDailyReward/Mark");
        need<eng::Image>(mark);
        LDPopupWeeklyBonus* weekly =
            rewardPopup(LDRewardPopupsBuilder::BuildWeeklyBonus(root, mark));
        button(panel(weekly), "Claims/BtnGetX2Reward", [b] { b->ShowPopupX2Reward(); });
        popups->PopupDailyRewardManager = weekly;
        popups->PopupDailyGift = rewardPopup(LDRewardPopupsBuilder::BuildDailyReward(root));
        LDSpin* spin = rewardPopup(LDRewardPopupsBuilder::BuildSpin(root));
        // The controller gets the wrapping popup and not the spin itself, and the same goes for
        // the dice below.
        popups->PopupSpin = around(spin, [b] { b->ClosePopupSpin(); });
        LDSpinDice* dice = rewardPopup(LDRewardPopupsBuilder::BuildSpinDice(root));
        popups->PopupSpinDice = around(dice, [b] { b->ClosePopupSpinDice(); });
        popups->PopupFreeChipManager = rewardPopup(LDRewardPopupsBuilder::BuildFreeChip(root));

        auto* message = popup<LDPopupNoVideoManager>("PopupNoVideo");
        message->TxtDes = text(panel(message), "TxtDes");
        button(panel(message), "BtnClose", [b] { b->ClosePopupNoVideo(); });
        popups->PopupNoVideoManager = message;
        // Called from here so that the shop's popups come after the no-video message in the list.
        shop();
    }

    // The remove-ads purchase: the menu's quick button, the shop page with its buy and
    // restore buttons and its notice, the result popup (shown by activating it) and the
    // store stand-in's payment sheet.
    void shop() {
        LDButtonManager* b = buttons;
        auto* page = popup<LDPopupShopManager>("PopupShop");
        eng::GameObject* product = node(panel(page), "Product");
        // The press goes to the button manager, while the added component stays with the page as
        // its handle on the button.
        page->BuyButton = button(product, "BtnBuy", [b] { b->OnPressButtonRemoveAds(); })
                              ->gameObject()
                              ->add<LDBuyButton>();
        // The price is read when the menu is built, and the label keeps that text until something
        // sets it again.
        text(product, "BtnBuy/Text")->setText("Buy " + LDIAPManager::Price.get());
        page->RestoreButton =
            button(panel(page), "BtnRestore", [b] { b->OnPressButtonRestoreAds(); })
                ->gameObject()
                ->add<LDRestoreAds>();
        close(page, [b] { b->ClosePopupShop(); });
        popups->PopupShop = page;
        auto* notice = popup<LDPopupNotifyRemoveAds>("PopupNotifyRemoveAds");
        notice->TxtDes = text(panel(notice), "TxtDes");
        button(panel(notice), "BtnOk", [notice] { notice->Close(); });
        page->Notice = notice;

        // Made without popup(): it has no animator from here and is not in the back key's list,
        // because it is shown and hidden by switching the object on and off.
        eng::GameObject* result = node(root, "PopupResultShop");
        eng::GameObject* resultPanel = result->childOrNew("Panel");
        // Attached to the root rather than to the result popup, so it stays active while that
        // popup is hidden.
        auto* iap = root->add<LDIAPManager>();
        // Returns the button that rewardButtons has already wired; no second listener is added.
        iap->btnRemoveAds = button(root, "Rewards/BtnRemoveAds");
        iap->_PopupShop = result;
        iap->_txtDescription = text(resultPanel, "TxtDes");
        // Handed over without a listener, together with its label, unlike the success and no
        // buttons, which are wired here.
        iap->_btnAgain = button(resultPanel, "BtnAgain");
        iap->_txtAgain = text(resultPanel, "BtnAgain/Text");
        // Once ads are removed the shop has nothing left to do: both close.
        iap->_btnSuccess = button(resultPanel, "BtnSuccess", [b] {
            b->ClosePopupResultShop();
            b->ClosePopupShop();
        });
        iap->_btnNo = button(resultPanel, "BtnNo", [b] { b->ClosePopupResultShop(); });
        result->setActive(false);

        auto* sheet = popup<LDStorePaymentPopup>("PopupPayment");
        sheet->TxtDes = text(panel(sheet), "TxtDes");
        // Both buttons are passed on bare, as their effect depends on the purchase the sheet is
        // asked about.
        sheet->BtnPay = button(panel(sheet), "BtnPay");
        sheet->BtnCancel = button(panel(sheet), "BtnCancel");
    }

    void loadingPopup() {
        auto* loading = popup<LDPopupLoading>("PopupLoading");
        loading->Offline = node(panel(loading), "Offline");
        loading->IsCheckConnect = true;
        popups->PopupLoading = loading;
    }
};

// The board's leave button and the answers of its exit popup go through the button
// manager, as in the menu.
void buildBoardButtons(LDGameController* screen) {
    // A board screen gets a button manager of its own, so the calls below do not depend on a menu
    // being there.
    auto* buttons = screen->gameObject()->add<LDButtonManager>();
    // A missing board still adds a null entry, so index i means the same board in both lists.
    for (const eng::Handle<eng::GameObject>& board : screen->Boards)
        buttons->gameLogicControllers.push_back(
            board != nullptr ? board->get<LDGameLogicController>() : nullptr);
    LDGameLogicController* game = screen->GetGameLogicController();
    // Without a current game or its popups object there is nothing for the buttons to act on, so
    // the wiring stops here with just the list of controllers filled.
    if (game == nullptr || game->PopupGameController == nullptr) return;
    buttons->PopupGameController = game->PopupGameController.get();
    // The popups object makes its own exit popup at awake, after this build; taken or made
    // here, its answers can be wired now. Every object below comes from the board screen
    // when it lays it out.
    LDPopupGameController* popups = game->PopupGameController.get();
    if (popups->PopupExit == nullptr)
        popups->PopupExit = need<LDPopupExit>(node(popups->gameObject(), "PopupExit"));
    LDPopupExit* exit = popups->PopupExit.get();
    buttons->PopupExit = exit;
    // The buttons are direct children of the popup here, not under a Panel child as in the menu.
    button(exit->gameObject(), "BtnYes", [buttons] { buttons->YesClick(); });
    button(exit->gameObject(), "BtnNo", [buttons] { buttons->NoClick(); });
    button(screen->gameObject(), "BtnExit", [buttons] { buttons->ExitGameClick(); });
    // The result popup is optional; a board without one skips these buttons and still gets its
    // menu below.
    if (LDPopupResultManager* result = popups->PopupResultManager.get()) {
        // Set here when the popup has not woken yet; it keeps them when it does.
        if (result->BtnMenu == nullptr) result->BtnMenu = node(result->gameObject(), "BtnMenu");
        if (result->BtnNewGame == nullptr)
            result->BtnNewGame = node(result->gameObject(), "BtnNewGame");
        need<eng::Button>(result->BtnMenu)->addListener([buttons] { buttons->LoadMenuScene(); });
        need<eng::Button>(result->BtnNewGame)->addListener([buttons] {
            buttons->LoadNewGameAgain();
        });
        // Closing goes to the popups object, while the two buttons above leave the board through
        // the button manager.
        button(result->gameObject(), "BtnClose", [popups] { popups->ClosePopupResult(); });
    }
    eng::GameObject* menuObject = node(screen->gameObject(), "PopupMenuGame");
    // Makes sure the popup's object has an animator; the component itself is not needed further
    // here.
    need<eng::Animator>(menuObject);
    auto* menuGame = menuObject->add<LDPopupMenuGame>();
    menuGame->PopupGameController = popups;
    button(screen->gameObject(), "BtnMenuGame", [menuGame] { menuGame->Show(); });
    button(menuObject, "BtnResult", [menuGame] { menuGame->ShowPopupResult(); });
    button(menuObject, "BtnClose", [menuGame] { menuGame->Close(); });
}

}  // namespace

LDPopupMenuController* LDMenuSceneBuilder::Build(eng::Runtime& runtime) {
    // When the store does not hold the screen, nothing is loaded and the steps below build a bare
    // menu instead.
    if (runtime.assets().screen(kScreen) != nullptr) eng::ScreenLoader::load(runtime, kScreen);
    Menu menu;
    // A loaded screen must name its root "Menu"; otherwise a new empty root is made and the loaded
    // objects are not picked up.
    menu.root = runtime.find("Menu");
    if (menu.root == nullptr) menu.root = runtime.createObject("Menu");
    menu.buttons = menu.root->add<LDButtonManager>();
    menu.popups = menu.root->add<LDPopupMenuController>();
    // The two managers are linked to each other before the first step, and both must exist by then
    // because the steps use them.
    menu.popups->ButtonManager = menu.buttons;
    menu.buttons->PopupMenuController = menu.popups;
    menu.headerBar();
    menu.logo();
    menu.mainButtons();
    menu.rewardButtons();
    // The popups in their drawing order, as the screen holds them.
    menu.rulePopup();
    // The offline list comes with the last-setup button and the online one without it.
    menu.popups->PopupStatisticManager = menu.setupList("PopupStatistic", true);
    menu.popups->PopupOnline = menu.setupList("PopupOnline", false);
    menu.chooseGamePopup();
    menu.betPopup();
    LDButtonManager* buttons = menu.buttons;
    // This popup is the button manager's and concerns leaving a game. The popup controller has a
    // field of the same name, filled further down with the popup that quits the application, so
    // the two must not be mixed up.
    buttons->PopupExit = menu.confirmation(
        "PopupExitGame", [buttons] { buttons->YesClick(); }, [buttons] { buttons->NoClick(); });
    buttons->PopupExitQuickPlay = menu.confirmation(
        "PopupExitQuickPlay", [buttons] { buttons->YesQuickPlayClick(); },
        [buttons] { buttons->ClosePopupExitQuickPlay(); });
    menu.historyPopups();
    menu.profilePopups();
    menu.settingPopup();
    menu.popups->PopupAboutUsManager =
        menu.sheet("PopupAboutUs", [buttons] { buttons->ClosePopupAboutUs(); });
    menu.popups->PopupHowToPlayController =
        menu.sheet("PopupHowToPlay", [buttons] { buttons->ClosePopupHowToPlayMenu(); });
    menu.rankingPopup();
    menu.promotion();
    menu.leaderboardPopup();
    menu.rewardPopups();
    menu.loadingPopup();
    menu.waitingPopup();
    menu.joinFriendPopup();
    // The no answer is left empty, because its listener needs the popup this call is still making;
    // it is added on the next line.
    LDPopupExit* quit =
        menu.confirmation("PopupExit", [buttons] { buttons->ExitApplication(); }, {});
    button(Menu::panel(quit), "BtnNo", [quit] { quit->Close(); });
    menu.popups->PopupExit = quit;
    // Last, so it finds every label the screen gave a localization key.
    menu.root->add<LDInitTextMainMenu>()->CollectLabels(*menu.root);
    return menu.popups;
}

void LDMenuSceneBuilder::AddBoardButtons(LDGameController* screen) {
    // The public way to the same wiring, for a caller that has built its board screen itself.
    buildBoardButtons(screen);
}

void LDMenuSceneBuilder::RegisterScenes(eng::Runtime& runtime) {
    // The menu is built afresh at each load of the scene. The loading page opens it by the name it
    // read from a bundle, so that name has to agree with this constant.
    runtime.registerScene(LDScenes::SceneMenu, [](eng::Runtime& rt) { Build(rt); });
    // The three offline boards share one builder and the same wiring; the online scene is
    // registered separately below.
    for (const char* scene :
         {LDScenes::ScenePlayIndia, LDScenes::ScenePlayChina, LDScenes::ScenePlayGermany})
        runtime.registerScene(
            scene, [](eng::Runtime& rt) { buildBoardButtons(LDGameSceneBuilder::Build(rt)); });
    LDRoomsOnlinePlay::RegisterScene(runtime);
}

}  // namespace TARN::LUDO
