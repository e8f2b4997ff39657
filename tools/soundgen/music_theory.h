// Keys, chords, voicings and a phrase-building melody writer for the music tracks.
#pragma once

#include "music_mix.h"

#include <array>
#include <utility>
#include <vector>

namespace soundgen::music {

// A key: a tonic and the seven steps of its mode.
struct Key {
    int tonic;                // MIDI note of degree 0
    std::array<int, 7> steps; // semitones above the tonic

    // MIDI note of any scale degree: 7 is the tonic an octave up, -1 the seventh below.
    int pitch(int degree) const;

    static Key major(int tonic) { return {tonic, {0, 2, 4, 5, 7, 9, 11}}; }
    static Key minor(int tonic) { return {tonic, {0, 2, 3, 5, 7, 8, 10}}; }
};

// A chord stacked in thirds on a scale degree.
struct Chord {
    int degree;           // root, 0..6
    bool seventh = false; // add the seventh above the root

    std::vector<int> degrees() const;
    // True if the scale degree (any octave) is one of the chord's tones.
    bool contains(int degree) const;
};

// Chord progression with one chord per bar, repeated as needed.
using Progression = std::vector<Chord>;

// Picks the inversion of the chord nearest the previous voicing and around `centre`
// (a MIDI note), so pads and keys move smoothly from chord to chord.
std::vector<int> voiceChord(const Key& key, const Chord& chord, const std::vector<int>& previous,
                            int centre);

// The chord's root as a bass note in the octave starting at `lowest`.
int bassNote(const Key& key, const Chord& chord, int lowest);

// Tempo and bar arithmetic, 4/4.
struct Grid {
    double bpm;

    double beat() const { return 60.0 / bpm; }
    double bar() const { return 4.0 * beat(); }
    double at(int bar, double beats) const { return (bar * 4.0 + beats) * beat(); }
};

// One bar of melody rhythm: (onset, length) in beats.
using Rhythm = std::vector<std::pair<double, double>>;

struct MelodyStyle {
    int low, high;                // scale-degree range of the tune
    std::vector<Rhythm> rhythms;  // bars to build motifs from
    std::vector<Rhythm> cadences; // closing bars, ending on a long note
    double leapChance = 0.2;      // chance of a jump of a fourth or fifth
    float velocity = 0.8f;
};

// Writes a phrase over the chords (one per bar, bar count a multiple of 2) as
// call, answer, call, closing cadence in two-bar units. Notes start at time 0.
std::vector<Note> composePhrase(Rng& rng, const Key& key, const Progression& chords,
                                const Grid& grid, const MelodyStyle& style);

// The notes moved later by `seconds` and transposed by `semitones`.
std::vector<Note> shifted(std::vector<Note> notes, double seconds, double semitones = 0.0);

} // namespace soundgen::music
