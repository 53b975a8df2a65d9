// Sounds that stream from their file: a map's background track may last
// any length, so it is never held whole. While it plays, the mixer's
// thread asks for the next few milliseconds through SDL_mixer's music hook;
// the reader decodes a small buffer with libvorbisfile, SDL converts it to
// the mixer's format, and at the file's end a looping play goes back to its
// beginning within the same buffer, so the loop has no gap. Memory is the
// reader's fixed buffers and vorbisfile's state, whatever the track's length.
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "files_local.h"
#include "platform/testing.h"
#include "sound_local.h"

namespace {

// Large pieces for the converter: SDL rounds each piece's converted length
// down, so fewer pieces keep a resampled track closer to its length.
constexpr int decode_bytes = 64 * 1024;
constexpr int mix_bytes = 16 * 1024;
// A very short looping track goes back to its beginning many times per
// piece; the piece ends early after this many, so that one call of the
// mixer's thread stays short whatever the file.
constexpr int rewinds_per_piece = 16;

}  // namespace

struct sound_stream {
    std::string native;  // the file, opened anew for every pass after the first
    OggVorbis_File vf;
    int channels = 0;
    long rate = 0;
    mixer_format mixer{};
    SDL_AudioStream* converter = nullptr;
    bool loop = false;
    bool flushed = false;  // the file gave its last piece: only the converter's rest is left
    bool ended = true;     // nothing more to give
    int volume = MIX_MAX_VOLUME;
    std::int64_t pass_frames = 0;  // frames decoded since the play last (re)started the file
    int loops = 0;
    char decoded[decode_bytes];
    Uint8 converted[mix_bytes];
};

namespace {

// Everything the mixer's thread shares with the program. The mixer calls
// feed with the device locked, and Mix_HookMusic takes that lock too: so
// the program never calls into SDL_mixer while holding `lock`.
struct stream_state {
    std::mutex lock;
    sound_stream* playing = nullptr;
    bool hooked = false;
};

stream_state g_stream;

// Back to the file's first frame for a new play or a loop; false when the
// file cannot be read from there (then the play ends). The file is opened
// anew rather than sought: on a damaged file vorbisfile's seek can leave
// libogg in a state whose next read moves a negative number of bytes,
// while a fresh open is the state every first pass starts from. A file
// that is gone, or no longer has the layout the converter was made for,
// ends the play; the reader is then left cleared, and every read of it
// fails.
bool rewind_file(sound_stream& s) {
    s.pass_frames = 0;
    if (ov_pcm_tell(&s.vf) == 0) return true;
    ov_clear(&s.vf);
    int channels = 0;
    long rate = 0;
    if (!ogg_open_file(s.native, s.vf, channels, rate)) return false;
    if (channels == s.channels && rate == s.rate) return true;
    ov_clear(&s.vf);
    return false;
}

// Decodes the next piece into the converter. At the file's end a looping
// play goes on from the beginning in the same piece; a pass that gave no
// frame at all (a file of headers only, or nothing but damaged packets)
// would loop without end, so it ends the play instead. A read error (a
// truncated or damaged file) is the end of the file. False when the
// converter will get nothing more.
bool refill(sound_stream& s) {
    if (s.flushed) return false;
    const int big_endian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    const int frame_bytes = 2 * s.channels;
    int filled = 0;
    int rewinds = 0;
    bool last = false;
    while (filled + frame_bytes <= decode_bytes && rewinds < rewinds_per_piece) {
        int link = 0;
        long got = ov_read(&s.vf, s.decoded + filled, decode_bytes - filled, big_endian, 2, 1, &link);
        if (got == OV_HOLE) continue;  // a gap in the data: go on after it
        bool end = got <= 0;
        if (!end) {
            // A chained file whose later links change layout ends where they start.
            vorbis_info* now = ov_info(&s.vf, link);
            end = !now || now->channels != s.channels || now->rate != s.rate;
        }
        if (!end) {
            filled += static_cast<int>(got);
            s.pass_frames += got / frame_bytes;
            continue;
        }
        if (s.loop && s.pass_frames > 0 && rewind_file(s)) {
            ++s.loops;
            ++rewinds;
            continue;
        }
        last = true;
        break;
    }
    if (filled > 0 && SDL_AudioStreamPut(s.converter, s.decoded, filled) != 0) return false;
    if (last) {
        s.flushed = true;
        SDL_AudioStreamFlush(s.converter);
    }
    return true;
}

// Adds up to len bytes of the stream, at its volume, to out (the mixer's
// format); the bytes added. Called with g_stream.lock held.
int mix_into(sound_stream& s, Uint8* out, int len) {
    int done = 0;
    while (done < len && !s.ended) {
        int ready = SDL_AudioStreamAvailable(s.converter);
        if (ready <= 0) {
            if (!refill(s)) s.ended = true;
            continue;
        }
        int want = std::min({ready, len - done, mix_bytes});
        int got = SDL_AudioStreamGet(s.converter, s.converted, want);
        if (got <= 0) {
            s.ended = true;
            break;
        }
        SDL_MixAudioFormat(out + done, s.converted, s.mixer.format, static_cast<Uint32>(got), s.volume);
        done += got;
    }
    return done;
}

void SDLCALL feed(void*, Uint8* out, int len) {
    std::lock_guard<std::mutex> hold(g_stream.lock);
    if (g_stream.playing) mix_into(*g_stream.playing, out, len);
}

}  // namespace

bool ogg_open_file(const std::string& native, OggVorbis_File& vf, int& channels, long& rate) {
    std::FILE* in = file_open_regular_stream(native);
    if (!in) return false;
    // Once open, vorbisfile owns the stream and closes it in ov_clear.
    if (ov_open_callbacks(in, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        std::fclose(in);
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        ov_clear(&vf);
        return false;
    }
    channels = info->channels;
    rate = info->rate;
    return true;
}

sound_stream* stream_open(const std::string& native, const mixer_format& mixer) {
    sound_stream* s = new sound_stream;
    s->native = native;
    if (!ogg_open_file(native, s->vf, s->channels, s->rate)) {
        delete s;
        return nullptr;
    }
    s->mixer = mixer;
    // A file without a single frame is no track (and would loop on nothing).
    bool ok = ov_pcm_total(&s->vf, -1) != 0;
    if (ok) {
        s->converter = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(s->channels), static_cast<int>(s->rate),
                                          mixer.format, static_cast<Uint8>(mixer.channels), mixer.frequency);
        ok = s->converter != nullptr;
    }
    if (!ok) {
        ov_clear(&s->vf);
        delete s;
        return nullptr;
    }
    return s;
}

void stream_halt(sound_stream* s) {
    std::lock_guard<std::mutex> hold(g_stream.lock);
    if (s && g_stream.playing == s) g_stream.playing = nullptr;
}

void stream_close(sound_stream* s) {
    if (!s) return;
    stream_halt(s);
    SDL_FreeAudioStream(s->converter);
    ov_clear(&s->vf);
    delete s;
}

bool stream_start(sound_stream* s, bool loop, int volume) {
    if (!s) return false;
    if (!g_stream.hooked) {
        Mix_HookMusic(feed, nullptr);
        g_stream.hooked = true;
    }
    std::lock_guard<std::mutex> hold(g_stream.lock);
    g_stream.playing = nullptr;
    SDL_AudioStreamClear(s->converter);
    s->loop = loop;
    s->volume = std::clamp(volume, 0, MIX_MAX_VOLUME);
    s->flushed = false;
    s->loops = 0;
    s->ended = !rewind_file(*s);
    if (s->ended) return false;
    g_stream.playing = s;
    return true;
}

bool stream_playing(const sound_stream* s) {
    std::lock_guard<std::mutex> hold(g_stream.lock);
    return s && g_stream.playing == s && !s->ended;
}

void stream_detach() {
    {
        std::lock_guard<std::mutex> hold(g_stream.lock);
        g_stream.playing = nullptr;
    }
    if (g_stream.hooked) Mix_HookMusic(nullptr, nullptr);
    g_stream.hooked = false;
}

pf_stream_info sound_test_stream_info() {
    std::lock_guard<std::mutex> hold(g_stream.lock);
    pf_stream_info info;
    if (sound_stream* s = g_stream.playing) {
        info.playing = !s->ended;
        info.frame = static_cast<std::int64_t>(ov_pcm_tell(&s->vf));
        info.frames = static_cast<std::int64_t>(ov_pcm_total(&s->vf, -1));
        info.loops = s->loops;
    }
    return info;
}

bool sound_test_stream_seek(std::int64_t frame) {
    std::lock_guard<std::mutex> hold(g_stream.lock);
    sound_stream* s = g_stream.playing;
    if (!s || ov_pcm_seek(&s->vf, frame) != 0) return false;
    // As if the pass had played until there.
    s->pass_frames = std::max<std::int64_t>(s->pass_frames, frame);
    return true;
}

std::int64_t sound_test_stream_pull(std::int64_t bytes, std::vector<std::uint8_t>* kept) {
    Uint8 out[mix_bytes];
    std::int64_t total = 0;
    std::lock_guard<std::mutex> hold(g_stream.lock);
    while (g_stream.playing && total < bytes) {
        const int frame_bytes = g_stream.playing->mixer.channels * (SDL_AUDIO_BITSIZE(g_stream.playing->mixer.format) / 8);
        int want = static_cast<int>(std::min<std::int64_t>(bytes - total, mix_bytes));
        want -= want % frame_bytes;
        if (want <= 0) break;
        SDL_memset(out, 0, sizeof out);
        int got = mix_into(*g_stream.playing, out, want);
        if (kept) kept->insert(kept->end(), out, out + got);
        total += got;
        if (got < want) break;
    }
    return total;
}
