// Sounds on SDL_mixer channels. Ogg Vorbis files are decoded whole by
// libvorbisfile, converted to the mixer's format by SDL and handed to the
// mixer as chunks whose samples we own. A sound's length is bounded (see
// sound_max_bytes): a longer file is a sound that does not load. Music
// streams from its file instead (sound_stream.cpp); this file keeps its
// numbers and plays like those of any sound.
//
// Each sound gets a mixer channel of its own at its first plain play and
// keeps it until it is freed; plays with flag 2 take any free channel that
// is nobody's own. Mixer channels are added as needed, up to a ceiling.
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files_local.h"
#include "handles.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "sound_local.h"

namespace {

// Far more than any sane number of overlapping sounds; beyond it a play
// with flag 2 is dropped rather than growing the mixer without end. Own
// channels come on top (one per sound that was ever played plainly).
constexpr int extra_channel_ceiling = 512;
constexpr int channel_growth = 16;

// A sound is held whole in the mixer's format, so its length is bounded
// whatever its file says (a few kilobytes of Ogg Vorbis can describe hours
// of silence): at most 64 MiB of mixer samples, which is 6 min 20 s of
// 44.1 kHz 16-bit stereo. The file's own samples are decoded for at most
// twice that (a high rate or many channels shrink in the mixer's format),
// so that a refused file costs little time too.
constexpr std::int64_t sound_max_bytes = std::int64_t(64) << 20;
constexpr std::int64_t sound_max_decoded_bytes = 2 * sound_max_bytes;
// SDL converts a sound's rate in one piece only (piece by piece it rounds
// every piece's length down, and a 48 kHz sound would end early), in place
// in a room of its own making: the file's samples times the converter's
// multiple, float samples before and after the resampler. That room is
// bounded too; every common layout of a sound within the bound fits (at
// most about 4.4 times its mixer bytes), a sound that needs more does not
// load.
constexpr std::int64_t sound_max_room_bytes = 9 * sound_max_bytes / 2;

struct pf_sound {
    Mix_Chunk* chunk = nullptr;  // null for a silent stand-in (recording, no device)
    Uint8* samples = nullptr;    // the chunk's samples, in the mixer's format
    int own_channel = -1;
    bool streamed = false;           // of sound_load_stream (stand-ins too)
    sound_stream* stream = nullptr;  // its reader; null for a stand-in
};

struct mixer_channel {
    bool owned = false;        // some sound's own channel
    std::int64_t play = 0;     // the id of the latest play on it
};

void release_sound(pf_sound& s);

struct sound_state {
    sound_state() { sounds.release = release_sound; }
    bool device = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    pf_registry<pf_sound> sounds;
    std::vector<mixer_channel> mixer;
    std::int64_t next_play = 1;
    // The latest play of a streamed sound, and whose it was.
    std::int64_t stream_play = 0;
    sound_stream* stream_of_play = nullptr;
    bool recording = false;
    std::vector<pf_sound_call> calls;
};

sound_state g_sound;

void release_sound(pf_sound& s) {
    // Every channel still playing the sound stops (a looping play on a
    // channel of its own included), and its plays' ids name nothing more.
    if (g_sound.device && s.chunk) {
        for (std::size_t ch = 0; ch < g_sound.mixer.size(); ++ch) {
            if (Mix_GetChunk(static_cast<int>(ch)) != s.chunk) continue;
            Mix_HaltChannel(static_cast<int>(ch));
            g_sound.mixer[ch].play = 0;
        }
    }
    if (s.own_channel >= 0 && s.own_channel < static_cast<int>(g_sound.mixer.size())) {
        g_sound.mixer[s.own_channel].owned = false;
    }
    if (s.chunk) Mix_FreeChunk(s.chunk);
    SDL_free(s.samples);
    if (s.stream && g_sound.stream_of_play == s.stream) {
        g_sound.stream_of_play = nullptr;
        g_sound.stream_play = 0;
    }
    stream_close(s.stream);  // stops it when it plays
    s = pf_sound();
}

void record(const char* op, pf_handle sound, int flags, int volume, std::int64_t channel) {
    if (!g_sound.recording) return;
    const pf_sound* s = registry_find(g_sound.sounds, sound);
    g_sound.calls.push_back(pf_sound_call{op, sound, flags, volume, channel, s && s->streamed});
}

// Paused channels count as playing.
bool mixer_busy(int ch) { return Mix_Playing(ch) != 0; }

// Grows the mixer by a step; false when an extra channel is wanted and
// the extra channels are at their ceiling.
bool grow_mixer(bool for_own) {
    int have = static_cast<int>(g_sound.mixer.size());
    int owned = static_cast<int>(std::count_if(g_sound.mixer.begin(), g_sound.mixer.end(),
                                               [](const mixer_channel& m) { return m.owned; }));
    if (!for_own && have - owned >= extra_channel_ceiling) return false;
    int want = have + channel_growth;
    if (Mix_AllocateChannels(want) != want) return false;
    g_sound.mixer.resize(want);
    return true;
}

// A channel that is nobody's own and plays nothing, -1 when none is left.
int free_channel(bool for_own) {
    for (;;) {
        for (std::size_t ch = 0; ch < g_sound.mixer.size(); ++ch) {
            if (!g_sound.mixer[ch].owned && !mixer_busy(static_cast<int>(ch))) return static_cast<int>(ch);
        }
        if (!grow_mixer(for_own)) return -1;
    }
}

// The mixer channel of a channel id, -1 when no longer that play's.
int channel_of_play(std::int64_t play) {
    if (play <= 0) return -1;
    for (std::size_t ch = 0; ch < g_sound.mixer.size(); ++ch) {
        if (g_sound.mixer[ch].play == play) return static_cast<int>(ch);
    }
    return -1;
}

// The channel a stop acts on: the sound's own channel for
// channel 0, otherwise the channel of that play. -1 for none.
int target_channel(pf_handle sound, std::int64_t channel) {
    pf_sound* s = registry_find(g_sound.sounds, sound);
    if (!s || !g_sound.device) return -1;
    if (channel == 0) return s->own_channel;
    return channel_of_play(channel);
}

// The mixer's format: the device's, or without a device the one that
// audio_attach asks for, so that a sound is measured the same either way.
mixer_format mixer_spec() {
    if (g_sound.device) return mixer_format{g_sound.frequency, g_sound.format, g_sound.channels};
    return mixer_format{MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2};
}

// Bytes that frames of a sound at rate take in the mixer's format.
double mixer_bytes(std::int64_t frames, long rate, const mixer_format& m) {
    return static_cast<double>(frames) / static_cast<double>(rate) * m.frequency * m.channels *
           (SDL_AUDIO_BITSIZE(m.format) / 8);
}

// An Ogg Vorbis file opened for decoding; its layout is that of the first
// link. Only regular files open, and only sounds whose announced length
// fits in a sound (a file that lies about its length is caught while it
// is decoded).
struct ogg_source {
    OggVorbis_File vf;
    int channels = 0;
    long rate = 0;
    std::int64_t frames = -1;  // announced length, -1 when unknown
};

bool ogg_open(const std::string& native, ogg_source& source) {
    if (!ogg_open_file(native, source.vf, source.channels, source.rate)) return false;
    ogg_int64_t total = ov_pcm_total(&source.vf, -1);
    source.frames = total >= 0 ? static_cast<std::int64_t>(total) : -1;
    bool ok = source.frames < 0 || mixer_bytes(source.frames, source.rate, mixer_spec()) <= sound_max_bytes;
    if (!ok) ov_clear(&source.vf);
    return ok;
}

// The file's samples, then the same converted to the mixer's format in
// place, in SDL's memory so that the chunk can own them.
struct mixer_samples {
    Uint8* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    std::size_t limit = 0;  // the most room the sound may take
};

// The first room is what the file announces; a sound that outgrows it
// (an unknown or wrong length) gets the limit's room at once, which the
// system backs with memory only as samples are written, so that growing
// never holds an old and a new copy side by side.
bool samples_reserve(mixer_samples& s, std::size_t want) {
    if (want <= s.capacity) return true;
    if (want > s.limit) return false;
    std::size_t grown = s.capacity == 0 ? want : s.limit;
    Uint8* more = static_cast<Uint8*>(SDL_realloc(s.data, grown));
    if (!more) return false;
    s.data = more;
    s.capacity = grown;
    return true;
}

// Decodes the whole sound, keeping room to convert it in place, and gives
// up as soon as it grows past what a sound may hold; then converts it to
// the mixer's format in one piece, so that it keeps its length.
bool ogg_decode(ogg_source& source, mixer_samples& out) {
    const mixer_format m = mixer_spec();
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(source.channels),
                                        static_cast<int>(source.rate), m.format, static_cast<Uint8>(m.channels),
                                        m.frequency);
    if (built < 0) return false;
    const std::size_t room = built > 0 ? static_cast<std::size_t>(std::max(1, cvt.len_mult)) : 1;
    out.limit = static_cast<std::size_t>(std::min(sound_max_decoded_bytes * std::int64_t(room), sound_max_room_bytes));
    const int big_endian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    const std::int64_t frame_bytes = 2 * source.channels;
    if (source.frames >= 0) samples_reserve(out, (static_cast<std::size_t>(source.frames * frame_bytes) + 4096) * room);
    char buffer[16384];
    std::int64_t frames = 0;
    int link = 0;
    for (;;) {
        long got = ov_read(&source.vf, buffer, sizeof buffer, big_endian, 2, 1, &link);
        if (got == OV_HOLE) continue;  // a gap in the data: go on after it
        if (got < 0) return false;
        if (got == 0) break;
        // A chained file whose later links change layout keeps its first link.
        vorbis_info* now = ov_info(&source.vf, link);
        if (!now || now->channels != source.channels || now->rate != source.rate) break;
        // A low rate would make a small piece large in the mixer's format.
        frames += got / frame_bytes;
        if (frames * frame_bytes > sound_max_decoded_bytes || mixer_bytes(frames, source.rate, m) > sound_max_bytes ||
            !samples_reserve(out, (out.size + static_cast<std::size_t>(got)) * room))
            return false;
        std::memcpy(out.data + out.size, buffer, static_cast<std::size_t>(got));
        out.size += static_cast<std::size_t>(got);
    }
    if (out.size == 0) return false;
    if (built == 0) return true;
    cvt.buf = out.data;
    cvt.len = static_cast<int>(out.size);
    if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt <= 0) return false;
    out.size = static_cast<std::size_t>(cvt.len_cvt);
    return true;
}

// A chunk of the file's sound in the mixer's format.
bool load_chunk(const std::string& native, pf_sound& out) {
    ogg_source source;
    if (!ogg_open(native, source)) return false;
    mixer_samples samples;
    bool ok = ogg_decode(source, samples);
    ov_clear(&source.vf);
    if (ok && samples.capacity > samples.size) {
        // The sound keeps no room it grew for and did not fill.
        if (Uint8* fitted = static_cast<Uint8*>(SDL_realloc(samples.data, samples.size))) samples.data = fitted;
    }
    Mix_Chunk* chunk = ok ? Mix_QuickLoad_RAW(samples.data, static_cast<Uint32>(samples.size)) : nullptr;
    if (!chunk) {
        SDL_free(samples.data);
        return false;
    }
    out.chunk = chunk;
    out.samples = samples.data;
    return true;
}

// Without a device: whether the file is a sound that would load.
bool ogg_check(const std::string& native) {
    ogg_source source;
    if (!ogg_open(native, source)) return false;
    ov_clear(&source.vf);
    return true;
}

// Without a device: whether the file is a sound that would stream.
bool ogg_check_stream(const std::string& native) {
    mixer_format m = mixer_spec();
    sound_stream* s = stream_open(native, m);
    stream_close(s);
    return s != nullptr;
}

pf_handle add_sound(pf_handle number, pf_sound& loaded) {
    pf_handle used = 0;
    if (!registry_add(g_sound.sounds, number, std::move(loaded), &used)) {
        release_sound(loaded);
        return 0;
    }
    return registry_result(number, used);
}

int mixer_volume(int volume) {
    if (volume == -1) return MIX_MAX_VOLUME;  // the sound's own volume
    volume = std::clamp(volume, 0, 100);
    return (volume * MIX_MAX_VOLUME + 50) / 100;
}

}  // namespace

int audio_attach() {
    if (g_sound.device) return 1;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) return 0;
    if (Mix_QuerySpec(&g_sound.frequency, &g_sound.format, &g_sound.channels) == 0) {
        Mix_CloseAudio();
        return 0;
    }
    g_sound.device = true;
    g_sound.mixer.assign(static_cast<std::size_t>(std::max(0, Mix_AllocateChannels(-1))), mixer_channel());
    return 1;
}

void audio_detach() {
    sound_free_all();
    if (!g_sound.device) return;
    stream_detach();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    g_sound.device = false;
    g_sound.mixer.clear();
}

pf_handle sound_load(pf_handle number, const std::string& path) {
    if (path.empty() || !registry_number_ok(number)) return 0;
    std::string native = path_native(path);
    pf_sound loaded;
    if (g_sound.device) {
        if (!load_chunk(native, loaded)) return 0;
    } else {
        // Without a device only the recorder takes sounds, as silent stand-ins.
        if (!g_sound.recording || !ogg_check(native)) return 0;
    }
    return add_sound(number, loaded);
}

pf_handle sound_load_stream(pf_handle number, const std::string& path) {
    if (path.empty() || !registry_number_ok(number)) return 0;
    std::string native = path_native(path);
    pf_sound loaded;
    loaded.streamed = true;
    if (g_sound.device) {
        loaded.stream = stream_open(native, mixer_spec());
        if (!loaded.stream) return 0;
    } else {
        if (!g_sound.recording || !ogg_check_stream(native)) return 0;
    }
    return add_sound(number, loaded);
}

bool sound_exists(pf_handle sound) { return registry_find(g_sound.sounds, sound) != nullptr; }

std::int64_t sound_play(pf_handle sound, int flags, int volume) {
    pf_sound* s = registry_find(g_sound.sounds, sound);
    std::int64_t play = 0;
    if (s && s->stream) {
        if (g_sound.device && stream_start(s->stream, (flags & sound_flag_loop) != 0, mixer_volume(volume))) {
            play = g_sound.next_play++;
            g_sound.stream_play = play;
            g_sound.stream_of_play = s->stream;
        }
    } else if (s && !s->chunk) {
        if (g_sound.recording) play = g_sound.next_play++;  // a stand-in plays nowhere
    } else if (s && g_sound.device) {
        int ch = -1;
        if (flags & sound_flag_new_channel) {
            ch = free_channel(false);
        } else {
            if (s->own_channel < 0) {
                s->own_channel = free_channel(true);
                if (s->own_channel >= 0) g_sound.mixer[s->own_channel].owned = true;
            }
            ch = s->own_channel;
        }
        if (ch >= 0) {
            Mix_HaltChannel(ch);
            Mix_Volume(ch, mixer_volume(volume));
            if (Mix_PlayChannel(ch, s->chunk, (flags & sound_flag_loop) ? -1 : 0) == ch) {
                play = g_sound.next_play++;
                g_sound.mixer[ch].play = play;
            }
        }
    }
    record("play", sound, flags, volume, play);
    return play;
}

void sound_stop(pf_handle sound, std::int64_t channel) {
    record("stop", sound, 0, -1, channel);
    pf_sound* s = registry_find(g_sound.sounds, sound);
    if (s && s->stream) {
        if (channel == 0 || channel == g_sound.stream_play) stream_halt(s->stream);
        return;
    }
    int ch = target_channel(sound, channel);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void sound_free(pf_handle sound) {
    record("free", sound, 0, -1, 0);
    registry_remove(g_sound.sounds, sound);
}

void sound_free_all() {
    registry_clear(g_sound.sounds);
}

bool sound_channel_playing(std::int64_t channel) {
    if (!g_sound.device) return false;
    if (channel != 0 && channel == g_sound.stream_play) return stream_playing(g_sound.stream_of_play);
    int ch = channel_of_play(channel);
    return ch >= 0 && mixer_busy(ch);
}

void sound_test_record(bool on) { g_sound.recording = on; }

const std::vector<pf_sound_call>& sound_test_calls() { return g_sound.calls; }

void sound_test_clear() { g_sound.calls.clear(); }

int sound_test_mixer_channel(std::int64_t channel) { return g_sound.device ? channel_of_play(channel) : -1; }
