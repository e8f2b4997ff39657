/*
 * Turns scale degrees into pitches, voicings and whole melodies. Everything is worked out in
 * degrees, which may be negative or run past 6, and becomes MIDI notes through the key at the end.
 * A melody is built from two-bar units by one writer that remembers its last degree and direction,
 * so the units have to be produced in playing order. Voicing a chord takes the previous voicing as
 * input, which lets callers chain chords smoothly.
 */
#include "music_theory.h"

#include <algorithm>
#include <cstdlib>

namespace soundgen::music {

namespace {

// Rounds down for negative values too, where plain division would round toward zero: -1 / 7 gives
// -1, so wrap7(-1) is 6, the seventh of the octave below. The divisor must be positive.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int wrap7(int d) {
    return d - 7 * floorDiv(d, 7);
}

// A melody note while composing: beats from the start of its two-bar unit and a degree.
struct Tone {
    double onset, length;
    int degree;
};

// The chord tone nearest `degree` inside [low, high]; ties go in `preferDirection`.
int nearestChordTone(const Chord& chord, int degree, int preferDirection, int low, int high) {
    // Searches outward, trying the preferred side first at each distance. If the range holds no
    // chord tone within 13 steps, the clamped degree is returned, which may lie outside the chord.
    for (int d = 0; d < 14; ++d) {
        int first = degree + (preferDirection >= 0 ? d : -d);
        int second = degree - (preferDirection >= 0 ? d : -d);
        if (first >= low && first <= high && chord.contains(first)) return first;
        if (second >= low && second <= high && chord.contains(second)) return second;
    }
    return std::clamp(degree, low, high);
}

// Makes melody units one after another, carrying the current degree and direction from each to the
// next. The random source, chords and style are held by reference and must outlive the writer.
class PhraseWriter {
public:
    PhraseWriter(Rng& rng, const Progression& chords, const MelodyStyle& style)
        : rng_(rng), chords_(chords), style_(style), current_((style.low + style.high) / 2) {}

    // Fresh pitches over a rhythm that starts at `bar`.
    std::vector<Tone> invent(const Rhythm& rhythm, int bar, bool closing) {
        std::vector<Tone> out;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            auto [onset, length] = rhythm[i];
            const Chord& chord = chordAt(bar, onset);
            // Notes on beats one and three, or at least 1.5 beats long, are pulled onto a chord
            // tone; the others may be passing notes.
            bool strong = std::fmod(onset, 2.0) == 0.0 || length >= 1.5;
            int degree = std::clamp(reflect(current_ + step()), style_.low, style_.high);
            if (strong)
                degree = nearestChordTone(chord, degree, direction_, style_.low, style_.high);
            if (closing && i + 1 == rhythm.size()) degree = closeOn(chord, degree);
            // A repeated note keeps the old direction. This has to run before the current degree
            // is overwritten.
            direction_ = degree > current_ ? 1 : degree < current_ ? -1 : direction_;
            current_ = degree;
            out.push_back({onset, length, degree});
        }
        return out;
    }

    // Replays tones first written at `fromBar` over the chords at `toBar`, keeping their
    // shape relative to each chord's root.
    std::vector<Tone> replay(const std::vector<Tone>& tones, int fromBar, int toBar) {
        std::vector<Tone> out;
        for (const Tone& t : tones) {
            const Chord& from = chordAt(fromBar, t.onset);
            const Chord& to = chordAt(toBar, t.onset);
            int degree = t.degree;
            if (from.degree != to.degree) {
                int shift = wrap7(to.degree - from.degree);
                // Takes the shorter way round: from degree 0 to 5 moves down 2 instead of up 5, so
                // shifts stay within -3..3.
                if (shift > 3) shift -= 7;
                degree = std::clamp(reflect(degree + shift), style_.low, style_.high);
                bool strong = std::fmod(t.onset, 2.0) == 0.0 || t.length >= 1.5;
                if (strong) degree = nearestChordTone(to, degree, 0, style_.low, style_.high);
            }
            out.push_back({t.onset, t.length, degree});
        }
        // Lets the next invented unit continue from where the replay ended.
        if (!out.empty()) current_ = out.back().degree;
        return out;
    }

    const Rhythm& anyRhythm() {
        return style_.rhythms[size_t(rng_.below(int(style_.rhythms.size())))];
    }
    const Rhythm& anyCadence() {
        return style_.cadences[size_t(rng_.below(int(style_.cadences.size())))];
    }

private:
    const Chord& chordAt(int bar, double onset) const {
        // Onsets from 4 to 8 belong to the unit's second bar: bar 2 with onset 5 uses chord 3. The
        // progression repeats if it is shorter.
        return chords_[size_t(bar + int(onset / 4.0)) % chords_.size()];
    }

    // Mostly steps, sometimes a leap; drifts back toward the middle of the range.
    int step() {
        int mid = (style_.low + style_.high) / 2;
        int dir = rng_.chance(current_ > mid + 2 ? 0.7 : current_ < mid - 2 ? 0.3 : 0.5) ? -1 : 1;
        // A leap is 3 or 4 degrees, a fourth or a fifth.
        if (rng_.chance(style_.leapChance)) return dir * (3 + rng_.below(2));
        const int sizes[6] = {0, 1, 1, 1, 2, 2};
        return dir * sizes[rng_.below(6)];
    }

    // Folds an overshoot back into the range: with 7..15, 17 becomes 13. Callers clamp afterwards
    // in case the fold overshoots the other end.
    int reflect(int degree) const {
        if (degree > style_.high) degree = 2 * style_.high - degree;
        if (degree < style_.low) degree = 2 * style_.low - degree;
        return degree;
    }

    // A phrase ends on the chord's root, or its fifth if that is much closer.
    int closeOn(const Chord& chord, int degree) const {
        int best = nearestChordTone(chord, degree, 0, style_.low, style_.high), bestCost = 99;
        for (int d = std::max(degree - 4, style_.low); d <= std::min(degree + 4, style_.high);
             ++d) {
            int rel = wrap7(d - chord.degree);
            if (rel != 0 && rel != 4) continue;
            // The fifth costs 2 extra. Over a chord on 0, degree 11 is itself the fifth at cost 2
            // and beats the root at 14, which costs 3.
            int cost = std::abs(d - degree) + (rel == 4 ? 2 : 0);
            if (cost < bestCost) best = d, bestCost = cost;
        }
        return best;
    }

    Rng& rng_;
    const Progression& chords_;
    const MelodyStyle& style_;
    int current_;
    int direction_ = 1;
};

// Two bars of rhythm as one unit.
Rhythm joined(const Rhythm& first, const Rhythm& second) {
    Rhythm r = first;
    for (auto [onset, length] : second)
        r.push_back({onset + 4.0, length});
    return r;
}

} // namespace

// In minor on 52, degree -1 is 52 - 12 + 10 = 50.
int Key::pitch(int degree) const {
    return tonic + 12 * floorDiv(degree, 7) + steps[size_t(wrap7(degree))];
}

// Degrees are left unwrapped, so a chord on 6 gives 6, 8, 10 and its pitches rise in order, as
// voiceChord needs.
std::vector<int> Chord::degrees() const {
    std::vector<int> d = {degree, degree + 2, degree + 4};
    if (seventh) d.push_back(degree + 6);
    return d;
}

bool Chord::contains(int d) const {
    int rel = wrap7(d - degree);
    return rel == 0 || rel == 2 || rel == 4 || (seventh && rel == 6);
}

// Tries each inversion in six octaves and keeps the cheapest. The cost is half the distance of the
// average note from the centre, plus the semitones each voice moves. With no previous voicing and
// centre 64, E minor becomes 59, 64, 67, whose average is 0.67 away.
std::vector<int> voiceChord(const Key& key, const Chord& chord, const std::vector<int>& previous,
                            int centre) {
    std::vector<int> base;
    for (int d : chord.degrees())
        base.push_back(key.pitch(d));
    std::vector<int> best;
    double bestCost = 1e9;
    for (int octave = -3; octave <= 2; ++octave) {
        for (size_t inversion = 0; inversion < base.size(); ++inversion) {
            std::vector<int> v;
            for (size_t i = 0; i < base.size(); ++i) {
                int n = base[(i + inversion) % base.size()] + 12 * octave;
                // Notes moved from the bottom to the top go up an octave, so the voicing stays in
                // rising order.
                if (i + inversion >= base.size()) n += 12;
                v.push_back(n);
            }
            double mean = 0;
            for (int n : v)
                mean += n;
            mean /= double(v.size());
            double cost = 0.5 * std::abs(mean - centre);
            // A previous voicing of another size, such as the empty first one, has no matching
            // voices to compare, so the centre alone decides.
            if (previous.size() == v.size())
                for (size_t i = 0; i < v.size(); ++i)
                    cost += std::abs(v[i] - previous[i]);
            if (cost < bestCost) bestCost = cost, best = v;
        }
    }
    return best;
}

int bassNote(const Key& key, const Chord& chord, int lowest) {
    int n = key.pitch(chord.degree);
    while (n < lowest)
        n += 12;
    while (n >= lowest + 12)
        n -= 12;
    return n;
}

// For eight bars this gives the call, an answer, the call replayed at bar 4 and the closing unit
// at bar 6. The call is invented first because each later unit borrows its tones or rhythm.
std::vector<Note> composePhrase(Rng& rng, const Key& key, const Progression& chords,
                                const Grid& grid, const MelodyStyle& style) {
    PhraseWriter writer(rng, chords, style);
    const int bars = int(chords.size());
    const Rhythm call = joined(writer.anyRhythm(), writer.anyRhythm());
    std::vector<Tone> callTones = writer.invent(call, 0, false);

    std::vector<std::pair<int, std::vector<Tone>>> units; // first bar, tones
    for (int bar = 0; bar < bars; bar += 2) {
        int unit = (bar / 2) % 4;
        // Tested before the unit's position, so the phrase ends with a cadence whatever its
        // length.
        bool last = bar + 2 >= bars;
        if (last) {
            // Closing: the call's opening bar, then a cadence.
            const Rhythm& cadence = writer.anyCadence();
            std::vector<Tone> tones;
            for (const Tone& t : writer.replay(callTones, 0, bar))
                if (t.onset < 4.0) tones.push_back(t);
            Rhythm second;
            for (auto [o, l] : cadence)
                second.push_back({o + 4.0, l});
            for (const Tone& t : writer.invent(second, bar, true))
                tones.push_back(t);
            units.push_back({bar, tones});
        } else if (unit == 0 || unit == 2) {
            units.push_back({bar, bar == 0 ? callTones : writer.replay(callTones, 0, bar)});
        } else {
            // Answer: the call's first-bar rhythm with new pitches, then a new bar.
            Rhythm answer;
            for (auto [o, l] : call)
                if (o < 4.0) answer.push_back({o, l});
            for (auto [o, l] : writer.anyRhythm())
                answer.push_back({o + 4.0, l});
            units.push_back({bar, writer.invent(answer, bar, false)});
        }
    }

    std::vector<Note> notes;
    for (const auto& [bar, tones] : units)
        for (const Tone& t : tones)
            notes.push_back({grid.at(bar, t.onset), t.length * grid.beat(),
                             double(key.pitch(t.degree)), style.velocity});
    return notes;
}

// Takes the notes by value, so one composed tune can be placed in several sections.
std::vector<Note> shifted(std::vector<Note> notes, double seconds, double semitones) {
    for (Note& n : notes) {
        n.start += seconds;
        n.pitch += semitones;
    }
    return notes;
}

} // namespace soundgen::music
