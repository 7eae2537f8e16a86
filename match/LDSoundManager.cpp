#include "match/LDSoundManager.h"

#include "board/LDBoardHooks.h"
#include "data/LDDataManager.h"
#include "services/WebConfig.h"

namespace TARN::LUDO {

namespace {

// Tools and board tests run without a profile; their cues follow the output alone.
bool profileReadable() {
    return CORE::WebConfig::Instance().HasPhoneInfos();
}

// The board plays its cues through this hook, installed with the file that plays them.
[[maybe_unused]] const bool hookInstalled = (
    LDBoardHooks::PlayEffect =
        [](LDSoundEnum cue) { LDSoundManager::getInstance()->PlayEffect(cue); },
    true);

}  // namespace

LDSoundManager* LDSoundManager::getInstance() {
    static LDSoundManager instance;
    return &instance;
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
