/*
 * Mixes notes into one buffer of samples and writes the result as a WAV file. add sums each note
 * onto what is already there, so notes may overlap; wav sets the level from the finished mix
 * without changing it.
 */
#include "tools/ludo-assets/sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ludo_assets {

namespace {

// A fixed linear congruential generator: noise that is the same on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits map to -1 up to just under 1: 0 gives -1 and 2^23 gives 0. The low bits
        // of such a generator repeat too soon to use.
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

double waveAt(SoundSynth::Wave wave, double phase, Noise& noise) {
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case SoundSynth::Wave::Sine:
            return std::sin(2 * std::numbers::pi * cycle);
        case SoundSynth::Wave::Triangle:
            return 4 * std::abs(cycle - 0.5) - 1;
        case SoundSynth::Wave::Square:
            return cycle < 0.5 ? 0.6 : -0.6;
        case SoundSynth::Wave::Noise:
            return noise.next();
    }
    return 0;
}

// Writes the lowest `bytes` bytes, least significant first, as WAV needs: 44100 in four bytes is
// 44 AC 00 00.
void put16(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

double SoundSynth::pitch(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Expects a frequency above zero, since the sweep divides by it, and no negative start or length.
void SoundSynth::add(const Note& note) {
    const auto first = static_cast<std::size_t>(note.start * kRate);
    const auto count = static_cast<std::size_t>(note.length * kRate);
    const double endFrequency = note.endFrequency > 0 ? note.endFrequency : note.frequency;
    // Seeding from pitch and start makes clicks at different times differ, yet repeat exactly on
    // each run.
    Noise noise(static_cast<std::uint32_t>(note.frequency * 7919 + note.start * 104729));
    double phase = 0, smoothed = 0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double along = note.length > 0 ? t / note.length : 1;
        // Exponential sweeps sound even across octaves.
        const double frequency = note.frequency * std::pow(endFrequency / note.frequency, along);
        // Adding up the phase keeps the wave continuous while the frequency sweeps.
        phase += frequency / kRate;
        double envelope = std::min(1.0, t / note.attack);
        if (note.decay > 0) envelope *= std::exp(-t / note.decay);
        envelope *= std::clamp((note.length - t) / note.release, 0.0, 1.0);
        double value = waveAt(note.wave, phase, noise);
        if (note.wave == Wave::Noise) {
            // Noise is coloured by a one-pole low-pass at the note's frequency.
            const double a = std::min(1.0, 2 * std::numbers::pi * frequency / kRate);
            // At 2600 Hz a is about 0.37; from about 7019 Hz it is capped at 1 and the noise
            // passes unfiltered.
            smoothed += a * (value - smoothed);
            value = smoothed * 1.5;
        }
        samples_[first + i] += note.volume * envelope * value;
    }
}

std::string SoundSynth::wav() const {
    double peak = 0;
    for (double s : samples_) peak = std::max(peak, std::abs(s));
    // Only turns down: a peak of 1.2 gives 0.75, while a quiet mix keeps its level.
    const double gain = peak > 0.9 ? 0.9 / peak : 1.0;
    const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36.
    put16(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put16(out, 16, 4);
    put16(out, 1, 2);  // PCM
    put16(out, 1, 2);  // mono
    put16(out, kRate, 4);
    put16(out, kRate * 2, 4);
    put16(out, 2, 2);
    put16(out, 16, 2);
    out += "data";
    put16(out, dataBytes, 4);
    for (double s : samples_) {
        const auto v =
            static_cast<std::int16_t>(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767));
        put16(out, static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

}  // namespace ludo_assets
