/*
 * Opens the quick-play setup popup. It first brings the stored seat choice in line with the
 * current rule set, then picks the buttons for play with or without a friend and refreshes the
 * choice lists.
 */
#include "shell/LDPopupChooseGame.h"

#include "board/LDBoardLayout.h"
#include "data/LDBetteryManager.h"
#include "engine/GameObject.h"
#include "shell/LDChoiceButtonList.h"

namespace TARN::LUDO {

void LDPopupChooseGame::Show(bool withFriend) {
    const LDRuleEnum rule = LDBetteryManager::getCurrentRule();
    // A table index is the seat count less two, so the fallback index 2 stands for four seats.
    if (!LDBoardLayout::IsOffered(rule, LDBetteryManager::getCurrentTableIndex() + 2))
        LDBetteryManager::setCurrentTableIndex(2);
    for (std::size_t i = 0; i < TableButtons.size(); ++i)
        TableButtons[i]->setActive(LDBoardLayout::IsOffered(rule, static_cast<int>(i) + 2));
    if (BtnPlay != nullptr) BtnPlay->setActive(!withFriend);
    if (BtnPlayWithFriend != nullptr) BtnPlayWithFriend->setActive(withFriend);
    if (BtnJoinFriend != nullptr) BtnJoinFriend->setActive(withFriend);
    for (const auto& list : Lists)
        if (list != nullptr) list->Refresh();
    LDAnimatedPopup::Show();
}

}  // namespace TARN::LUDO
