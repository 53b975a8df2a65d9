// Set-up shared by the benchmarks: the headless screen they draw on, the
// definitions and pictures of their fixture worlds, and the way a goal is
// measured and reported.
//
// A goal compares our path with the plain library doing the same work (a
// plain read of the same bytes, the decoder called directly, bare SDL
// calls). The two sides take turns inside every round, so a machine that
// drifts weighs on both alike, and the figure is the median of the
// per-round ratios, quoted with their min and max. Every benchmark prints
// one line per goal,
//   GOAL <name>: <figure> (budget <budget>) OK|OVER
// and exits non-zero when a goal is over; scripts/run-bench.sh relies on
// both.
#pragma once
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/window.h"

// --- Goals -------------------------------------------------------------------

// Goals missed so far in this process; bench_exit_code turns them into the
// process status.
inline int bench_goals_over = 0;

inline double bench_ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds one call of run takes.
template <typename F>
double bench_time_ms(F&& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return bench_ms_since(start);
}

inline double bench_median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Per-round ratios ours / base, and the two sides' median times.
struct bench_ratio {
    double median = 0, min = 0, max = 0;
    double base_ms = 0, ours_ms = 0;
};

inline bench_ratio bench_ratio_of(const std::vector<double>& base, const std::vector<double>& ours) {
    bench_ratio r;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < base.size() && i < ours.size(); ++i)
        ratios.push_back(base[i] > 0 ? ours[i] / base[i] : 0.0);
    if (ratios.empty()) return r;
    r.median = bench_median(ratios);
    r.min = *std::min_element(ratios.begin(), ratios.end());
    r.max = *std::max_element(ratios.begin(), ratios.end());
    r.base_ms = bench_median(base);
    r.ours_ms = bench_median(ours);
    return r;
}

// Rounds of base then ours (A B A B ...). Each side is a call that returns
// the milliseconds of its sample: bench_time_ms of some work, or a sample
// taken in a child process.
template <typename Base, typename Ours>
bench_ratio bench_alternate(int rounds, Base&& base, Ours&& ours) {
    std::vector<double> tb, to;
    for (int r = 0; r < rounds; ++r) {
        tb.push_back(base());
        to.push_back(ours());
    }
    return bench_ratio_of(tb, to);
}

inline void bench_goal_line(const std::string& name, const std::string& figure, const std::string& budget, bool ok) {
    if (!ok) ++bench_goals_over;
    std::printf("GOAL %s: %s (budget %s) %s\n", name.c_str(), figure.c_str(), budget.c_str(), ok ? "OK" : "OVER");
    std::fflush(stdout);
}

// A ratio goal: the median of the per-round ratios at most `budget`.
inline bool bench_goal(const std::string& name, const bench_ratio& r, double budget) {
    char figure[160], limit[32];
    std::snprintf(figure, sizeof figure, "%.2fx [min %.2fx, max %.2fx; %.2f ms against %.2f ms]", r.median, r.min,
                  r.max, r.ours_ms, r.base_ms);
    std::snprintf(limit, sizeof limit, "%.2fx", budget);
    bool ok = r.median <= budget;
    bench_goal_line(name, figure, limit, ok);
    return ok;
}

// A goal on a plain figure (a time, a size) at most `budget`.
inline bool bench_goal_value(const std::string& name, double value, double budget, const char* unit) {
    char figure[64], limit[64];
    std::snprintf(figure, sizeof figure, "%.2f %s", value, unit);
    std::snprintf(limit, sizeof limit, "%.2f %s", budget, unit);
    bool ok = value <= budget;
    bench_goal_line(name, figure, limit, ok);
    return ok;
}

inline int bench_exit_code() { return bench_goals_over > 0 ? 1 : 0; }

// --- Samples in a fresh process ----------------------------------------------

// A first run is only honest in a process that has done nothing before:
// the benchmark starts itself again with `args`, and the child prints
// "SAMPLE <number> <number>...". The numbers of that line; empty when the
// child failed.
inline std::vector<double> bench_child_sample(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all = {"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    extern char** environ;
    pid_t child = 0;
    int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char chunk[4096];
    for (ssize_t n; spawned == 0 && (n = ::read(out[0], chunk, sizeof chunk)) != 0;)
        if (n > 0) text.append(chunk, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::vector<double> numbers;
    std::size_t at = text.rfind("SAMPLE ");
    if (at == std::string::npos) return {};
    const char* p = text.c_str() + at + 7;
    for (char* end = nullptr;; p = end) {
        double v = std::strtod(p, &end);
        if (end == p) break;
        numbers.push_back(v);
    }
    return numbers;
}

inline void bench_print_sample(const std::vector<double>& numbers) {
    std::printf("SAMPLE");
    for (double n : numbers) std::printf(" %.6f", n);
    std::printf("\n");
    std::fflush(stdout);
}

// Peak resident memory of this process so far, in MB.
inline double bench_peak_memory_mb() {
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// --- The plain library's side -----------------------------------------------

// The file's bytes through open/read/close, nothing else; the byte count,
// -1 when it cannot be opened.
inline std::int64_t bench_plain_read(const std::string& path, std::vector<char>& buffer) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (buffer.size() < 64 * 1024) buffer.resize(64 * 1024);
    std::int64_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += n;
    ::close(fd);
    return total;
}

// A PNG decoded to RGBA by libpng itself; false when it cannot be.
inline bool bench_plain_decode_png(const std::string& path, std::vector<unsigned char>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// --- Fixtures ----------------------------------------------------------------

// The runtime with every picture codec, and a screen of this size in a
// hidden window 1 without pacing (presents do not wait for a display
// refresh), drawn by the renderer the programs use: OpenGL, unless the
// caller picks another.
inline bool bench_open_screen(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "opengl", 0);
    runtime_start();
    codec_register_all();
    if (window_create(1, 0, 0, width, height, "", window_style_popup) == 0 ||
        screen_open_in_window(window_native_handle(1), 0, 0, width, height, 0, 0, 0, 0) == 0) {
        std::fprintf(stderr, "no screen\n");
        return false;
    }
    screen_set_pacing(false);
    return true;
}

// A definition as the object definition editor writes it: the form's
// keywords in order, CR LF line ends, a few the engine does not read.
// number names the object ("tile 7").
inline std::string bench_definition_text(const std::string& picture, int number, int transparency,
                                         bool add_to_quest) {
    std::string t;
    auto pair = [&t](const std::string& k, const std::string& v) { t += k + "\r\n" + v + "\r\n"; };
    pair("object_source#", "C:\\art\\" + picture + ".png");
    pair("object_file#", picture);
    pair("object_type#", "png");
    pair("object_name#", "tile " + std::to_string(number));
    pair("object_full_screen.b", "0");
    pair("object_transparency.l", std::to_string(transparency));
    pair("object_touch_collision.b", "0");
    pair("object_use_shadow.b", "1");
    pair("object_shadow_intense.l", "120");
    pair("object_do_not_show.b", "0");
    pair("object_is_active.b", "1");
    pair("object_add_to_quest.b", add_to_quest ? "1" : "0");
    pair("object_is_player.b", "0");
    pair("object_move_x.f", "0");
    pair("object_move_y.f", "0");
    pair("object_collision.b", number % 3 == 0 ? "1" : "0");
    pair("object_internal_name.s", "#WALL");
    pair("object_alpha_blend.l", "#GX_Sprite_BlendOne");
    pair("object_is_enemy.b", "0");
    pair("object_use_ai.s", "#AI_NO_MOVE");
    pair("object_is_anim.b", "0");
    pair("object_light_on.b", "0");
    pair("object_random_rotate.f", "0");
    pair("object_auto_rotate.f", "0");
    pair("object_is_emitter.b", "0");
    pair("object_blink_timer.l", "0");
    pair("object_alternative_gfx_ai.s", "rubble.ovra");
    pair("object_change_on_collision.b", "0");
    pair("object_auto_layer.b", "0");
    pair("object_sound_volume.l", "80");
    pair("object_is_procedural_base.b", "0");
    pair("object_procedural_seed.l", "0");
    pair("object_life_time.l", "0");
    return t;
}

// A PNG of byte noise (alpha included), different for every seed.
inline bool bench_write_tile_picture(const std::string& path, int seed, int width, int height) {
    pf_picture pic;
    pic.width = width;
    pic.height = height;
    pic.rgba.resize(std::size_t(width) * height * 4);
    for (std::size_t k = 0; k < pic.rgba.size(); ++k) pic.rgba[k] = std::uint8_t((k * 7 + seed * 13) & 0xFF);
    return picture_encode_png(path, pic);
}
