// A small synthesizer for the game's sounds and tunes, and the Ogg Vorbis
// writer (libvorbisenc). Mono, 22050 samples a second.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int gen_sample_rate = 22050;

struct gen_sound {
    std::vector<float> samples;
};
gen_sound gen_sound_new(double seconds);

enum gen_wave { gen_wave_sine, gen_wave_square, gen_wave_triangle, gen_wave_saw };

// Attack, decay and release in seconds; sustain is a level 0..1 held until
// the note ends; the release follows the note's end.
struct gen_envelope {
    double attack, decay, sustain, release;
};

struct gen_note {
    double start = 0;      // seconds
    double length = 0.1;   // seconds, before the release
    double freq = 440;     // Hz at the start
    double freq_end = 0;   // Hz at the end (glide); 0 keeps freq
    double amp = 0.3;
    gen_wave wave = gen_wave_sine;
    double duty = 0.5;     // square waves
    double vibrato = 0;    // depth in semitones, at 5.5 Hz
    gen_envelope env = {0.005, 0.05, 0.7, 0.05};
};
void gen_add_note(gen_sound& sound, const gen_note& note);
// Noise through a one-pole low pass (cutoff 0..1, 1 = unfiltered),
// sweeping from cutoff to cutoff_end.
void gen_add_noise(gen_sound& sound, double start, double length, double amp, gen_envelope env, double cutoff,
                   double cutoff_end, std::uint32_t seed);
double gen_midi_freq(double midi);
void gen_normalize(gen_sound& sound, double peak);

// Tunes: a pattern is one token per step, blank-separated: a note ("C4",
// "F#3", "Bb5"), "-" for silence or "." to hold the note before.
void gen_add_pattern(gen_sound& sound, double start, double step, const std::string& pattern, gen_note voice,
                     int transpose = 0);
// Drums: one character per step, 'x' hits, anything else is silence.
// kind: 'k' kick, 's' snare, 'h' closed hat, 'o' open hat.
void gen_add_drums(gen_sound& sound, double start, double step, const std::string& pattern, char kind, double amp);

// Writes the sound as Ogg Vorbis (quality -0.1 .. 1) under the output folder.
bool gen_save_ogg(const gen_sound& sound, const std::string& relative, float quality = 0.1f);
