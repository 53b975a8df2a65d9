// Oscillators, envelopes, noise, patterns and the Ogg Vorbis writer.
#include "gen_synth.h"
#include <vorbis/vorbisenc.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include "gen.h"
#include "platform/files.h"

// A silent buffer of seconds × gen_sample_rate samples, rounded down.
gen_sound gen_sound_new(double seconds) {
    gen_sound s;
    s.samples.assign(std::size_t(seconds * gen_sample_rate), 0.0f);
    return s;
}

// Equal temperament from MIDI 69 = 440 Hz: MIDI 60 gives about 261.6 Hz and 81 gives 880.
double gen_midi_freq(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// The level rises linearly from 0 to 1 over the attack, falls linearly to the sustain level over
// the decay, then holds. An attack or decay of 0 skips its branch, so neither divides by zero.
static double gen_envelope_at(const gen_envelope& env, double t, double length) {
    if (t < 0) return 0;
    double level;
    if (t < env.attack)
        level = t / env.attack;
    else if (t < env.attack + env.decay)
        level = 1.0 - (1.0 - env.sustain) * (t - env.attack) / env.decay;
    else
        level = env.sustain;
    if (t > length) {
        // The release is floored at 1e-4, so a zero release falls silent within 0.1 ms. The inner
        // call's length + 1 keeps it out of this branch. Example: attack 0.01, decay 0.1, sustain
        // 0.5 and length 0.05 reach 0.8 at the end; with a release of 0.2, t = 0.15 gives 0.8 ×
        // 0.5 = 0.4.
        double r = (t - length) / std::max(env.release, 1e-4);
        // Release from the level the note had reached at its end.
        level = gen_envelope_at(env, length, length + 1.0) * std::max(0.0, 1.0 - r);
    }
    return level;
}

static double gen_wave_value(gen_wave wave, double phase, double duty) {
    // Only the fraction of the phase counts, so the phase may grow without bound.
    double p = phase - std::floor(phase);
    switch (wave) {
    // The square is high for the first `duty` of each cycle, at ±0.8 where the other waves peak at
    // ±1.
    case gen_wave_square: return p < duty ? 0.8 : -0.8;
    // The triangle runs from -1 at the cycle's start up to +1 at its middle and back.
    case gen_wave_triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case gen_wave_saw: return 2 * p - 1;
    // Sine serves gen_wave_sine and any other value.
    default: return std::sin(2 * M_PI * p);
    }
}

void gen_add_note(gen_sound& sound, const gen_note& note) {
    // Start times below zero clamp to the first sample. The note runs for its length plus its
    // release and stops at the end of the buffer.
    std::size_t first = std::size_t(std::max(0.0, note.start) * gen_sample_rate);
    std::size_t count = std::size_t((note.length + note.env.release) * gen_sample_rate);
    double phase = 0;
    // A freq_end of 0 or less means no glide.
    double freq_end = note.freq_end > 0 ? note.freq_end : note.freq;
    for (std::size_t i = 0; i < count && first + i < sound.samples.size(); ++i) {
        double t = double(i) / gen_sample_rate;
        double glide = std::min(1.0, t / std::max(note.length, 1e-4));
        // The glide is exponential: it reaches freq_end at note.length and holds there through the
        // release. For 140 to 70 Hz over 0.04 s, the pitch at 0.02 s is about 99 Hz.
        double freq = note.freq * std::pow(freq_end / note.freq, glide);
        // The vibrato depth is in semitones, swung 5.5 times a second.
        if (note.vibrato != 0) freq *= std::pow(2.0, note.vibrato * std::sin(2 * M_PI * 5.5 * t) / 12.0);
        // Accumulating the phase, rather than using freq × t, keeps the wave continuous while the
        // pitch moves.
        phase += freq / gen_sample_rate;
        double v = gen_wave_value(note.wave, phase, note.duty) * gen_envelope_at(note.env, t, note.length);
        // Samples are added into the buffer, so notes and noise mix.
        sound.samples[first + i] += float(v * note.amp);
    }
}

void gen_add_noise(gen_sound& sound, double start, double length, double amp, gen_envelope env, double cutoff,
                   double cutoff_end, std::uint32_t seed) {
    // A fixed seed gives the same noise on every run.
    std::mt19937 rng(seed);
    std::size_t first = std::size_t(std::max(0.0, start) * gen_sample_rate);
    std::size_t count = std::size_t((length + env.release) * gen_sample_rate);
    double filtered = 0;
    for (std::size_t i = 0; i < count && first + i < sound.samples.size(); ++i) {
        double t = double(i) / gen_sample_rate;
        // The smoothing coefficient glides linearly from cutoff to cutoff_end over the length,
        // then holds.
        double k = cutoff + (cutoff_end - cutoff) * std::min(1.0, t / std::max(length, 1e-4));
        // mt19937 yields 0 to 2^32 - 1. Dividing by 2^31 and subtracting 1 gives -1 up to just
        // under 1.
        double white = double(rng()) / 2147483648.0 - 1.0;
        // A one-pole low-pass: each sample moves k of the way towards the new white value. k = 1
        // passes white noise and a small k dulls it; k is clamped to 0.001..1.
        filtered += (white - filtered) * std::clamp(k, 0.001, 1.0);
        sound.samples[first + i] += float(filtered * amp * gen_envelope_at(env, t, length));
    }
}

void gen_normalize(gen_sound& sound, double peak) {
    float top = 0;
    for (float v : sound.samples) top = std::max(top, std::fabs(v));
    // A silent sound is left unchanged.
    if (top <= 0) return;
    // For example, a loudest sample of 0.4 with a peak of 0.8 doubles every sample.
    float k = float(peak / top);
    for (float& v : sound.samples) v *= k;
}

// "C4" is MIDI 60.
static bool gen_parse_note(const std::string& token, int* midi) {
    // Semitones above C, indexed by the letter minus 'A'.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    // Rest tokens such as "." and "-" fail here.
    if (token.empty() || token[0] < 'A' || token[0] > 'G') return false;
    int n = base[token[0] - 'A'];
    std::size_t i = 1;
    if (i < token.size() && token[i] == '#') {
        ++n;
        ++i;
    } else if (i < token.size() && token[i] == 'b') {
        --n;
        ++i;
    }
    // A letter with nothing after it, or only an accidental, has no octave and fails.
    if (i >= token.size()) return false;
    // The octave is read from the rest of the token, and (octave + 1) × 12 is added: C4 gives 60,
    // Bb2 gives 46 and G#5 gives 80.
    int octave = std::atoi(token.c_str() + i);
    *midi = n + (octave + 1) * 12;
    return true;
}

void gen_add_pattern(gen_sound& sound, double start, double step, const std::string& pattern, gen_note voice,
                     int transpose) {
    std::istringstream in(pattern);
    std::vector<std::string> tokens;
    // The pattern is split on whitespace, so each token is one step whatever its spacing.
    for (std::string t; in >> t;) tokens.push_back(t);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        int midi;
        if (!gen_parse_note(tokens[i], &midi)) {
            // Only "-" and "." may be non-notes; any other token is reported through gen_fail.
            if (tokens[i] != "-" && tokens[i] != ".") gen_fail("bad note " + tokens[i]);
            continue;
        }
        // Following "." tokens extend the note, but "-" does not.
        std::size_t hold = 1;
        while (i + hold < tokens.size() && tokens[i + hold] == ".") ++hold;
        gen_note n = voice;
        n.start = start + i * step;
        // Notes sound for 92% of the held time, so repeated notes stay separate. With a 0.15 s
        // step, a note held four steps lasts 0.552 s.
        n.length = hold * step * 0.92;
        n.freq = gen_midi_freq(midi + transpose);
        // Keeps the template's glide ratio at the new pitch.
        if (voice.freq_end > 0) n.freq_end = n.freq * voice.freq_end / voice.freq;
        gen_add_note(sound, n);
    }
}

void gen_add_drums(gen_sound& sound, double start, double step, const std::string& pattern, char kind, double amp) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Each character is one step, and only 'x' plays.
        if (pattern[i] != 'x') continue;
        double t = start + i * step;
        // The seed depends on the step index and the kind, so hits differ from one another yet
        // repeat on every run.
        std::uint32_t seed = std::uint32_t(i * 7919 + kind);
        switch (kind) {
        // Kick: a short note whose pitch drops from 150 to 45 Hz.
        case 'k': {
            gen_note n;
            n.start = t;
            n.length = 0.09;
            n.freq = 150;
            n.freq_end = 45;
            n.amp = amp;
            n.env = {0.002, 0.08, 0.3, 0.06};
            gen_add_note(sound, n);
            break;
        }
        // Snare: a noise burst plus a tone falling from 220 to 160 Hz at 40% of the level.
        case 's':
            gen_add_noise(sound, t, 0.08, amp, {0.001, 0.06, 0.25, 0.08}, 0.55, 0.3, seed);
            {
                gen_note n;
                n.start = t;
                n.length = 0.05;
                n.freq = 220;
                n.freq_end = 160;
                n.amp = amp * 0.4;
                n.env = {0.001, 0.04, 0.2, 0.04};
                gen_add_note(sound, n);
            }
            break;
        // Hi-hat: 0.02 s of unfiltered noise. 'o' is a longer 0.12 s burst, barely smoothed. Any
        // other kind draws nothing.
        case 'h': gen_add_noise(sound, t, 0.02, amp, {0.001, 0.015, 0.1, 0.02}, 1.0, 1.0, seed); break;
        case 'o': gen_add_noise(sound, t, 0.12, amp, {0.002, 0.08, 0.3, 0.08}, 1.0, 0.9, seed); break;
        default: break;
        }
    }
}

// Encodes the buffer as a one-channel variable-bitrate Ogg Vorbis file at the given quality, under
// gen_path(relative). Returns true once the whole file is written and closed.
bool gen_save_ogg(const gen_sound& sound, const std::string& relative, float quality) {
    std::string folder = path_folder_part(relative);
    // Creates the file's folders first.
    if (!folder.empty() && !gen_make_folders(folder)) return false;
    std::FILE* out = std::fopen(gen_path(relative).c_str(), "wb");
    if (!out) {
        gen_fail("cannot create " + gen_path(relative));
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    // One channel at gen_sample_rate.
    if (vorbis_encode_init_vbr(&vi, 1, gen_sample_rate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(out);
        gen_fail("vorbis encoder refused " + relative);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "asset_gen");
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A serial number from the name keeps every run's output the same.
    std::uint32_t serial = 2166136261u;
    // Each byte is XORed in and then multiplied, wrapping at 32 bits. Masking to 31 bits keeps the
    // int non-negative.
    for (char c : relative) serial = (serial ^ std::uint8_t(c)) * 16777619u;
    ogg_stream_init(&os, int(serial & 0x7FFFFFFF));

    bool ok = true;
    // ok stays false once any write falls short, while writing carries on, so the encoder state is
    // still cleared below.
    auto write_page = [&](const ogg_page& og) {
        ok = std::fwrite(og.header, 1, std::size_t(og.header_len), out) == std::size_t(og.header_len) && ok;
        ok = std::fwrite(og.body, 1, std::size_t(og.body_len), out) == std::size_t(og.body_len) && ok;
    };
    ogg_packet header, header_comment, header_code;
    // The three Vorbis header packets are flushed to pages before any audio enters the stream.
    vorbis_analysis_headerout(&vd, &vc, &header, &header_comment, &header_code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &header_comment);
    ogg_stream_packetin(&os, &header_code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) write_page(og);

    // Pulls each finished block, encodes it, and writes every full page it completes.
    auto drain = [&]() {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) write_page(og);
            }
        }
    };
    const std::size_t chunk = 4096;
    for (std::size_t pos = 0; pos < sound.samples.size(); pos += chunk) {
        std::size_t n = std::min(chunk, sound.samples.size() - pos);
        float** buffer = vorbis_analysis_buffer(&vd, int(n));
        // buffer[0] is the single channel. Samples are clamped to -1..1 before encoding.
        for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(sound.samples[pos + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    // Writing zero samples marks the end of the stream, so the final drain emits the last blocks.
    vorbis_analysis_wrote(&vd, 0);
    // The closing flush writes any partly filled last page.
    drain();
    while (ogg_stream_flush(&os, &og) != 0) write_page(og);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // The fclose result counts as well, so a failure while closing the file is reported too.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        gen_fail("cannot write " + gen_path(relative));
        return false;
    }
    // Records the file as written.
    gen_note_written(relative);
    return true;
}
