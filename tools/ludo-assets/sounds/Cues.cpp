/*
 * Scores each member of LDSoundEnum and one music loop as notes on a SoundSynth, and returns them
 * as named WAV data in strings. synthesiseSounds takes the enum's members in list order, has cue
 * build each one, then adds the music last. Each sound gets a synthesiser of its own, so its level
 * is set without regard to the others. SoundSynth drops whatever runs past its buffer, so a longer
 * cue needs a larger number of seconds in its constructor too.
 */
#include <string>
#include <utility>
#include <vector>

#include "core/EnumNames.h"
#include "tools/ludo-assets/sounds/SoundSynth.h"

namespace ludo_assets {

namespace {

using TARN::LUDO::LDSoundEnum;
using Wave = SoundSynth::Wave;
using Note = SoundSynth::Note;

double p(int semitones) {
    return SoundSynth::pitch(semitones);
}

// A plucked tone: quick attack, exponential fall, with a quiet octave above for shine.
void pluck(SoundSynth& s, double at, double length, int semitones, double volume,
           Wave wave = Wave::Triangle) {
    // With a decay of a third of the length, the tone is down to about 5% (e^-3) when the note
    // ends.
    s.add({at, length, p(semitones), 0, volume, wave, 0.004, length / 3, 0.04});
    // Twelve semitones double the frequency. The shorter decay lets this octave die first, so the
    // shine is heard mostly at the pluck.
    s.add({at, length, p(semitones + 12), 0, volume * 0.25, Wave::Sine, 0.004, length / 5, 0.04});
}

// A dice rattle: short noisy clicks, the gaps growing as the die settles.
void rattle(SoundSynth& s, double gap, int clicks, double colour) {
    double at = 0;
    for (int k = 0; k < clicks; ++k) {
        // The volume drops by 0.04 a click, so it stays positive for up to 18 clicks; eight clicks
        // end at 0.42.
        s.add({at, 0.035, colour, 0, 0.7 - 0.04 * k, Wave::Noise, 0.001, 0.012, 0.01});
        s.add({at, 0.03, 1800 + 140.0 * (k % 3), 0, 0.12, Wave::Sine, 0.001, 0.01, 0.01});
        at += gap;
        // From a gap of 0.045, clicks fall at 0, 0.045 and about 0.098 s. Eight of them end near
        // 0.58 s, just inside ROLL_1's 0.6 s.
        gap *= 1.18;
    }
}

// A value with no case yields an empty string, which synthesiseSounds would still list under its
// name.
std::string cue(LDSoundEnum which) {
    switch (which) {
        case LDSoundEnum::BUTTON: {
            SoundSynth s(0.09);
            s.add({0, 0.08, p(15), p(10), 0.5, Wave::Sine, 0.002, 0.025, 0.02});
            return s.wav();
        }
        case LDSoundEnum::WIN: {
            SoundSynth s(1.5);
            const int run[] = {3, 7, 10, 15};
            for (int i = 0; i < 4; ++i) pluck(s, i * 0.12, 0.35, run[i], 0.45);
            // The same four notes return as a chord while the last note of the run still rings;
            // each is quieter because they add up.
            for (int n : {3, 7, 10, 15}) pluck(s, 0.5, 0.95, n, 0.22);
            return s.wav();
        }
        case LDSoundEnum::LOSE: {
            SoundSynth s(1.2);
            const int fall[] = {-2, -5, -9};
            for (int i = 0; i < 3; ++i) pluck(s, i * 0.22, 0.5, fall[i], 0.4, Wave::Sine);
            // Enters at 0.66 s, where a fourth step of 0.22 s would fall, and slides down four
            // semitones.
            s.add({0.66, 0.5, p(-10), p(-14), 0.3, Wave::Sine, 0.01, 0.3, 0.1});
            return s.wav();
        }
        case LDSoundEnum::START: {
            SoundSynth s(0.7);
            pluck(s, 0, 0.18, -2, 0.4, Wave::Square);
            pluck(s, 0.16, 0.5, 3, 0.4, Wave::Square);
            pluck(s, 0.16, 0.5, 7, 0.2);
            return s.wav();
        }
        case LDSoundEnum::ROLL_1: {
            SoundSynth s(0.6);
            rattle(s, 0.045, 8, 2600);
            return s.wav();
        }
        case LDSoundEnum::ROLL_2: {
            SoundSynth s(0.5);
            rattle(s, 0.06, 6, 1900);
            return s.wav();
        }
        case LDSoundEnum::MISS: {
            SoundSynth s(0.3);
            s.add({0, 0.28, 220, 140, 0.6, Wave::Sine, 0.003, 0.1, 0.05});
            s.add({0, 0.05, 500, 0, 0.3, Wave::Noise, 0.001, 0.02, 0.02});
            return s.wav();
        }
        case LDSoundEnum::KICK_OR_END: {
            SoundSynth s(0.4);
            // Decay 0 holds the level until the release, so the rise to three times the pitch
            // stays audible.
            s.add({0, 0.38, 320, 960, 0.45, Wave::Triangle, 0.01, 0, 0.08});
            s.add({0, 0.38, 1500, 4000, 0.15, Wave::Noise, 0.02, 0, 0.1});
            return s.wav();
        }
        case LDSoundEnum::RUN: {
            SoundSynth s(0.07);
            s.add({0, 0.06, p(19), p(22), 0.35, Wave::Sine, 0.002, 0.015, 0.015});
            return s.wav();
        }
        case LDSoundEnum::KICK_CHESS: {
            SoundSynth s(0.35);
            s.add({0, 0.3, 180, 60, 0.8, Wave::Sine, 0.002, 0.09, 0.05});
            s.add({0, 0.12, 1200, 300, 0.4, Wave::Noise, 0.001, 0.04, 0.03});
            return s.wav();
        }
        case LDSoundEnum::WIN_CHESS: {
            SoundSynth s(0.8);
            pluck(s, 0, 0.4, 19, 0.35, Wave::Sine);
            pluck(s, 0.1, 0.65, 26, 0.35, Wave::Sine);
            return s.wav();
        }
    }
    return {};
}

// The background loop: eight bars of a gentle I-vi-IV-V in C at 112 beats a minute, a
// soft bass, plucked arpeggios and a simple tune. Its length is a whole number of bars, so
// it loops without a seam.
std::string music() {
    constexpr double kBeat = 60.0 / 112;
    constexpr int kBars = 8;
    SoundSynth s(kBars * 4 * kBeat);
    // Chord roots (semitones from A4) and their triads.
    const int roots[] = {-9, -12, -16, -14};
    // Row n belongs to roots[n]; change the two tables together.
    const int triads[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
    const int tune[kBars][4] = {{15, 14, 12, 10}, {12, 10, 7, 10},  {8, 10, 12, 15},
                                {14, 12, 10, 7},  {15, 17, 19, 15}, {12, 15, 12, 10},
                                {8, 12, 15, 12},  {14, 10, 7, 10}};
    for (int bar = 0; bar < kBars; ++bar) {
        const int chord = bar % 4;
        const double t0 = bar * 4 * kBeat;
        // Two bass notes a bar, on beats 0 and 2, an octave under the root. The 0.95 leaves a
        // small gap before the next.
        for (int beat = 0; beat < 4; beat += 2)
            s.add({t0 + beat * kBeat, 2 * kBeat * 0.95, p(roots[chord] - 12), 0, 0.32,
                   Wave::Triangle, 0.01, 0, 0.08});
        // Eight eighths over three chord notes run 0 1 2 0 1 2 0 1, starting afresh in each bar.
        for (int eighth = 0; eighth < 8; ++eighth)
            pluck(s, t0 + eighth * kBeat / 2, kBeat * 0.9, triads[chord][eighth % 3], 0.12);
        for (int beat = 0; beat < 4; ++beat)
            pluck(s, t0 + beat * kBeat, kBeat * 0.95, tune[bar][beat], 0.2, Wave::Sine);
    }
    return s.wav();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> synthesiseSounds() {
    std::vector<std::pair<std::string, std::string>> sounds;
    for (const auto& [member, name] : TARN::LUDO::EnumMembers<LDSoundEnum>::list)
        sounds.emplace_back(std::string(name), cue(member));
    sounds.emplace_back("MUSIC", music());
    return sounds;
}

}  // namespace ludo_assets
