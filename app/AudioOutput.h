#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/LDEnums.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace app {

// The game's sound cues and music through SDL2_mixer. Sounds come from the asset store by
// name; a machine without an audio device plays nothing and says so once.
class AudioOutput {
public:
    // The WAV or OGG bytes of a sound, or null.
    using Source = std::function<const std::string*(std::string_view)>;

    explicit AudioOutput(Source source);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool ok() const { return open_; }
    void play(TARN::LUDO::LDSoundEnum cue);
    // Starts or stops the music loop to follow the switch; cheap to call every frame.
    void followMusic(bool on);

    // The asset name of a cue.
    static std::string soundName(TARN::LUDO::LDSoundEnum cue);
    static constexpr std::string_view kMusicName = "MUSIC";

private:
    Mix_Chunk* chunk(const std::string& name);

    Source source_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    bool musicOn_ = false;
};

}  // namespace app
