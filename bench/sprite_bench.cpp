// Sprite costs: drawing through the platform against bare SDL calls,
// cached loads against one decode by libpng, and pixel overlap tests. Runs
// headless in the real OpenGL renderer (offscreen) unless the environment
// says otherwise.
//
// Goals, the two sides taking turns round by round: platform draw / bare
// SDL draw <= 1.2; 100 cached loads / one libpng decode <= 2; one decode
// through the platform (the file read, libpng's full API with its
// transforms to stored 8-bit RGBA) / one decode by libpng called directly
// on the file <= 1.25.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"
#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/window.h"

namespace {

// Each sprite picture is 32 x 32, so sprite_place keeps every position 32 pixels short of the
// right and bottom edges.
constexpr int bench_screen_w = 1280, bench_screen_h = 720, bench_sprites = 1000;

// One world is shared by every benchmark and by main; ready marks it built, so the setup below
// runs once per process.
struct bench_world {
    bool ready = false;
    pf_handle window = 0;
    std::string folder;
    std::string picture_path;  // 32 x 32 with a round alpha edge
    std::string big_path;      // 256 x 256 photo-like picture
};

// The first call sets the drivers without overriding values already in the environment (setenv's
// last argument is 0), writes two PNGs into a fresh temporary folder, attaches the sprite system
// and opens the screen in a popup window. Every later call returns the same world. The drivers
// must be set before the window is created.
bench_world& world() {
    static bench_world w;
    if (w.ready) return w;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "opengl", 0);
    codec_register_all();
    // mkdtemp fills in the X's of the array in place, and the slash added after it lets the file
    // names below be appended directly.
    char pattern[] = "/tmp/pf_sprite_bench_XXXXXX";
    w.folder = std::string(mkdtemp(pattern)) + "/";
    // Makes a square picture with colour gradients, opaque only inside a circle of radius size / 2
    // measured from pixel centres. For size 32, pixel (0, 0) lies about 21.9 from the centre and
    // is transparent, while pixel (16, 16) lies about 0.7 from it and is opaque.
    auto disc = [](int size) {
        pf_picture p;
        p.width = p.height = size;
        p.rgba.resize(std::size_t(size) * size * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                std::uint8_t* o = &p.rgba[(std::size_t(y) * size + x) * 4];
                double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
                // Red rises with x: for size 32, x = 31 gives 31 * 255 / 32 = 247.
                o[0] = std::uint8_t(x * 255 / size);
                o[1] = std::uint8_t(y * 255 / size);
                o[2] = std::uint8_t((x * y) & 255);
                o[3] = std::hypot(dx, dy) < size / 2.0 ? 255 : 0;
            }
        }
        return p;
    };
    w.picture_path = w.folder + "sprite.png";
    w.big_path = w.folder + "big.png";
    picture_encode_png(w.picture_path, disc(32));
    picture_encode_png(w.big_path, disc(256));
    sprite_system_attach();
    w.window = window_create(pf_auto, 0, 0, bench_screen_w, bench_screen_h, "", window_style_popup);
    screen_open_in_window(window_native_handle(w.window), 0, 0, bench_screen_w, bench_screen_h, 0, 0, 0, 1);
    // Pacing is off before any frame is timed.
    screen_set_pacing(false);
    w.ready = true;
    return w;
}

// Where sprite i goes and how it is turned: the same for both draw runs.
void sprite_place(int i, int& x, int& y, double& angle) {
    // Sprite 40 gives x = 1480 % 1248 = 232 and y = 2120 % 688 = 56. The angle cycles through 0,
    // 30, 60 and 90 degrees.
    x = (i * 37) % (bench_screen_w - 32);
    y = (i * 53) % (bench_screen_h - 32);
    angle = (i % 4) * 30.0;
}

// The 1,000 sprites through the platform, with their angles set.
struct platform_draw {
    // Holds 1,000 handles loaded from the same file, owned here until platform_draw_free.
    std::vector<pf_handle> sprites;
};

platform_draw platform_draw_make() {
    bench_world& w = world();
    platform_draw d;
    for (int i = 0; i < bench_sprites; ++i) {
        // The angle is set once at load, so a frame passes only the position and the blend value.
        pf_handle s = sprite_load(pf_auto, w.picture_path, sprite_flag_alpha | sprite_flag_mask);
        int x, y;
        double angle;
        sprite_place(i, x, y, angle);
        sprite_set_angle(s, angle, 0);
        d.sprites.push_back(s);
    }
    return d;
}

// Clears, draws all sprites, then reads one pixel, so that each timed frame includes the card's
// work and not just the queuing of it.
void platform_draw_frame(const platform_draw& d) {
    screen_clear(0);
    for (int i = 0; i < bench_sprites; ++i) {
        int x, y;
        double angle;
        sprite_place(i, x, y, angle);
        sprite_draw_blended(d.sprites[std::size_t(i)], x, y, 200);
    }
    benchmark::DoNotOptimize(screen_pixel(0, 0));  // waits for the card
}

void platform_draw_free(platform_draw& d) {
    for (pf_handle s : d.sprites) sprite_free(s);
    d.sprites.clear();
}

// The same picture decoded by libpng and drawn with bare SDL calls.
struct bare_draw {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

bare_draw bare_draw_make() {
    bench_world& w = world();
    bare_draw d;
    // The renderer is the one already attached to the world's window, so both sides draw into the
    // same target.
    d.renderer = SDL_GetRenderer(reinterpret_cast<SDL_Window*>(window_native_handle(w.window)));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<unsigned char> rgba;
    // PNG_FORMAT_RGBA is set before the finish call, so libpng converts the image to 8-bit RGBA.
    // PNG_IMAGE_SIZE then sizes the buffer, which is 32 * 32 * 4 = 4096 bytes here. A stride of 0
    // means packed rows.
    if (png_image_begin_read_from_file(&image, w.picture_path.c_str())) {
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
    }
    d.width = int(image.width);
    d.height = int(image.height);
    png_image_free(&image);
    // The pitch of width * 4 matches the packed RGBA rows read above.
    d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, d.width, d.height);
    SDL_UpdateTexture(d.texture, nullptr, rgba.data(), d.width * 4);
    // Blending lets the round alpha edge show, as the platform's alpha flag does.
    SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
    return d;
}

void bare_draw_frame(const bare_draw& d) {
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    for (int i = 0; i < bench_sprites; ++i) {
        int x, y;
        double angle;
        sprite_place(i, x, y, angle);
        // Both mods are set inside the loop, so the bare side makes per-draw state calls rather
        // than setting them once. Alpha 200 matches the platform side's blend value.
        SDL_SetTextureAlphaMod(d.texture, 200);
        SDL_SetTextureColorMod(d.texture, 255, 255, 255);
        SDL_Rect to = {x, y, d.width, d.height};
        // A null centre rotates each sprite about the middle of its destination rectangle.
        SDL_RenderCopyEx(d.renderer, d.texture, nullptr, &to, angle, nullptr, SDL_FLIP_NONE);
    }
    Uint32 pixel = 0;
    SDL_Rect one = {0, 0, 1, 1};
    SDL_RenderReadPixels(d.renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);  // waits for the card
    benchmark::DoNotOptimize(pixel);
}

void BM_DrawThroughPlatform(benchmark::State& state) {
    platform_draw d = platform_draw_make();
    for (auto _ : state) platform_draw_frame(d);
    // Items are sprites drawn, so the report gives a rate per sprite as well as per frame.
    state.SetItemsProcessed(state.iterations() * bench_sprites);
    platform_draw_free(d);
}
BENCHMARK(BM_DrawThroughPlatform)->Unit(benchmark::kMillisecond);

void BM_DrawWithBareSdl(benchmark::State& state) {
    bare_draw d = bare_draw_make();
    for (auto _ : state) bare_draw_frame(d);
    state.SetItemsProcessed(state.iterations() * bench_sprites);
    // Only the texture is destroyed here; the renderer belongs to the window.
    SDL_DestroyTexture(d.texture);
}
BENCHMARK(BM_DrawWithBareSdl)->Unit(benchmark::kMillisecond);

// 100 loads of the cached 256 x 256 picture; the time of the loads alone.
double load_100_cached_ms() {
    bench_world& w = world();
    // The frees after the timed block are left out of the result.
    std::vector<pf_handle> sprites(100);
    double ms = bench_time_ms([&] {
        for (pf_handle& s : sprites) s = sprite_load(pf_auto, w.big_path, sprite_flag_alpha | sprite_flag_mask);
    });
    for (pf_handle s : sprites) sprite_free(s);
    return ms;
}

void decode_once_plain() {
    static std::vector<unsigned char> rgba;
    benchmark::DoNotOptimize(bench_plain_decode_png(world().big_path, rgba));
}

void decode_once_ours() {
    pf_picture picture;
    benchmark::DoNotOptimize(picture_decode_file(world().big_path, picture));
}

// Freeing is paused, so only the 100 loads count in each iteration.
void BM_Load100WithCache(benchmark::State& state) {
    bench_world& w = world();
    std::vector<pf_handle> sprites(100);
    for (auto _ : state) {
        for (pf_handle& s : sprites) s = sprite_load(pf_auto, w.big_path, sprite_flag_alpha | sprite_flag_mask);
        state.PauseTiming();
        for (pf_handle s : sprites) sprite_free(s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load100WithCache)->Unit(benchmark::kMillisecond);

void BM_DecodeOnceWithLibpng(benchmark::State& state) {
    for (auto _ : state) decode_once_plain();
}
BENCHMARK(BM_DecodeOnceWithLibpng)->Unit(benchmark::kMillisecond);

void BM_DecodeOnceThroughPlatform(benchmark::State& state) {
    for (auto _ : state) decode_once_ours();
}
BENCHMARK(BM_DecodeOnceThroughPlatform)->Unit(benchmark::kMillisecond);

void BM_PixelOverlap64(benchmark::State& state) {
    bench_world& w = world();
    std::string path = w.folder + "mask64.png";
    // A 64 x 64 disc: the corners are transparent.
    pf_picture small;
    // Only alpha is written; the colour bytes stay zero from resize. With centre 31.5 and radius
    // 32, corner (0, 0) lies about 44.5 away and is transparent.
    small.width = small.height = 64;
    small.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            small.rgba[(std::size_t(y) * 64 + x) * 4 + 3] = std::hypot(x - 31.5, y - 31.5) < 32 ? 255 : 0;
        }
    }
    picture_encode_png(path, small);
    // Two handles come from the same file, one for each side of the overlap test.
    pf_handle a = sprite_load(pf_auto, path, sprite_flag_alpha | sprite_flag_mask);
    pf_handle b = sprite_load(pf_auto, path, sprite_flag_alpha | sprite_flag_mask);
    std::int64_t hits = 0, i = 0;
    for (auto _ : state) {
        // Offsets over the whole range where the boxes meet.
        std::int64_t dx = (i * 7) % 127 - 63, dy = (i * 13) % 127 - 63;
        // Hits are summed so that the result of every test is used.
        hits += sprite_pixels_overlap(a, 1000, 1000, b, 1000 + dx, 1000 + dy);
        ++i;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    sprite_free(a);
    sprite_free(b);
}
BENCHMARK(BM_PixelOverlap64);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Each timed sample covers 5 frames.
    constexpr int frames_per_round = 5;
    platform_draw ours = platform_draw_make();
    bare_draw bare = bare_draw_make();
    for (int i = 0; i < frames_per_round; ++i) {  // both paths warm
        platform_draw_frame(ours);
        bare_draw_frame(bare);
    }
    // There are 15 alternating rounds: the bare SDL frames are the base and the platform frames
    // the side measured against it, with a goal of 1.2.
    bench_ratio draws = bench_alternate(
        15,
        [&] { return bench_time_ms([&] { for (int i = 0; i < frames_per_round; ++i) bare_draw_frame(bare); }); },
        [&] { return bench_time_ms([&] { for (int i = 0; i < frames_per_round; ++i) platform_draw_frame(ours); }); });
    platform_draw_free(ours);
    SDL_DestroyTexture(bare.texture);

    load_100_cached_ms();  // the picture is decoded and cached before the rounds
    // One handle of the big picture stays loaded through all the rounds and is freed only after
    // them.
    pf_handle keep = sprite_load(pf_auto, world().big_path, sprite_flag_alpha | sprite_flag_mask);
    // Compares 100 loads against one plain libpng decode over 21 rounds, with a goal of 2.
    bench_ratio loads = bench_alternate(
        21, [] { return bench_time_ms(decode_once_plain); }, [] { return load_100_cached_ms(); });
    sprite_free(keep);

    decode_once_ours();  // both paths warm
    decode_once_plain();
    // Both decode paths run 21 alternating rounds, with a goal of 1.25.
    bench_ratio decodes = bench_alternate(
        21, [] { return bench_time_ms(decode_once_plain); }, [] { return bench_time_ms(decode_once_ours); });

    // Each goal prints its own line, and bench_exit_code then gives the process result from those
    // goals.
    bench_goal("sprite_draw_vs_bare_sdl", draws, 1.2);
    bench_goal("sprite_100_cached_loads_vs_one_decode", loads, 2.0);
    bench_goal("picture_png_decode_vs_libpng", decodes, 1.25);
    return bench_exit_code();
}
