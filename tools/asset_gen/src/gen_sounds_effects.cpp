// Short sounds: steps, pickups, squashes, cracks, whirrs, the quest's
// fanfare and the player's other two sounds.
#include "gen.h"
#include "gen_synth.h"

namespace {

// Joins the sound folder and a file name into the relative path that gen_save_ogg takes.
std::string sfx(const char* name) { return std::string(gen_sound_folder) + name; }

// Builds a note from the six settings most effects need. The glide end, duty and vibrato keep
// gen_note's defaults unless they are set on the result afterwards.
gen_note tone(double start, double length, double freq, double amp, gen_wave wave, gen_envelope env) {
    gen_note n;
    n.start = start;
    n.length = length;
    n.freq = freq;
    n.amp = amp;
    n.wave = wave;
    n.env = env;
    return n;
}

// Scales the sound so its loudest sample reaches peak, then writes it as Ogg Vorbis.
void save(gen_sound& s, const char* name, double peak) {
    gen_normalize(s, peak);
    gen_save_ogg(s, sfx(name));
}

}  // namespace

void gen_write_sound_effects() {
    {
        // A soft footfall on grass.
        gen_sound s = gen_sound_new(0.12);
        // Noise whose smoothing falls from 0.18 to 0.05 grows duller as it dies away. Under it, a
        // short thump glides from 140 down to 70 Hz.
        gen_add_noise(s, 0, 0.03, 0.6, {0.002, 0.03, 0.2, 0.05}, 0.18, 0.05, 1);
        gen_note n = tone(0, 0.04, 140, 0.5, gen_wave_sine, {0.002, 0.04, 0.1, 0.04});
        n.freq_end = 70;
        gen_add_note(s, n);
        save(s, "step.ogg", 0.55);
    }
    {
        // Two bright notes and a glint: a gem.
        gen_sound s = gen_sound_new(0.6);
        // MIDI 88, then 95. The third note, 107, is an octave above the second, starts with it and
        // plays at under a quarter of its level.
        gen_add_note(s, tone(0.0, 0.07, gen_midi_freq(88), 0.35, gen_wave_triangle, {0.002, 0.05, 0.6, 0.1}));
        gen_add_note(s, tone(0.07, 0.16, gen_midi_freq(95), 0.35, gen_wave_triangle, {0.002, 0.08, 0.5, 0.3}));
        gen_add_note(s, tone(0.07, 0.16, gen_midi_freq(107), 0.08, gen_wave_sine, {0.002, 0.08, 0.4, 0.3}));
        save(s, "gem_pickup.ogg", 0.7);
    }
    {
        // A wet squash.
        gen_sound s = gen_sound_new(0.35);
        // Dull noise over a tone falling from 320 to 70 Hz.
        gen_add_noise(s, 0, 0.12, 0.8, {0.002, 0.1, 0.3, 0.15}, 0.5, 0.04, 2);
        gen_note n = tone(0, 0.15, 320, 0.5, gen_wave_sine, {0.002, 0.1, 0.3, 0.1});
        n.freq_end = 70;
        gen_add_note(s, n);
        save(s, "squish.ogg", 0.8);
    }
    {
        // Quick clicking mandibles.
        gen_sound s = gen_sound_new(0.35);
        for (int i = 0; i < 6; ++i) {
            // Odd clicks come 0.01 s late, so the six fall at 0, 0.055, 0.09, 0.145, 0.18 and
            // 0.235 s. Pitches cycle through 2400, 2700 and 3000 Hz, and each click gets its own
            // noise seed.
            double t = i * 0.045 + (i % 2) * 0.01;
            gen_add_noise(s, t, 0.008, 0.7, {0.001, 0.006, 0.1, 0.01}, 0.9, 0.9, 10 + i);
            gen_add_note(s, tone(t, 0.01, 2400 + (i % 3) * 300, 0.2, gen_wave_square, {0.001, 0.008, 0.1, 0.01}));
        }
        save(s, "spider_chitter.ogg", 0.5);
    }
    {
        // A shell cracks and something small chirps.
        gen_sound s = gen_sound_new(0.5);
        // Two cracks, the second at 0.06 s, then a thin square chirp (duty 0.25) rising from 500
        // to 1100 Hz.
        gen_add_noise(s, 0, 0.05, 0.8, {0.001, 0.04, 0.2, 0.05}, 0.8, 0.3, 3);
        gen_add_noise(s, 0.06, 0.04, 0.6, {0.001, 0.03, 0.2, 0.05}, 0.7, 0.3, 4);
        gen_note n = tone(0.12, 0.18, 500, 0.3, gen_wave_square, {0.005, 0.1, 0.5, 0.1});
        n.freq_end = 1100;
        n.duty = 0.25;
        gen_add_note(s, n);
        save(s, "hatch.ogg", 0.6);
    }
    {
        // Splintering wood.
        gen_sound s = gen_sound_new(0.5);
        gen_note thud = tone(0, 0.08, 110, 0.6, gen_wave_sine, {0.002, 0.08, 0.2, 0.08});
        thud.freq_end = 55;
        gen_add_note(s, thud);
        // Four splinters 0.05 s apart at levels 0.7, 0.58, 0.46 and 0.34, over a thud falling from
        // 110 to 55 Hz.
        for (int i = 0; i < 4; ++i)
            gen_add_noise(s, i * 0.05, 0.04, 0.7 - i * 0.12, {0.001, 0.03, 0.2, 0.06}, 0.6, 0.2, 20 + i);
        save(s, "crate_break.ogg", 0.8);
    }
    {
        // Wood scraping over planks.
        gen_sound s = gen_sound_new(0.45);
        // Heavily smoothed noise (coefficient 0.08 rising to 0.12) gives a low, soft scrape.
        gen_add_noise(s, 0, 0.3, 0.6, {0.08, 0.1, 0.7, 0.1}, 0.08, 0.12, 5);
        save(s, "crate_slide.ogg", 0.4);
    }
    {
        // A spinning blade.
        gen_sound s = gen_sound_new(0.7);
        gen_note n = tone(0, 0.55, 330, 0.4, gen_wave_saw, {0.05, 0.1, 0.8, 0.1});
        // Vibrato is a depth in semitones, which gen_add_note swings 5.5 times a second.
        n.vibrato = 0.6;
        gen_add_note(s, n);
        gen_add_noise(s, 0, 0.55, 0.25, {0.05, 0.1, 0.8, 0.1}, 0.6, 0.6, 6);
        save(s, "saw_whirr.ogg", 0.4);
    }
    {
        // The portal's low hum, beating slowly.
        gen_sound s = gen_sound_new(1.5);
        gen_add_note(s, tone(0, 1.1, 110, 0.3, gen_wave_sine, {0.3, 0.2, 0.8, 0.35}));
        // 110 and 111.8 Hz differ by 1.8 Hz, so the two sines beat about twice a second. The quiet
        // 330 Hz note is three times the base.
        gen_add_note(s, tone(0, 1.1, 111.8, 0.3, gen_wave_sine, {0.3, 0.2, 0.8, 0.35}));
        gen_add_note(s, tone(0, 1.1, 330, 0.08, gen_wave_triangle, {0.3, 0.2, 0.8, 0.35}));
        save(s, "portal_hum.ogg", 0.6);
    }
    {
        // A bubble rising to the surface.
        gen_sound s = gen_sound_new(0.2);
        gen_note n = tone(0, 0.08, 300, 0.5, gen_wave_sine, {0.003, 0.05, 0.5, 0.05});
        // The pitch glides up exponentially, from 300 to 1000 Hz over 0.08 s.
        n.freq_end = 1000;
        gen_add_note(s, n);
        save(s, "bubble.ogg", 0.5);
    }
    {
        // Every gem found: the gate opens, the portal wakes.
        gen_sound s = gen_sound_new(1.7);
        // MIDI 72, 76, 79 and 84 form a rising C major arpeggio 0.11 s apart. Each note is doubled
        // an octave lower, and only the last rings for 0.6 s.
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            double len = i == 3 ? 0.6 : 0.1;
            gen_add_note(s, tone(i * 0.11, len, gen_midi_freq(notes[i]), 0.25, gen_wave_square, {0.004, 0.05, 0.6, 0.3}));
            gen_add_note(s, tone(i * 0.11, len, gen_midi_freq(notes[i] - 12), 0.25, gen_wave_triangle, {0.004, 0.05, 0.7, 0.3}));
        }
        // Two high sines enter at 0.33 s, together with the last arpeggio note.
        gen_add_note(s, tone(0.33, 0.6, gen_midi_freq(88), 0.12, gen_wave_sine, {0.01, 0.2, 0.5, 0.4}));
        gen_add_note(s, tone(0.33, 0.6, gen_midi_freq(91), 0.12, gen_wave_sine, {0.01, 0.2, 0.5, 0.4}));
        save(s, "all_gems.ogg", 0.8);
    }
    {
        // The player's death and level-up sounds are named in the player
        // sound settings; the engine keeps their paths.
        gen_sound s = gen_sound_new(1.0);
        // A square wave falling from 600 to 120 Hz while wobbling by 0.4 of a semitone.
        gen_note n = tone(0, 0.7, 600, 0.4, gen_wave_square, {0.005, 0.2, 0.6, 0.2});
        n.freq_end = 120;
        n.vibrato = 0.4;
        gen_add_note(s, n);
        save(s, "death.ogg", 0.6);
    }
    {
        gen_sound s = gen_sound_new(0.9);
        // G, B, D and G (MIDI 67, 71, 74 and 79), rising 0.08 s apart.
        const int notes[] = {67, 71, 74, 79};
        for (int i = 0; i < 4; ++i)
            gen_add_note(s, tone(i * 0.08, 0.12, gen_midi_freq(notes[i]), 0.3, gen_wave_triangle, {0.003, 0.05, 0.6, 0.2}));
        save(s, "level_up.ogg", 0.7);
    }
}
