#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludo_assets {

// A small additive synthesiser for the game's sound cues and music: notes with an
// envelope, pitch sweeps and seeded noise, mixed into 16-bit mono WAV at 44.1 kHz. The same
// score always gives the same bytes.
class SoundSynth {
public:
    static constexpr int kRate = 44100;

    enum class Wave { Sine, Triangle, Square, Noise };
    struct Note {
        double start;             // seconds
        double length;            // seconds
        double frequency;         // Hz at the start
        double endFrequency = 0;  // Hz at the end; 0 keeps the pitch
        double volume = 0.5;
        Wave wave = Wave::Sine;
        double attack = 0.005;  // seconds
        double decay = 0;       // 0: hold until the release; else exponential fall, seconds
        double release = 0.03;  // seconds
    };

    explicit SoundSynth(double seconds) : samples_(static_cast<std::size_t>(seconds * kRate), 0) {}

    void add(const Note& note);
    // The mix, limited so loud chords never clip, as a WAV file.
    std::string wav() const;
    // Frequency of a note by its number of semitones from A4 (440 Hz).
    static double pitch(int semitonesFromA4);

private:
    std::vector<double> samples_;
};

// Every cue of LDSoundEnum by its member name, and "MUSIC", the background loop.
std::vector<std::pair<std::string, std::string>> synthesiseSounds();

}  // namespace ludo_assets
