// Sprite costs: drawing through the platform against bare SDL, cached loads
// against one decode, and pixel overlap tests. Runs headless in the real
// OpenGL renderer (offscreen) unless SDL_VIDEODRIVER says otherwise.
//
// Goals: platform draw / bare SDL draw <= 1.2; 100 cached loads / one
// decode <= 2.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/window.h"

namespace {

constexpr int bench_screen_w = 1280, bench_screen_h = 720, bench_sprites = 1000;

struct bench_world {
    bool ready = false;
    pf_handle window = 0;
    std::string folder;
    std::string picture_path;  // 32 x 32 with a round alpha edge
    std::string big_path;      // 256 x 256 photo-like picture
};

bench_world& world() {
    static bench_world w;
    if (w.ready) return w;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    codec_register_all();
    char pattern[] = "/tmp/pf_sprite_bench_XXXXXX";
    w.folder = std::string(mkdtemp(pattern)) + "/";
    auto disc = [](int size) {
        pf_picture p;
        p.width = p.height = size;
        p.rgba.resize(std::size_t(size) * size * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                std::uint8_t* o = &p.rgba[(std::size_t(y) * size + x) * 4];
                double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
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
    screen_set_pacing(false);
    w.ready = true;
    return w;
}

// Where sprite i goes and how it is turned: the same for both draw runs.
void sprite_place(int i, int& x, int& y, double& angle) {
    x = (i * 37) % (bench_screen_w - 32);
    y = (i * 53) % (bench_screen_h - 32);
    angle = (i % 4) * 30.0;
}

void BM_DrawThroughPlatform(benchmark::State& state) {
    bench_world& w = world();
    std::vector<pf_handle> sprites;
    for (int i = 0; i < bench_sprites; ++i) {
        pf_handle s = sprite_load(pf_auto, w.picture_path, sprite_flag_alpha | sprite_flag_mask);
        int x, y;
        double angle;
        sprite_place(i, x, y, angle);
        sprite_set_angle(s, angle, 0);
        sprites.push_back(s);
    }
    for (auto _ : state) {
        screen_clear(0);
        for (int i = 0; i < bench_sprites; ++i) {
            int x, y;
            double angle;
            sprite_place(i, x, y, angle);
            sprite_draw_blended(sprites[std::size_t(i)], x, y, 200);
        }
        benchmark::DoNotOptimize(screen_pixel(0, 0));  // waits for the card
    }
    state.SetItemsProcessed(state.iterations() * bench_sprites);
    for (pf_handle s : sprites) sprite_free(s);
}
BENCHMARK(BM_DrawThroughPlatform)->Unit(benchmark::kMillisecond);

void BM_DrawWithBareSdl(benchmark::State& state) {
    bench_world& w = world();
    SDL_Renderer* renderer = SDL_GetRenderer(reinterpret_cast<SDL_Window*>(window_native_handle(w.window)));
    pf_picture p;
    picture_decode_file(w.picture_path, p);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        screen_clear(0);
        for (int i = 0; i < bench_sprites; ++i) {
            int x, y;
            double angle;
            sprite_place(i, x, y, angle);
            SDL_SetTextureAlphaMod(t, 200);
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_Rect to = {x, y, p.width, p.height};
            SDL_RenderCopyEx(renderer, t, nullptr, &to, angle, nullptr, SDL_FLIP_NONE);
        }
        benchmark::DoNotOptimize(screen_pixel(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * bench_sprites);
    SDL_DestroyTexture(t);
}
BENCHMARK(BM_DrawWithBareSdl)->Unit(benchmark::kMillisecond);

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

void BM_DecodeOnce(benchmark::State& state) {
    bench_world& w = world();
    for (auto _ : state) {
        pf_picture p;
        benchmark::DoNotOptimize(picture_decode_file(w.big_path, p));
    }
}
BENCHMARK(BM_DecodeOnce)->Unit(benchmark::kMillisecond);

void BM_PixelOverlap64(benchmark::State& state) {
    bench_world& w = world();
    std::string path = w.folder + "mask64.png";
    // A 64 x 64 disc: the corners are transparent.
    pf_picture small;
    small.width = small.height = 64;
    small.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            small.rgba[(std::size_t(y) * 64 + x) * 4 + 3] = std::hypot(x - 31.5, y - 31.5) < 32 ? 255 : 0;
        }
    }
    picture_encode_png(path, small);
    pf_handle a = sprite_load(pf_auto, path, sprite_flag_alpha | sprite_flag_mask);
    pf_handle b = sprite_load(pf_auto, path, sprite_flag_alpha | sprite_flag_mask);
    std::int64_t hits = 0, i = 0;
    for (auto _ : state) {
        // Offsets over the whole range where the boxes meet.
        std::int64_t dx = (i * 7) % 127 - 63, dy = (i * 13) % 127 - 63;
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

BENCHMARK_MAIN();
