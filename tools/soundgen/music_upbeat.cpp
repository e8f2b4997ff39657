// Track 3: upbeat pop in G major, 140 bpm. Four-on-the-floor drums with claps, a bouncing
// octave bass, off-beat plucked chord stabs, a bright lead tune and a short breakdown.
#include "music_tracks.h"

#include "music_song.h"

namespace soundgen::music {

namespace {

enum class Part { Intro, Verse, Chorus, Break };

struct Section {
    int firstBar, bars;
    Part part;
};

// Writes one bar of drums on 16 steps, with a beat every four. The break returns early with its
// own pattern; the other parts share the kick and hats. Timing and velocity draw from the song's
// random source, so an added hit changes the random values that follow it.
void danceDrums(Song& s, int bar, Part part, bool lastBar, bool firstBar) {
    const Route kickR = Route::make(0.55, 0.0, 0.03);
    const Route clapR = Route::make(0.5, -0.05, 0.3);
    const Route snareR = Route::make(0.35, 0.05, 0.2);
    const Route hatR = Route::make(0.24, 0.3, 0.05);
    const Route openR = Route::make(0.16, -0.25, 0.1);
    const Route crashR = Route::make(0.2, 0.4, 0.2);
    // The intro and the break start without a crash.
    if (firstBar && (part == Part::Verse || part == Part::Chorus))
        cymbal(s.mix, s.step(bar, 0), 0.85f, crashR, s.rng);

    if (part == Part::Break) {
        // No kick; the last bar rolls up into the chorus.
        if (lastBar) {
            for (int st = 0; st < 16; ++st) {
                // Climbs evenly from 0.15 to 0.9, without vel() so that the ramp stays smooth. The
                // kick on each beat uses the same value and grows with the snare.
                float v = 0.15f + 0.75f * float(st) / 15.0f;
                snare(s.mix, s.step(bar, st), v, snareR, s.rng);
                if (st % 4 == 0) kick(s.mix, s.step(bar, st), v, kickR);
            }
        } else {
            // Open hats on the off-beat eighths, steps 2, 6, 10 and 14, are all that marks time
            // here.
            for (int st = 2; st < 16; st += 4)
                hiHat(s.mix, s.step(bar, st), s.vel(0.6f), true, openR, s.rng);
        }
        return;
    }

    for (int q = 0; q < 4; ++q)
        kick(s.mix, s.step(bar, q * 4), s.vel(q % 2 ? 0.85f : 0.95f), kickR);
    if (part != Part::Intro) {
        // The snare doubles the clap on beats two and four. Each hit draws its own timing offset,
        // so the two land a few milliseconds apart at most and sound like one thicker hit.
        clap(s.mix, s.step(bar, 4), s.vel(0.9f), clapR, s.rng);
        clap(s.mix, s.step(bar, 12), s.vel(0.9f), clapR, s.rng);
        snare(s.mix, s.step(bar, 4), s.vel(0.6f), snareR, s.rng);
        snare(s.mix, s.step(bar, 12), s.vel(0.6f), snareR, s.rng);
    }
    const float accent[4] = {0.8f, 0.35f, 0.6f, 0.35f};
    for (int st = 0; st < 16; ++st) {
        bool offEighth = st % 4 == 2;
        // In the chorus the open hat replaces the closed one on these steps; elsewhere they get
        // the 0.6 accent.
        if (offEighth && part == Part::Chorus) {
            hiHat(s.mix, s.step(bar, st), s.vel(0.8f), true, openR, s.rng);
        } else {
            hiHat(s.mix, s.step(bar, st), s.vel(accent[st % 4]), false, hatR, s.rng);
        }
    }
    // Three soft snares lead into the next section on top of the full beat, since the kick and
    // hats carry on.
    if (lastBar && part != Part::Intro)
        for (int st = 13; st < 16; ++st)
            snare(s.mix, s.step(bar, st), s.vel(0.55f), snareR, s.rng);
}

} // namespace

// Picks chords and composes the tunes before anything is played, then fills the mix section by
// section and finishes it. This order keeps the tunes independent of random draws made by the
// arrangement.
Audio sunnyRally() {
    // The length in bars has to equal the end of the form below, 32 + 8 = 40, or notes would wrap
    // onto the start or leave silence at the end. At 140 bpm that is 1,512,000 frames, about 68.6
    // s.
    Song s(140.0, Key::major(55), 40, 0x5A11E);
    // Degrees count from 0 in G major: {0, 4, 5, 3} is G, D, Em, C. The result is copied since
    // choose() refers into a list that ends with this statement.
    const Progression verse =
        s.choose({{{0}, {4}, {5}, {3}}, {{0}, {5}, {3}, {4}}, {{5}, {3}, {0}, {4}}});
    const Progression chorus =
        s.choose({{{3}, {4}, {2}, {5}}, {{3}, {4}, {0}, {0}}, {{3}, {0}, {4}, {5}}});
    // First bar, length and part. The sections join without gaps, and those that carry a tune are
    // eight bars long to fit it.
    const std::vector<Section> form = {
        {0, 4, Part::Intro},  {4, 8, Part::Verse},  {12, 8, Part::Chorus},
        {20, 4, Part::Break}, {24, 8, Part::Verse}, {32, 8, Part::Chorus},
    };

    MelodyStyle chorusStyle;
    chorusStyle.low = 7; // G4
    chorusStyle.high = 16;
    chorusStyle.rhythms = {
        {{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 1}, {2.5, 0.5}, {3, 1}},
        {{0, 0.75}, {0.75, 0.75}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
        {{0, 1}, {1, 0.5}, {1.5, 1.5}, {3, 1}},
        {{0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 2}},
    };
    chorusStyle.cadences = {{{0, 0.5}, {0.5, 0.5}, {1, 3}}, {{0, 1}, {1, 1}, {2, 2}}};
    chorusStyle.leapChance = 0.25;
    chorusStyle.velocity = 0.85f;
    // Copied after the chorus cadences and leap chance are set, so the verse shares them. Its
    // range, 4 to 11, covers MIDI notes 62 to 74.
    MelodyStyle verseStyle = chorusStyle;
    verseStyle.low = 4;
    verseStyle.high = 11;
    verseStyle.rhythms = {
        {{0, 1}, {1.5, 0.5}, {2, 1.5}},
        {{0.5, 0.5}, {1, 1}, {2.5, 1.5}},
        {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 2}},
    };
    verseStyle.velocity = 0.75f;
    // Writes a four-chord progression out twice, because the composer makes one bar per chord and
    // the tunes need eight. The progression must have at least four chords.
    const auto eight = [](const Progression& p) {
        return Progression{p[0], p[1], p[2], p[3], p[0], p[1], p[2], p[3]};
    };
    const std::vector<Note> chorusTune =
        composePhrase(s.rng, s.key, eight(chorus), s.grid, chorusStyle);
    const std::vector<Note> verseTune =
        composePhrase(s.rng, s.key, eight(verse), s.grid, verseStyle);

    BassTone bassTone;
    bassTone.cutoff = 350;
    bassTone.envCutoff = 2200;
    bassTone.envDecay = 0.07;
    bassTone.resonance = 1.4;
    bassTone.sub = 0.5f;
    bassTone.release = 0.03;
    LeadTone leadTone;
    leadTone.saw = 0.4f;
    leadTone.pulse = 0.7f;
    leadTone.cutoff = 2200;
    leadTone.envCutoff = 2800;
    leadTone.vibrato = 0.12;
    PadTone padTone;
    padTone.cutoff = 2000;
    padTone.attack = 0.3;
    padTone.release = 0.8;
    const Route bassR = Route::make(0.55, 0.0);
    const Route stabR = Route::make(0.35, 0.25, 0.25, 0.25);
    const Route arpR = Route::make(0.35, -0.3, 0.3, 0.35);
    const Route leadR = Route::make(0.38, -0.1, 0.2, 0.3);
    const Route padR = Route::make(0.22, 0.0, 0.45);

    std::vector<int> voicing;
    for (const Section& sec : form) {
        // The break borrows the chorus chords; the intro and the verses use the verse chords.
        const bool chorusChords = sec.part == Part::Chorus || sec.part == Part::Break;
        const Progression& prog = chorusChords ? chorus : verse;
        for (int b = 0; b < sec.bars; ++b) {
            const int bar = sec.firstBar + b;
            const Chord& chord = prog[size_t(b) % prog.size()];
            danceDrums(s, bar, sec.part, b == sec.bars - 1, b == 0);
            // Runs in every bar, even where no instrument uses the chord, so the next voicing has
            // a close neighbour to move from.
            voicing = voiceChord(s.key, chord, voicing, 67);
            const int root = bassNote(s.key, chord, 31);

            // The bass rests through the break and the first two bars of the intro.
            if (sec.part != Part::Break && (sec.part != Part::Intro || b >= 2)) {
                for (int e = 0; e < 8; ++e)
                    bass(s.mix,
                         {s.grid.at(bar, e * 0.5), s.grid.beat() * 0.42,
                          double(root + (e % 2) * 12), s.vel(e % 2 ? 0.8f : 0.95f)},
                         bassR, bassTone);
            }
            if (sec.part == Part::Verse || sec.part == Part::Chorus) {
                // Off-beat stabs, strummed a few milliseconds apart.
                for (int st = 2; st < 16; st += 4) {
                    // One timing offset is drawn for the whole stab, so the 6 ms spacing of the
                    // strum stays even; a three-note chord spreads over 12 ms.
                    double at = s.step(bar, st);
                    for (size_t k = 0; k < voicing.size(); ++k)
                        pluck(s.mix,
                              {at + 0.006 * double(k), s.grid.beat() * 0.4, double(voicing[k]),
                               s.vel(0.8f)},
                              stabR, 0.75, s.rng);
                }
            }
            if (sec.part == Part::Chorus || sec.part == Part::Break)
                pad(s.mix, {s.grid.at(bar, 0), s.grid.bar(), 0, 0.7f}, voicing, padR, padTone,
                    s.rng);
            if (sec.part == Part::Break || sec.part == Part::Intro) {
                // Sixteenth-note arpeggio up and down the chord, two octaves.
                const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
                // Works on a copy, because voicing must stay a plain chord for the next bar's
                // voiceChord call. A triad gives six tones, of which the pattern reaches the
                // fifth.
                std::vector<int> tones = voicing;
                for (int n : voicing)
                    tones.push_back(n + 12);
                for (int st = 0; st < 16; ++st) {
                    // The intro plays eighths by skipping odd steps, which leaves the pattern 0,
                    // 2, 4, 2.
                    if (sec.part == Part::Intro && st % 2 == 1) continue;
                    int n = tones[size_t(order[st % 8]) % tones.size()];
                    pluck(s.mix, {s.step(bar, st), s.grid.beat() * 0.3, double(n), s.vel(0.6f)},
                          arpR, 0.6, s.rng);
                }
            }
        }
        const double start = s.grid.at(sec.firstBar, 0);
        if (sec.part == Part::Chorus)
            for (const Note& n : shifted(chorusTune, start))
                lead(s.mix, n, leadR, leadTone);
        // Leaves the first verse, at bar 4, without the lead, so the verse tune is first heard at
        // bar 24.
        if (sec.part == Part::Verse && sec.firstBar > 4)
            for (const Note& n : shifted(verseTune, start))
                lead(s.mix, n, leadR, leadTone);
    }

    Effects fx;
    fx.roomSize = 0.6;
    fx.damping = 0.5;
    fx.reverbLevel = 0.22;
    // Three sixteenths, about 0.32 s, keeps the echoes in time with the beat.
    fx.delaySeconds = s.grid.beat() * 0.75;
    fx.delayFeedback = 0.3;
    fx.delayLevel = 0.3;
    return s.mix.finish(fx, -18.0);
}

} // namespace soundgen::music
