/*
 * Creates whichever parts of the history popup were not set, and fills a scrolling list with one
 * clone of the row template per stored match. Load, Show and Close use those parts unchecked, so
 * awake has to run before them. Load throws away the old rows, sizes the content and then lays the
 * new rows from the top down.
 */
#include "shell/LDPopupHistoryManager.h"

#include "data/LDGameHistoryData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ScrollRect.h"
#include "engine/Transform.h"
#include "shell/LDHistoryController.h"

namespace TARN::LUDO {

void LDPopupHistoryManager::awake() {
    eng::Runtime& rt = runtime();
    if (Anim == nullptr) Anim = gameObject()->add<eng::Animator>();
    if (Content == nullptr) {
        Content = rt.createObject("Content", gameObject());
        Content->transform().setSize({960, kBaseHeight});
    }
    if (Scroll == nullptr) {
        Scroll = gameObject()->add<eng::ScrollRect>();
        Scroll->setContent(Content);
    }
    if (RowTemplate == nullptr) {
        RowTemplate = rt.createObject("RowHistory", gameObject());
        RowTemplate->setActive(false);
        RowTemplate->add<LDHistoryController>();
    }
}

void LDPopupHistoryManager::Load(const std::optional<std::vector<LDGameHistoryData>>& history) {
    float height = kBaseHeight;
    for (LDHistoryController* row : rows_) row->gameObject()->destroy();
    rows_.clear();
    const eng::Vec2 size = Content->transform().size();
    Content->transform().setSize({size.x, height});
    if (Empty != nullptr) Empty->setActive(!history || history->empty());
    if (!history) return;
    const int count = static_cast<int>(history->size());
    // Eight matches give 1000 + 160 * 2 = 1320; up to six keep the base height.
    if (count > kRowsInBase) height += kRowStep * static_cast<float>(count - kRowsInBase);
    Content->transform().setSize({size.x, height});
    // For a height of 1320 the first row sits at 660 - 100 = 560.
    float y = height * 0.5f - 100;
    for (int i = count - 1; i >= 0; --i) {
        eng::GameObject* object = eng::instantiate(*RowTemplate, Content);
        object->setActive(true);
        object->transform().setLocalPosition({0, y, 0});
        object->transform().setLocalScale({1, 1, 1});
        auto* row = object->get<LDHistoryController>();
        // The index is the match's place in the stored list, not on the screen: with eight matches
        // the top row gets 7.
        row->index = i;
        row->PopupChessboard = PopupChessboard;
        row->Load((*history)[static_cast<std::size_t>(i)]);
        rows_.push_back(row);
        // Steps by the row's own height plus a gap of 10, not by kRowStep, which only sizes the
        // content.
        y -= row->Height + 10;
    }
    Scroll->scrollToStart();
}

void LDPopupHistoryManager::Show() {
    Anim->setBool(eng::Animator::kOpen, true);
}

void LDPopupHistoryManager::Close() {
    Anim->setBool(eng::Animator::kOpen, false);
}

}  // namespace TARN::LUDO
