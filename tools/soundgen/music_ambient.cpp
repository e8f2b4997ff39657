// Track 2: relaxed ambient in D major, 72 bpm. Seventh-chord pads over a soft sub bass,
// an electric-piano arpeggio drifting through echoes, a bell tune and gentle percussion in
// the middle of the loop.
#include "music_tracks.h"

#include "music_song.h"

namespace soundgen::music {

namespace {

// The part of a section picks its chords, the density of the keys, and whether drums and bell
// play.
enum class Part { Open, Tune, Return };

// Bars are counted from the start of the song, and the form has to cover them without gaps: 0 to
// 7, 8 to 15, 16 to 23.
struct Section {
    int firstBar, bars;
    Part part;
};

void softDrums(Song& s, int bar, bool lastBar) {
    const Route kickR = Route::make(0.5, 0.0, 0.1);
    const Route clapR = Route::make(0.28, 0.1, 0.7);
    const Route shakerR = Route::make(0.3, 0.4, 0.2);
    kick(s.mix, s.step(bar, 0), s.vel(0.75f), kickR);
    // Steps are sixteenths, so this kick falls two after the clap on 8. Leaving it out thins the
    // last bar before a change.
    if (!lastBar) kick(s.mix, s.step(bar, 10), s.vel(0.5f), kickR);
    clap(s.mix, s.step(bar, 8), s.vel(0.5f), clapR, s.rng);
    // Lazy swung shaker eighths, the off-beats pushed late.
    const double swing = 0.35; // sixteenths
    // The delay applies to odd eighths only: e = 3 lands on step 6.35 instead of 6, about 73 ms
    // late at 72 bpm.
    for (int e = 0; e < 8; ++e) {
        bool off = e % 2 == 1;
        shaker(s.mix, s.step(bar, e * 2 + (off ? swing : 0.0)), s.vel(off ? 0.7f : 0.4f), shakerR,
               s.rng);
    }
}

} // namespace

Audio ambientDrift() {
    Song s(72.0, Key::major(50), 24, 0xA3B1E7);
    const Progression open = s.choose({
        {{0, true}, {3, true}, {5, true}, {4, false}},
        {{0, true}, {5, true}, {3, true}, {4, false}},
        {{3, true}, {0, true}, {5, true}, {4, false}},
    });
    const Progression tune = s.choose({
        {{3, true}, {2, true}, {5, true}, {4, false}},
        {{5, true}, {3, true}, {0, true}, {4, false}},
        {{1, true}, {4, false}, {0, true}, {5, true}},
    });
    const std::vector<Section> form = {
        {0, 8, Part::Open},
        {8, 8, Part::Tune},
        {16, 8, Part::Return},
    };

    MelodyStyle bellStyle;
    bellStyle.low = 7; // D4, played an octave up
    // One octave above low, so after the shift by 12 semitones the bell stays between D5 and D6.
    bellStyle.high = 14;
    // Pairs are onset and length in beats. Each pattern ends at beat 4, and {1, 3} rests on the
    // first beat.
    bellStyle.rhythms = {
        {{0, 3}, {3, 1}},       {{0, 2}, {2, 2}},         {{1, 3}},
        {{0, 1.5}, {1.5, 2.5}}, {{0, 1}, {1, 1}, {2, 2}},
    };
    bellStyle.cadences = {{{0, 4}}, {{0, 2}, {2, 2}}};
    bellStyle.leapChance = 0.3;
    bellStyle.velocity = 0.7f;
    // The phrases span eight bars, while the pads wrap a four-chord progression with a modulo.
    // Repeating it here gives both the same chord in each bar.
    const auto eight = [](const Progression& p) {
        return Progression{p[0], p[1], p[2], p[3], p[0], p[1], p[2], p[3]};
    };
    // Each phrase is composed over the chords its section will play, tune for Tune and open for
    // Return. If the choice of prog below changes, these must follow.
    const std::vector<Note> tuneB = composePhrase(s.rng, s.key, eight(tune), s.grid, bellStyle);
    const std::vector<Note> tuneC = composePhrase(s.rng, s.key, eight(open), s.grid, bellStyle);

    PadTone padTone;
    padTone.cutoff = 900;
    padTone.attack = 1.2;
    padTone.release = 2.0;
    padTone.detune = 7;
    padTone.warmth = 0.6f;
    BassTone subTone;
    subTone.cutoff = 160;
    subTone.envCutoff = 250;
    subTone.envDecay = 0.3;
    subTone.resonance = 0.8;
    subTone.sub = 1.0f;
    subTone.drive = 1.0;
    subTone.release = 0.4;
    const Route padR = Route::make(0.4, 0.0, 0.6);
    const Route bassR = Route::make(0.5, 0.0);
    const Route bellR = Route::make(0.2, -0.15, 0.45, 0.4);

    const std::vector<std::vector<int>> arpeggios = {
        {0, 1, 2, 3, 4, 3, 2, 1},
        {0, 2, 1, 3, 2, 4, 3, 1},
        {0, 2, 4, 2, 1, 3, 4, 3},
    };
    // Kept outside both loops, so each chord is voiced with the previous one at hand, even across
    // a section border. It is empty for the first chord.
    std::vector<int> voicing;
    for (const Section& sec : form) {
        const Progression& prog = sec.part == Part::Tune ? tune : open;
        // Drawn once per section, so the figure stays the same for its eight bars.
        const std::vector<int>& arp = arpeggios[size_t(s.rng.below(int(arpeggios.size())))];
        for (int b = 0; b < sec.bars; ++b) {
            const int bar = sec.firstBar + b;
            const Chord& chord = prog[size_t(b) % prog.size()];
            voicing = voiceChord(s.key, chord, voicing, 62);
            pad(s.mix, {s.grid.at(bar, 0), s.grid.bar(), 0, 0.8f}, voicing, padR, padTone, s.rng);
            bass(s.mix,
                 {s.grid.at(bar, 0), s.grid.bar() * 0.9, double(bassNote(s.key, chord, 38)), 0.8f},
                 bassR, subTone);

            // Keys: eighth notes an octave above the pad, quarters while the bell sings.
            std::vector<int> tones;
            for (int n : voicing)
                tones.push_back(n + 12);
            // A top note, the lowest voice two octaves up, gives the arpeggios something for index
            // 4. A three-note voicing yields only four tones, and the modulo below then turns 4
            // into 0.
            tones.push_back(voicing[0] + 24);
            const int stride = sec.part == Part::Tune ? 2 : 1;
            // With stride 2 only the even entries of the figure sound: {0, 1, 2, 3, 4, 3, 2, 1}
            // becomes 0, 2, 4, 2.
            for (int e = 0; e < 8; e += stride) {
                int n = tones[size_t(arp[size_t(e)]) % tones.size()];
                float v = s.vel(e % 4 == 0 ? 0.6f : 0.45f);
                Route keysR = Route::make(0.2, e % 2 ? 0.35 : -0.35, 0.35, 0.45);
                electricPiano(s.mix, {s.step(bar, e * 2, 4.0), s.grid.beat() * 0.9, double(n), v},
                              keysR);
            }
            // In Return the drums play for b = 0 to 5 and leave the last two bars bare. Their
            // closing bar is therefore b = 5 there, but b = 7 in Tune.
            bool drums = (sec.part == Part::Tune) || (sec.part == Part::Return && b < sec.bars - 2);
            if (drums)
                softDrums(s, bar,
                          b == sec.bars - 1 || (sec.part == Part::Return && b == sec.bars - 3));
        }
        const double start = s.grid.at(sec.firstBar, 0);
        // The phrases are composed from time zero, so they are moved to the section's start, once
        // per section and outside the bar loop.
        if (sec.part == Part::Tune)
            for (const Note& n : shifted(tuneB, start, 12))
                bell(s.mix, n, bellR);
        if (sec.part == Part::Return)
            for (const Note& n : shifted(tuneC, start, 12))
                bell(s.mix, n, bellR);
    }

    Effects fx;
    fx.roomSize = 0.88;
    fx.damping = 0.35;
    fx.reverbLevel = 0.45;
    // Three quarters of a beat is 0.625 s at 72 bpm, so echoes of the eighth-note keys fall
    // between the notes.
    fx.delaySeconds = s.grid.beat() * 0.75;
    fx.delayFeedback = 0.45;
    fx.delayLevel = 0.45;
    return s.mix.finish(fx, -20.0);
}

} // namespace soundgen::music
