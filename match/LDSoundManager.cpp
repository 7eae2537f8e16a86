#include "match/LDSoundManager.h"

#include "board/LDBoardHooks.h"
#include "data/LDDataManager.h"
#include "engine/Context.h"
#include "services/LDServiceHooks.h"
#include "services/WebConfig.h"

namespace TARN::LUDO {

namespace {

// Tools and board tests run without a profile; their cues follow the output alone.
bool profileReadable() {
    return CORE::WebConfig::Instance().HasPhoneInfos();
}

// The board and the popups below it play their cues through these hooks, installed with
// the file that plays them.
void play(LDSoundEnum cue) {
    LDSoundManager::getInstance()->PlayEffect(cue);
}
[[maybe_unused]] const bool hooksInstalled =
    (LDBoardHooks::PlayEffect = play, LDServiceHooks::PlayEffect = play, true);

}  // namespace

LDSoundManager* LDSoundManager::getInstance() {
    return &eng::Context::current().get<LDSoundManager>();
}

void LDSoundManager::PlayEffect(LDSoundEnum soundEnum) {
    if (profileReadable() && !LDDataManager::getAudio()) return;
    if (Output) Output(soundEnum);
}

void LDSoundManager::SwitchCurrentAudio() {
    LDDataManager::setAudio(!LDDataManager::getAudio());
}

void LDSoundManager::SwitchCurrentMusic() {
    LDDataManager::setMusic(!LDDataManager::getMusic());
    showMusicBackGround();
}

void LDSoundManager::PlayBackGroundMusic() {
    if (musicPlaying_) return;
    musicPlaying_ = true;
    if (MusicOutput) MusicOutput(true);
}

void LDSoundManager::StopBackGroundMusic() {
    if (!musicPlaying_) return;
    musicPlaying_ = false;
    if (MusicOutput) MusicOutput(false);
}

void LDSoundManager::showMusicBackGround() {
    if (LDDataManager::getMusic())
        PlayBackGroundMusic();
    else
        StopBackGroundMusic();
}

}  // namespace TARN::LUDO
