#pragma once

#include <functional>

#include "core/LDEnums.h"

namespace TARN::LUDO {

// Plays the game's sound cues and the background music, following the profile's sound and
// music switches. The audio output is installed by the front end; without one (headless
// runs) cues are dropped and the music only keeps its playing state.
class LDSoundManager {
public:
    static LDSoundManager* getInstance();

    // Plays the cue once when the sound-effect switch is on (always without a profile).
    void PlayEffect(LDSoundEnum soundEnum);
    // Flip the stored switch; the music switch also starts or stops the music.
    void SwitchCurrentAudio();
    void SwitchCurrentMusic();
    void PlayBackGroundMusic();
    void StopBackGroundMusic();
    // Starts or stops the music by the music switch.
    void showMusicBackGround();
    bool IsMusicPlaying() const { return musicPlaying_; }

    // Where cues go; empty plays nothing.
    std::function<void(LDSoundEnum)> Output;
    // Starts (true) or stops (false) the music loop.
    std::function<void(bool)> MusicOutput;

private:
    bool musicPlaying_ = false;
};

}  // namespace TARN::LUDO
