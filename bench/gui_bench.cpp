// GUI costs: the definition editor's form of 512 text fields (Arial 10,
// centred, flat, coloured), drawn and shown whole, and one keystroke into
// it. Runs headless in the real OpenGL renderer (offscreen) unless
// SDL_VIDEODRIVER says otherwise.
//
// Goal: a redraw of the 512 fields takes less than one display refresh
// (16 ms), so that typing never waits for the form.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include "bench_util.h"
#include "platform/draw.h"
#include "platform/event.h"
#include "platform/gadget.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

constexpr int form_fields = 512;

struct bench_form {
    bool ready = false;
    pf_handle window = 0;
};

bench_form& form() {
    static bench_form f;
    if (f.ready) return f;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "opengl", 0);
    f.window = window_create(0, 0, 0, 3610, 660, "form", window_style_main);
    window_set_background(0, color_pack_rgb(50, 50, 50));
    gadget_target_window(window_native_handle(0));
    gadget_create_frame(515, 1, 20, 3608, 625, "", frame_flat);
    pf_handle font = font_open(pf_auto, "Arial", 10);
    if (font) gadget_default_font(font_native_handle(font));
    for (int n = 1; n <= form_fields; ++n) {
        int slot = n - 1;
        gadget_create_text_field(n, (slot / 30) * 200 + 8, (slot % 30 + 1) * 20 + 8, 198, 19,
                                 n % 2 ? "object_keyword_" + std::to_string(n) + ".l" : std::to_string(n * 7),
                                 text_field_centered | text_field_flat);
        gadget_apply_color(n, gadget_color_text, color_pack_rgb(240, 240, 240));
        gadget_apply_color(n, gadget_color_background,
                           n % 2 ? color_pack_rgb(80, 80, 80) : color_pack_rgb(100, 100, 100));
    }
    window_redraw_all();  // fonts and textures made once
    f.ready = true;
    return f;
}

// The whole form built, drawn and presented.
void BM_FormRedraw(benchmark::State& state) {
    form();
    for (auto _ : state) window_redraw_all();
}
BENCHMARK(BM_FormRedraw)->Unit(benchmark::kMillisecond);

// One character typed into field 31 and taken back with the backspace key,
// until event_wait has handed out what they gave (each builds the form once).
void BM_FormKeystroke(benchmark::State& state) {
    static bool focused = false;  // the benchmark runs this more than once
    if (!focused) {
        form();
        input_inject_mouse_move(0, 210, 30);
        input_inject_mouse_button(0, mouse_button_left, true);
        input_inject_mouse_button(0, mouse_button_left, false);
        input_inject_text("x");
        while (event_wait(0) != 0) {
        }
        focused = true;
    }
    if (gadget_read_text(31) != "xobject_keyword_31.l") state.SkipWithError("the field did not take the text");
    for (auto _ : state) {
        input_inject_text("x");
        input_inject_key(key_backspace, true);
        input_inject_key(key_backspace, false);
        while (event_wait(0) != 0) {
        }
    }
    if (gadget_read_text(31) != "xobject_keyword_31.l") state.SkipWithError("the field did not take the keys");
}
BENCHMARK(BM_FormKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    form();
    std::vector<double> redraws;
    for (int i = 0; i < 31; ++i) redraws.push_back(bench_time_ms(window_redraw_all));
    std::printf("form redraw: median %.2f ms, min %.2f ms, max %.2f ms\n", bench_median(redraws),
                *std::min_element(redraws.begin(), redraws.end()), *std::max_element(redraws.begin(), redraws.end()));
    bench_goal_value("form_redraw_512_fields", bench_median(redraws), 16.0, "ms");
    return bench_exit_code();
}
