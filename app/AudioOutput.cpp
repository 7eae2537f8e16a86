/*
 * Plays short cues and one looping music track from encoded bytes that source_ supplies by name.
 * The constructor decides open_ once, and play and followMusic return at once while it is false.
 * Loaded sounds are kept in chunks_ until the destructor frees them.
 */
#include "app/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "core/EnumNames.h"
#include "engine/Log.h"

namespace app {

AudioOutput::AudioOutput(Source source) : source_(std::move(source)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        eng::Log::warning(std::string("sound: no audio device (") + SDL_GetError() +
                          "); playing silently");
        return;
    }
    open_ = true;
}

AudioOutput::~AudioOutput() {
    if (!open_) return;
    // Playback stops and the sounds are freed before Mix_CloseAudio, because SDL_mixer's objects
    // must not be freed after it closes.
    Mix_HaltChannel(-1);
    if (music_ != nullptr) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c != nullptr) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string AudioOutput::soundName(TARN::LUDO::LDSoundEnum cue) {
    return std::string(TARN::LUDO::EnumName(cue));
}

Mix_Chunk* AudioOutput::chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Mix_Chunk* made = nullptr;
    if (const std::string* bytes = source_ ? source_(name) : nullptr)
        made =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (made == nullptr) eng::Log::warning("sound \"" + name + "\" is missing or unreadable");
    // A failed load is stored as null too, so a missing sound is warned about once and not looked
    // up again.
    chunks_[name] = made;
    return made;
}

void AudioOutput::play(TARN::LUDO::LDSoundEnum cue) {
    if (!open_) return;
    if (Mix_Chunk* c = chunk(soundName(cue))) Mix_PlayChannel(-1, c, 0);
}

void AudioOutput::followMusic(bool on) {
    if (!open_ || on == musicOn_) return;
    musicOn_ = on;
    if (!on) {
        Mix_HaltMusic();
        return;
    }
    // Music is decoded while it plays, so the source's bytes must stay alive and unmoved as long
    // as music_ does.
    if (music_ == nullptr) {
        if (const std::string* bytes = source_ ? source_(kMusicName) : nullptr)
            music_ = Mix_LoadMUS_RW(
                SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    }
    if (music_ != nullptr) Mix_PlayMusic(music_, -1);
}

}  // namespace app
