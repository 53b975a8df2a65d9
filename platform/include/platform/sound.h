// Sounds (Ogg Vorbis) on mixer channels. Without an audio device every
// operation quietly does nothing and loads fail with 0.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

constexpr int sound_flag_loop = 1;
constexpr int sound_flag_new_channel = 2;

int audio_attach();
// Frees every sound and closes the device (runtime_end, tests).
void audio_detach();
// Decoded whole into the mixer; at most 64 MiB of the mixer's samples
// (6 min 20 s of 44.1 kHz stereo), a longer file does not load.
pf_handle sound_load(pf_handle number, const std::string& path);
// Streams from its file while it plays, in a small fixed buffer whatever
// its length (background music). Plays, stops and frees like any sound,
// but all streamed sounds share the mixer's one music stream: a play of
// one stops the one that played, and flag 2 changes nothing.
pf_handle sound_load_stream(pf_handle number, const std::string& path);
bool sound_exists(pf_handle sound);
// Without flags and volume (volume -1): once on the sound's own channel at
// its own volume. Volume 0..100 (clamped), linear. Returns a channel id
// (non-zero) or 0. Every play gets an id of its own that is never reused:
// once a later play has taken its mixer channel the id names nothing, so a
// kept id can never stop another sound.
std::int64_t sound_play(pf_handle sound, int flags = 0, int volume = -1);
// Channel 0 stops the sound's own channel; another id stops that channel.
void sound_stop(pf_handle sound, std::int64_t channel = 0);
// Stops every channel still playing the sound, then frees it.
void sound_free(pf_handle sound);
void sound_free_all();
bool sound_channel_playing(std::int64_t channel);
