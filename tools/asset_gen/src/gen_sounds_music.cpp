// The maps' looping tunes (their global sounds) and the intro jingle.
// Each loop is a whole number of bars long so that it joins without a jump.
#include <string>
#include <vector>
#include "gen.h"
#include "gen_synth.h"

namespace {

// Joins the sound folder and a file name.
std::string music(const char* name) { return std::string(gen_sound_folder) + name; }

// A note template with no start, length or pitch. gen_add_pattern fills those in for each note it
// reads.
gen_note voice(gen_wave wave, double amp, gen_envelope env, double duty = 0.5, double vibrato = 0) {
    gen_note n;
    n.wave = wave;
    n.amp = amp;
    n.env = env;
    n.duty = duty;
    n.vibrato = vibrato;
    return n;
}

// A bar of sixteenth steps running up and down a chord.
std::string arpeggio(const std::vector<std::string>& chord) {
    // Indexes wrap by the chord's size, so a three-note chord would play index 3 as its index 0.
    // The result is one bar of 16 space-separated tokens.
    const int order[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 1};
    std::string out;
    for (int i : order) out += chord[std::size_t(i) % chord.size()] + " ";
    return out;
}

// Repeats a drum bar over `bars` bars.
std::string repeat(const std::string& bar, int bars) {
    std::string out;
    // Plain concatenation. Each drum bar is already 16 characters, so `bars` copies span the same
    // time as the tunes.
    for (int i = 0; i < bars; ++i) out += bar;
    return out;
}

// Fades the last milliseconds into the first so the loop has no click.
void join_loop(gen_sound& s) {
    // The cross-fade covers 400 samples, or half the sound if that is shorter. At i = 0 the output
    // is wholly the sample at size - n, shifting linearly towards the original start, and the last
    // n samples are then dropped. After save_loop, size - n is the sample just past the loop's
    // end, so the seam carries straight on.
    const std::size_t n = std::min<std::size_t>(400, s.samples.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        double k = double(i) / n;
        s.samples[i] = float(s.samples[i] * k + s.samples[s.samples.size() - n + i] * (1 - k));
    }
    s.samples.resize(s.samples.size() - n);
}

// The length in samples of `bars` bars of 16 steps.
std::size_t loop_samples(double step, int bars) { return std::size_t(step * 16 * bars * gen_sample_rate); }

// Ends a looping theme of `loop` samples: the 400 samples past the loop fade
// into its start, then the theme is levelled and saved.
void save_loop(gen_sound& s, std::size_t loop, double level, const char* file) {
    // Trims or pads the sound to the loop plus the 400-sample tail that join_loop consumes, which
    // leaves exactly `loop` samples.
    s.samples.resize(loop + 400);
    join_loop(s);
    gen_normalize(s, level);
    gen_save_ogg(s, music(file));
}

void title_theme() {
    // A sixteenth note at 120 beats a minute lasts 0.125 s. Eight bars of 16 steps take 16 s, so
    // loop_samples gives 16 × gen_sample_rate, and the extra second holds note tails past the
    // loop.
    const double step = 60.0 / 120 / 4;
    const int bars = 8;
    gen_sound s = gen_sound_new(step * 16 * bars + 1.0);
    const std::vector<std::vector<std::string>> chords = {
        {"C4", "E4", "G4", "C5"}, {"A3", "C4", "E4", "A4"}, {"F3", "A3", "C4", "F4"}, {"G3", "B3", "D4", "G4"}};
    const char* roots[] = {"C2", "A1", "F1", "G1"};
    std::string arp, bass;
    for (int b = 0; b < bars; ++b) {
        // The four chords cycle, so eight bars play them twice.
        arp += arpeggio(chords[b % 4]);
        std::string r = roots[b % 4];
        // Raises the octave digit by one: "C2" becomes "C3" and "A1" becomes "A2".
        std::string r8 = r.substr(0, r.size() - 1) + std::to_string(r.back() - '0' + 1);
        // Each bar plays the root on steps 0 and 8 and its octave on steps 6 and 14, for 16 tokens
        // in all.
        bass += r + " . . . . . " + r8 + " . " + r + " . . . . . " + r8 + " . ";
    }
    // Eight rows of 16 tokens, one row per bar. A "." holds the note before it for another step.
    const std::string melody =
        "E5 . . . G5 . . . C6 . B5 . G5 . . . "
        "A5 . . . E5 . . . C5 . D5 . E5 . . . "
        "F5 . . . A5 . . . C6 . A5 . F5 . G5 . "
        "G5 . . . . . D5 . G5 . A5 . B5 . . . "
        "C6 . . . G5 . E5 . G5 . . . C6 . D6 . "
        "E6 . . . C6 . A5 . C6 . B5 . A5 . . . "
        "A5 . . . F5 . A5 . C6 . B5 . A5 . G5 . "
        "G5 . . . . . . . B5 . . . D6 . . . ";
    // Every part starts at 0 with the same step, so all parts stay aligned to the bar.
    gen_add_pattern(s, 0, step, arp, voice(gen_wave_square, 0.06, {0.003, 0.05, 0.4, 0.05}, 0.25));
    gen_add_pattern(s, 0, step, bass, voice(gen_wave_triangle, 0.35, {0.004, 0.1, 0.7, 0.05}));
    gen_add_pattern(s, 0, step, melody, voice(gen_wave_square, 0.13, {0.006, 0.1, 0.7, 0.08}, 0.5, 0.15));
    // Kick on steps 0 and 8, snare on 4 and 12, hi-hat on every even step.
    gen_add_drums(s, 0, step, repeat("x.......x.......", bars), 'k', 0.5);
    gen_add_drums(s, 0, step, repeat("....x.......x...", bars), 's', 0.22);
    gen_add_drums(s, 0, step, repeat("x.x.x.x.x.x.x.x.", bars), 'h', 0.08);
    save_loop(s, loop_samples(step, bars), 0.8, "title_theme.ogg");
}

void garden_theme() {
    // At 100 beats a minute a step is 0.15 s, so the eight-bar loop lasts 19.2 s.
    const double step = 60.0 / 100 / 4;
    const int bars = 8;
    gen_sound s = gen_sound_new(step * 16 * bars + 1.0);
    const char* pads[][3] = {{"F3", "A3", "C4"}, {"D3", "F3", "A3"}, {"Bb2", "D3", "F3"}, {"C3", "E3", "G3"}};
    const char* roots[] = {"F2", "D2", "Bb1", "C2"};
    std::string pad[3], bass;
    for (int b = 0; b < bars; ++b) {
        // Each voice holds one chord tone for the whole bar. Three patterns are needed because a
        // pattern plays one note per step.
        for (int v = 0; v < 3; ++v) pad[v] += std::string(pads[b % 4][v]) + " . . . . . . . . . . . . . . . ";
        bass += std::string(roots[b % 4]) + " . . . . . . . " + roots[b % 4] + " . . . . . . . ";
    }
    const std::string melody =
        "C5 . . . F5 . . . A5 . . . G5 . F5 . "
        "D5 . . . . . F5 . A5 . . . . . . . "
        "Bb4 . . . D5 . F5 . Bb5 . A5 . G5 . F5 . "
        "G5 . . . . . . . E5 . . . C5 . . . "
        "A5 . . . C6 . . . A5 . G5 . F5 . . . "
        "F5 . . . A5 . . . D6 . C6 . A5 . . . "
        "Bb5 . A5 . G5 . F5 . D5 . F5 . G5 . . . "
        "E5 . . . . . G5 . . . . . C5 . . . ";
    // Slow-attack sines play under the bass and melody.
    for (int v = 0; v < 3; ++v) gen_add_pattern(s, 0, step, pad[v], voice(gen_wave_sine, 0.12, {0.4, 0.5, 0.7, 0.4}));
    gen_add_pattern(s, 0, step, bass, voice(gen_wave_triangle, 0.3, {0.01, 0.3, 0.5, 0.2}));
    gen_add_pattern(s, 0, step, melody, voice(gen_wave_triangle, 0.3, {0.01, 0.15, 0.6, 0.15}, 0.5, 0.12));
    gen_add_drums(s, 0, step, repeat("x.......x.......", bars), 'k', 0.3);
    gen_add_drums(s, 0, step, repeat("..x...x...x...x.", bars), 'h', 0.05);
    save_loop(s, loop_samples(step, bars), 0.75, "garden_theme.ogg");
}

void workshop_theme() {
    // At 132 beats a minute a step is about 0.114 s, so eight bars last about 14.5 s.
    const double step = 60.0 / 132 / 4;
    const int bars = 8;
    gen_sound s = gen_sound_new(step * 16 * bars + 1.0);
    const char* riffs[] = {"A2 . A2 . A3 . A2 . A2 . A3 . G2 . G3 . ", "F2 . F2 . F3 . F2 . F2 . F3 . E2 . E3 . ",
                           "G2 . G2 . G3 . G2 . G2 . G3 . D2 . D3 . ", "E2 . E2 . E3 . E2 . E2 . E3 . B1 . B2 . "};
    std::string bass;
    // The four one-bar riffs play twice.
    for (int b = 0; b < bars; ++b) bass += riffs[b % 4];
    const std::string melody =
        "A4 . C5 . E5 . A5 . G5 . E5 . C5 . D5 . "
        "F5 . . . A5 . . . C5 . . . F5 . E5 . "
        "D5 . . . G5 . . . B4 . . . D5 . G5 . "
        "G#5 . . . . . E5 . B4 . . . E5 . . . "
        "E5 . E5 . A5 . . . G5 . E5 . D5 . C5 . "
        "A4 . C5 . F5 . . . E5 . C5 . A4 . . . "
        "B4 . D5 . G5 . . . F5 . D5 . B4 . . . "
        "E5 . . . G#5 . . . B5 . . . . . . . ";
    gen_add_pattern(s, 0, step, bass, voice(gen_wave_square, 0.14, {0.002, 0.06, 0.5, 0.03}, 0.5));
    gen_add_pattern(s, 0, step, melody, voice(gen_wave_saw, 0.09, {0.005, 0.1, 0.6, 0.06}, 0.5, 0.1));
    // Kick on steps 0, 6 and 8, snare on 4 and 12, hi-hat on every step, and an open hat on step
    // 14.
    gen_add_drums(s, 0, step, repeat("x.....x.x.......", bars), 'k', 0.55);
    gen_add_drums(s, 0, step, repeat("....x.......x...", bars), 's', 0.25);
    gen_add_drums(s, 0, step, repeat("xxxxxxxxxxxxxxxx", bars), 'h', 0.05);
    gen_add_drums(s, 0, step, repeat("..............x.", bars), 'o', 0.08);
    save_loop(s, loop_samples(step, bars), 0.8, "workshop_theme.ogg");
}

void void_theme() {
    // At 70 beats a minute a step is about 0.214 s, so four bars last about 13.7 s. The three
    // extra seconds leave room for the long releases.
    const double step = 60.0 / 70 / 4;
    const int bars = 4;
    gen_sound s = gen_sound_new(step * 16 * bars + 3.0);
    const char* pads[][3] = {{"D3", "F3", "A3"}, {"Bb2", "D3", "F3"}, {"G2", "Bb2", "D3"}, {"A2", "C#3", "E3"}};
    std::string pad[3], drone;
    for (int b = 0; b < bars; ++b) {
        for (int v = 0; v < 3; ++v) pad[v] += std::string(pads[b % 4][v]) + " . . . . . . . . . . . . . . . ";
        // A low D held through every bar.
        drone += "D2 . . . . . . . . . . . . . . . ";
    }
    // "-" is a rest that does not lengthen the note before it, so each bell lasts one step and
    // rings on through its release.
    const std::string bells =
        "A5 - - - - - - - F5 - - - - - D5 - "
        "- - - - F5 - - - - - - - D6 - - - "
        "Bb5 - - - - - - - G5 - - - - - D5 - "
        "C#6 - - - - - - - A5 - - - E5 - - - ";
    for (int v = 0; v < 3; ++v) gen_add_pattern(s, 0, step, pad[v], voice(gen_wave_triangle, 0.09, {1.0, 0.8, 0.8, 1.0}));
    gen_add_pattern(s, 0, step, drone, voice(gen_wave_sine, 0.25, {1.5, 1.0, 0.9, 1.0}, 0.5, 0.05));
    gen_add_pattern(s, 0, step, bells, voice(gen_wave_sine, 0.16, {0.003, 0.6, 0.0, 0.3}));
    // The tails of the last bar ring on into the first: fold them back.
    const std::size_t loop = loop_samples(step, bars);
    // Samples from the loop's length onwards are added to the same offset from the start.
    for (std::size_t i = loop; i < s.samples.size(); ++i) s.samples[i - loop] += s.samples[i];
    save_loop(s, loop, 0.7, "void_theme.ogg");
}

void intro_jingle() {
    // Plays once while the splash card shows (the map's global sound
    // loops, so it ends in silence longer than the card's four seconds).
    gen_sound s = gen_sound_new(4.6);
    // A C major run from C4 to C6 (MIDI 60 to 84), 0.09 s apart from 0.2 s, so the last note
    // starts at 0.74 s.
    const int notes[] = {60, 64, 67, 72, 76, 79, 84};
    for (int i = 0; i < 7; ++i) {
        gen_note n = voice(gen_wave_triangle, 0.25, {0.003, 0.08, 0.5, 0.2});
        n.start = 0.2 + i * 0.09;
        n.length = 0.12;
        n.freq = gen_midi_freq(notes[i]);
        gen_add_note(s, n);
    }
    // The chord C4, E4, G4, C5 then enters at 0.85 s and is held for 1.4 s, with a noise burst on
    // its start.
    for (int midi : {60, 64, 67, 72}) {
        gen_note n = voice(gen_wave_square, 0.08, {0.01, 0.3, 0.6, 1.0}, 0.3, 0.1);
        n.start = 0.85;
        n.length = 1.4;
        n.freq = gen_midi_freq(midi);
        gen_add_note(s, n);
    }
    gen_add_noise(s, 0.85, 0.05, 0.2, {0.002, 0.05, 0.3, 0.6}, 1.0, 0.6, 9);
    // The jingle is not a loop, so it gets no join: it is only levelled and saved.
    gen_normalize(s, 0.8);
    gen_save_ogg(s, music("intro_jingle.ogg"));
}

}  // namespace

// Writes the four looping themes and the jingle, one file each.
void gen_write_music() {
    title_theme();
    garden_theme();
    workshop_theme();
    void_theme();
    intro_jingle();
}
