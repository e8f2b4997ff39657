// Track 1: a driving rock groove in E minor, 126 bpm. Drums, eighth-note bass, palm-muted
// guitar in the verses, open power chords and a lead tune in the choruses, and a half-time
// bridge with a pad and plucked arpeggios.
#include "music_tracks.h"

#include "music_song.h"

namespace soundgen::music {

namespace {

enum class Part { Intro, Verse, Chorus, Bridge };

struct Section {
    int firstBar, bars;
    Part part;
};

// Writes one bar of drums on a grid of 16 steps, where 0, 4, 8 and 12 are the beats. Every step()
// and vel() call draws from the song's shared random source, so adding or moving a hit also
// changes the random values of everything written after it.
void rockDrums(Song& s, int bar, Part part, bool lastBar, bool firstBar) {
    const Route kickR = Route::make(0.6, 0.0, 0.04);
    const Route snareR = Route::make(0.7, 0.05, 0.3);
    const Route hatR = Route::make(0.32, 0.35, 0.05);
    const Route crashR = Route::make(0.2, -0.4, 0.2);
    // Placed before the bridge branch so that the bridge opens with a crash too.
    if (firstBar && part != Part::Intro) cymbal(s.mix, s.step(bar, 0), 0.9f, crashR, s.rng);

    if (part == Part::Bridge) {
        // Half time: kick on one, snare on three, quiet quarter hats; builds up at the end.
        kick(s.mix, s.step(bar, 0), s.vel(0.9f), kickR);
        if (bar % 2 == 1) kick(s.mix, s.step(bar, 10), s.vel(0.7f), kickR);
        for (int q = 0; q < 16; q += 4)
            hiHat(s.mix, s.step(bar, q), s.vel(0.5f), false, hatR, s.rng);
        if (lastBar) {
            for (int st = 0; st < 16; ++st)
                snare(s.mix, s.step(bar, st), 0.2f + 0.7f * float(st) / 15.0f, snareR, s.rng);
        } else {
            snare(s.mix, s.step(bar, 8), s.vel(0.85f), snareR, s.rng);
        }
        return;
    }

    kick(s.mix, s.step(bar, 0), s.vel(1.0f), kickR);
    kick(s.mix, s.step(bar, 8), s.vel(0.9f), kickR);
    if (!lastBar) kick(s.mix, s.step(bar, 10), s.vel(0.75f), kickR);
    // A pickup one sixteenth before beat three, in every second bar, to vary the groove.
    if (bar % 2 == 1 && !lastBar) kick(s.mix, s.step(bar, 7), s.vel(0.6f), kickR);
    snare(s.mix, s.step(bar, 4), s.vel(0.9f), snareR, s.rng);
    const bool open = part == Part::Chorus;
    for (int st = 0; st < 16; st += 2) {
        // The hats stop where the snare fill starts, on beat four.
        if (lastBar && st >= 12) break;
        bool offBeat = st % 4 == 2;
        hiHat(s.mix, s.step(bar, st), s.vel(offBeat ? 0.55f : 0.85f), open && offBeat, hatR, s.rng);
    }
    if (lastBar) {
        // Fill into the next section.
        for (int st = 12; st < 16; ++st)
            snare(s.mix, s.step(bar, st), 0.5f + 0.12f * float(st - 12), snareR, s.rng);
    } else {
        snare(s.mix, s.step(bar, 12), s.vel(0.9f), snareR, s.rng);
    }
}

} // namespace

// Chooses the chords and composes both tunes first, then writes the sections bar by bar, and
// applies the effects last. The tunes draw their random values before any drum or instrument does,
// so changes to the arrangement loop leave them as they are.
Audio drivingRock() {
    // The 40 bars have to match the end of the form below (32 + 8), because the mix is exactly
    // that long and later notes would wrap onto the start. At this tempo the loop is 1,680,000
    // frames.
    Song s(126.0, Key::minor(52), 40, 0x40C4);
    // Chords are scale degrees counted from 0, so {0, 5, 2, 6} is Em, C, G, D. The choice is
    // copied because choose() returns a reference into a temporary list.
    const Progression verse =
        s.choose({{{0}, {5}, {2}, {6}}, {{0}, {3}, {5}, {6}}, {{0}, {6}, {5}, {6}}});
    const Progression chorus =
        s.choose({{{5}, {6}, {0}, {0}}, {{2}, {6}, {5}, {5}}, {{5}, {2}, {6}, {0}}});
    // Each entry is first bar, number of bars and part; the sections follow one another without
    // gaps. Verses and choruses last eight bars, the length of the composed tunes.
    const std::vector<Section> form = {
        {0, 4, Part::Intro},  {4, 8, Part::Verse},   {12, 8, Part::Chorus},
        {20, 8, Part::Verse}, {28, 4, Part::Bridge}, {32, 8, Part::Chorus},
    };

    MelodyStyle chorusStyle;
    chorusStyle.low = 7; // E4
    chorusStyle.high = 15;
    chorusStyle.rhythms = {
        {{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
        {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2.5, 1.5}},
        {{0, 2}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
        {{0.5, 0.5}, {1, 0.5}, {1.5, 1}, {3, 1}},
    };
    chorusStyle.cadences = {{{0, 1}, {1, 3}}, {{0, 0.5}, {0.5, 0.5}, {1, 3}}, {{0, 4}}};
    chorusStyle.velocity = 0.85f;
    // Starts from a copy, so the verse keeps the chorus cadences and leap chance; its range of 4
    // to 11 lies lower, at MIDI notes 59 to 71.
    MelodyStyle verseStyle = chorusStyle;
    verseStyle.low = 4;
    verseStyle.high = 11;
    verseStyle.rhythms = {
        {{0, 1}, {1, 1}, {2, 2}},
        {{0.5, 0.5}, {1, 1}, {2, 1.5}},
        {{0, 3}},
        {{0, 0.5}, {0.5, 0.5}, {1, 1}, {3, 1}},
    };
    verseStyle.velocity = 0.7f;
    // The phrase gets one bar per chord, so the four-chord loop is written out twice to get an
    // eight-bar tune.
    const std::vector<Note> chorusTune = composePhrase(
        s.rng, s.key,
        {chorus[0], chorus[1], chorus[2], chorus[3], chorus[0], chorus[1], chorus[2], chorus[3]},
        s.grid, chorusStyle);
    const std::vector<Note> verseTune = composePhrase(
        s.rng, s.key,
        {verse[0], verse[1], verse[2], verse[3], verse[0], verse[1], verse[2], verse[3]}, s.grid,
        verseStyle);

    BassTone bassTone;
    bassTone.cutoff = 320;
    bassTone.envCutoff = 1400;
    bassTone.drive = 2.0;
    LeadTone leadTone;
    leadTone.cutoff = 1500;
    leadTone.envCutoff = 1800;
    PadTone padTone;
    padTone.cutoff = 1500;
    const Route bassR = Route::make(0.6, 0.0);
    const Route guitarR = Route::make(0.45, 0.0, 0.08);
    const Route leadR = Route::make(0.45, 0.12, 0.25, 0.25);
    const Route padR = Route::make(0.22, 0.0, 0.5);
    const Route pluckR = Route::make(0.6, -0.3, 0.3, 0.3);

    const double eighth = s.grid.beat() / 2;
    // Kept across bars and sections so that each chord is voiced close to the one before; it is
    // empty for the first bar, which is then placed by the centre note alone.
    std::vector<int> voicing;
    for (const Section& sec : form) {
        const Progression& prog = sec.part == Part::Chorus ? chorus : verse;
        for (int b = 0; b < sec.bars; ++b) {
            const int bar = sec.firstBar + b;
            // Counted from the start of the section, so the chords line up with the tune, which
            // was composed over the same sequence from its first bar.
            const Chord& chord = prog[size_t(b) % prog.size()];
            rockDrums(s, bar, sec.part, b == sec.bars - 1, b == 0);
            // The bass root falls in 28..39 and the guitar root in 40..51, so the guitar sits
            // exactly an octave above: E gives 28 and 40.
            const int low = bassNote(s.key, chord, 28);
            const int guitar = bassNote(s.key, chord, 40);
            voicing = voiceChord(s.key, chord, voicing, 64);

            if (sec.part == Part::Bridge) {
                bass(s.mix, {s.grid.at(bar, 0), s.grid.bar() * 0.95, double(low), 0.8f}, bassR,
                     bassTone);
                pad(s.mix, {s.grid.at(bar, 0), s.grid.bar(), 0, 0.8f}, voicing, padR, padTone,
                    s.rng);
                // Indexes into the voicing, which has three notes because none of the progressions
                // above uses sevenths.
                const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
                for (int e = 0; e < 8; ++e)
                    pluck(s.mix,
                          {s.grid.at(bar, e * 0.5), eighth * 1.5,
                           double(voicing[size_t(order[e])] + 12), s.vel(0.7f)},
                          pluckR, 0.5, s.rng);
                continue;
            }

            // The bass stays out for the first two bars of the intro.
            if (sec.part != Part::Intro || b >= 2) {
                for (int e = 0; e < 8; ++e) {
                    int n = (sec.part == Part::Chorus && e == 7) ? low + 12 : low;
                    bass(s.mix, {s.grid.at(bar, e * 0.5), eighth * 0.8, double(n), s.vel(0.9f)},
                         bassR, bassTone);
                }
            }
            if (sec.part == Part::Verse) {
                // Accents on eighths 0, 3 and 6 group the bar as 3 + 3 + 2.
                const float accent[8] = {1.0f, 0.6f, 0.6f, 1.0f, 0.6f, 0.6f, 1.0f, 0.65f};
                for (int e = 0; e < 8; ++e)
                    powerChord(
                        s.mix,
                        {s.grid.at(bar, e * 0.5), eighth * 0.7, double(guitar), s.vel(accent[e])},
                        guitarR, true, s.rng);
            } else if (sec.part == Part::Chorus) {
                powerChord(s.mix, {s.grid.at(bar, 0), s.grid.beat() * 2.4, double(guitar), 0.75f},
                           guitarR, false, s.rng);
                // The first chord ends at beat 2.4 and this one at 3.9, leaving a short gap before
                // each new strike.
                powerChord(s.mix, {s.grid.at(bar, 2.5), s.grid.beat() * 1.4, double(guitar), 0.65f},
                           guitarR, false, s.rng);
                pad(s.mix, {s.grid.at(bar, 0), s.grid.bar(), 0, 0.45f}, voicing, padR, padTone,
                    s.rng);
            } else if (b >= 2) {
                // Reached in the intro alone, since the bridge has already continued; held chords
                // join the bass from its third bar.
                powerChord(s.mix, {s.grid.at(bar, 0), s.grid.bar() * 0.9, double(guitar), 0.6f},
                           guitarR, false, s.rng);
            }
        }
        const double start = s.grid.at(sec.firstBar, 0);
        if (sec.part == Part::Chorus)
            for (const Note& n : shifted(chorusTune, start))
                lead(s.mix, n, leadR, leadTone);
        // The first verse, at bar 4, stays without a tune; the one at bar 20 gets it.
        if (sec.part == Part::Verse && sec.firstBar > 4)
            for (const Note& n : shifted(verseTune, start))
                lead(s.mix, n, leadR, leadTone);
    }

    Effects fx;
    fx.roomSize = 0.7;
    fx.damping = 0.5;
    fx.reverbLevel = 0.28;
    // Three sixteenths, about 0.36 s, so the echoes fall on the beat grid.
    fx.delaySeconds = s.grid.beat() * 0.75;
    fx.delayFeedback = 0.3;
    fx.delayLevel = 0.35;
    return s.mix.finish(fx, -18.0);
}

} // namespace soundgen::music
