/*
 * Rotates the advertised titles through three slots, each slot run by its own endless routine. The
 * titles are parsed from the build setting when the object awakes, and the routines begin in
 * start, so the list is filled before a slot first reads it. Each turn sets the slot's name and
 * icon and rebinds its button to the title now shown. Opening and closing only flips an animator
 * flag; the routines are not touched by it.
 */
#include "shell/LDMoreGame.h"

#include <sstream>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Wait.h"
#include "services/LDServiceHooks.h"
#include "shell/LDLinkOpener.h"

#ifndef LUDO_MORE_GAMES
#error "the build setting LUDO_MORE_GAMES"
#endif

namespace TARN::LUDO {

std::vector<LDMoreGame::Title> LDMoreGame::BuiltInTitles() {
    // "Name=link" entries joined by commas (settings/more-games.txt).
    std::vector<Title> titles;
    std::istringstream entries(LUDO_MORE_GAMES);
    for (std::string entry; std::getline(entries, entry, ',');) {
        const auto equals = entry.find('=');
        // An entry without '=' is dropped, so later titles move down one index and no longer line
        // up with their icons. The split is at the first '=', so a link may itself contain more.
        if (equals == std::string::npos) continue;
        titles.push_back({entry.substr(0, equals), entry.substr(equals + 1)});
    }
    return titles;
}

void LDMoreGame::awake() {
    if (_Anim == nullptr) _Anim = gameObject()->get<eng::Animator>();
    if (_Anim == nullptr) _Anim = gameObject()->add<eng::Animator>();
    titles_ = BuiltInTitles();
    if (_ListSpriteGame.empty())
        for (int i = 0; i < 6; ++i) _ListSpriteGame.push_back(IconPicture(i));
}

void LDMoreGame::start() {
    InitUIiconGame();
}

void LDMoreGame::InitUIiconGame() {
    for (int slot = 0; slot < 3; ++slot) startRoutine(_uIIconGame(slot));
}

eng::Routine LDMoreGame::_uIIconGame(int slot) {
    for (;;) {
        // With the default table, slot 0 shows title 0, then 3, then 0 again.
        for (int indexGame : _newListIndexGame[slot]) {
            _updateShowIconGame(indexGame, slot);
            co_await eng::Seconds(timeWating);
        }
    }
}

void LDMoreGame::_updateShowIconGame(int indexGame, int slot) {
    const bool known = indexGame < static_cast<int>(titles_.size());
    if (_ListNameGame[slot]) _ListNameGame[slot]->setText(known ? titles_[indexGame].name : "");
    if (_ListImageIconGame[slot] && indexGame < static_cast<int>(_ListSpriteGame.size()))
        _ListImageIconGame[slot]->setPicture(_ListSpriteGame[indexGame]);
    _updateButtonDownLoad(indexGame, _ListButtonIconGame[slot]);
}

void LDMoreGame::_updateButtonDownLoad(int indexGame, eng::Button* buttonDownload) {
    if (buttonDownload == nullptr) return;
    // This runs on every turn, so without the clearing one press would open each title shown so
    // far.
    buttonDownload->removeAllListeners();
    buttonDownload->addListener([this, indexGame] {
        LDServiceHooks::Play(LDSoundEnum::BUTTON);
        LDLinkOpener::Open(_getLinkGame(indexGame));
    });
}

std::string LDMoreGame::_getLinkGame(int indexGame) const {
    return indexGame < static_cast<int>(titles_.size()) ? titles_[indexGame].link : "";
}

void LDMoreGame::Show(bool value) {
    if (_Anim) _Anim->setBool(eng::Animator::kOpen, value);
}

bool LDMoreGame::IsOpen() const {
    return _Anim && _Anim->getBool(eng::Animator::kOpen);
}

}  // namespace TARN::LUDO
