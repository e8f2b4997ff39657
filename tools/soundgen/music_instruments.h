// The synthesiser's instruments. Each call renders one hit or one note into the mix.
#pragma once

#include "music_mix.h"

namespace soundgen::music {

// Drums, all from noise and swept sines. `at` is in seconds.
void kick(Mix& mix, double at, float velocity, const Route& route);
void snare(Mix& mix, double at, float velocity, const Route& route, Rng& rng);
void clap(Mix& mix, double at, float velocity, const Route& route, Rng& rng);
void hiHat(Mix& mix, double at, float velocity, bool open, const Route& route, Rng& rng);
void cymbal(Mix& mix, double at, float velocity, const Route& route, Rng& rng);
void shaker(Mix& mix, double at, float velocity, const Route& route, Rng& rng);

// Filtered saw bass with a sine underneath.
struct BassTone {
    double cutoff = 250.0;   // Hz, resting filter cutoff
    double envCutoff = 1200; // Hz added at the start of each note
    double envDecay = 0.12;  // seconds
    double resonance = 1.1;  // filter Q
    float sub = 0.6f;        // sine level under the saw
    double release = 0.05;   // seconds
    double drive = 1.5;      // soft saturation
};
void bass(Mix& mix, const Note& note, const Route& route, const BassTone& tone);

// Slow, wide chord pad from detuned saws.
struct PadTone {
    double cutoff = 1200.0; // Hz
    double attack = 0.6;    // seconds
    double release = 1.2;   // seconds
    double detune = 9.0;    // cents between the voices
    float warmth = 0.4f;    // triangle under the saws: softer when higher
};
// One chord through one filter; `chord.pitch` is unused, `pitches` gives the notes.
void pad(Mix& mix, const Note& chord, const std::vector<int>& pitches, const Route& route,
         const PadTone& tone, Rng& rng);

// Plucked string (Karplus-Strong); brightness 0..1.
void pluck(Mix& mix, const Note& note, const Route& route, double brightness, Rng& rng);

// Two-operator FM electric piano.
void electricPiano(Mix& mix, const Note& note, const Route& route);

// FM bell with a long ring.
void bell(Mix& mix, const Note& note, const Route& route);

// Monophonic lead: saw and pulse through a swept filter, with delayed vibrato.
struct LeadTone {
    float saw = 0.7f;
    float pulse = 0.4f;
    double cutoff = 1800.0;    // Hz
    double envCutoff = 2200.0; // Hz added at note start
    double vibrato = 0.18;     // semitones
    double attack = 0.01;      // seconds
    double release = 0.12;     // seconds
};
void lead(Mix& mix, const Note& note, const Route& route, const LeadTone& tone);

// Double-tracked overdriven power chord (root, fifth, octave); muted chugs are short and dark.
void powerChord(Mix& mix, const Note& root, const Route& route, bool muted, Rng& rng);

} // namespace soundgen::music
