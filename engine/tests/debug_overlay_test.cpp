// Debug overlay: the texts and numbers of its lines, the error line, the
// frame-rate bookkeeping with its extremes on the test clock, the memory
// figures, and the text drawn on the back buffer over the presented frame.
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "platform/draw.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sysinfo.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// Prefixes each regex metacharacter with a backslash so a fixed overlay text can sit inside a
// pattern; in the replacement, "$&" stands for the whole match, so "(" becomes "\(" and "."
// becomes "\.".
std::string regex_escape(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// Gives each drawing test a 640 by 300 popup window with a screen opened in it; the pixel helpers
// read that screen's back buffer.
class debug_overlay : public engine_fixture {
protected:
    static constexpr int screen_w = 640;
    static constexpr int screen_h = 300;

    // Closes the screen before the base fixture's teardown runs, so the screen goes before the
    // rest of the engine state.
    void TearDown() override {
        screen_close();
        engine_fixture::TearDown();
    }

    void open_screen() {
        // The screen is opened inside window 1 at the same 640 by 300 size, so back-buffer rows
        // line up with overlay y values.
        ASSERT_NE(window_create(1, 0, 0, screen_w, screen_h, "", window_style_popup), 0);
        ASSERT_NE(screen_open_in_window(window_native_handle(1), 0, 0, screen_w, screen_h, 0, 0, 0, 0), 0);
    }

    // A state with a value in every field the overlay shows.
    void fill_state() {
        engine_state& e = engine;
        e.view_width = 640.0f;
        e.view_height = 480.0f;
        e.loaded_map_file = "0.worldmap";
        e.loaded_map = "0.worldmap";
        e.overlay_frame_rate = 58;
        e.lowest_frame_rate = 30;
        e.highest_frame_rate = 61;
        for (int i = 0; i < 3; ++i) list_add_element(e.world_objects);
        for (int i = 0; i < 2; ++i) list_add_element(e.active_objects);
        e.objects_in_view = 2;
        e.tick_interval = 20.0f;
        e.collision_mover_name = "#PLAYER";
        e.collision_hit_name = "#WALL";
        e.quest.total = 4;
        e.quest.collected = 1;
        e.stream_mode = 1;
        e.wall_display_on = 0;
        e.streamed_object_count = 7;
        e.snapshot_directory_ok = 1;
    }

    // Rows of the back buffer from y to y + 20 that hold text colour.
    bool text_in_band(std::int64_t y) {
        std::vector<std::uint8_t> rgba;
        std::int64_t w = 0, h = 0;
        if (!screen_read_pixels(rgba, w, h)) return false;
        for (std::int64_t row = y; row < y + 20 && row < h; ++row)
            for (std::int64_t x = 0; x < w; ++x) {
                // Four bytes per pixel in RGBA order, row-major, so pixel (x, row) starts at byte
                // (row * w + x) * 4.
                const std::uint8_t* p = &rgba[std::size_t((row * w + x) * 4)];
                if (p[0] > 100 && p[0] == p[1] && p[1] == p[2]) return true;
            }
        return false;
    }

    // Treats a pixel as red when its red byte exceeds green by more than 20. The readback result
    // is not checked; an empty buffer makes the loop do nothing and gives false.
    bool any_red_pixel() {
        std::vector<std::uint8_t> rgba;
        std::int64_t w = 0, h = 0;
        screen_read_pixels(rgba, w, h);
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] > rgba[i + 1] + 20) return true;
        return false;
    }
};

// With no errors there is no line at 48, and the lines sit at 1, 24, then every 24 from 72. With
// errors, the error line fills the 48 slot and the other positions stay the same.
TEST_F(debug_overlay, LinesShowTheEngineStateWithTheirFixedTexts) {
    struct row {
        std::int32_t error_count;
        std::vector<std::int64_t> ys;
    } rows[] = {
        {0, {1, 24, 72, 96, 120, 144, 168, 192, 216, 240, 264}},
        {3, {1, 24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 264}},
    };
    fill_state();
    for (const row& r : rows) {
        SCOPED_TRACE(r.error_count);
        engine.error_count = r.error_count;

        std::vector<engine_overlay_line> lines = engine_debug_overlay_lines();

        std::vector<std::int64_t> ys;
        std::vector<std::string> texts;
        for (const engine_overlay_line& line : lines) {
            ys.push_back(line.y);
            texts.push_back(line.text);
        }
        ASSERT_EQ(ys, r.ys);
        // Cursor over the texts. It steps past the error line only when one is expected, so the
        // nine fixed lines in rest compare equally in both cases.
        std::size_t at = 0;
        // The ".+" lets any text come before the field size part. Only the escaped tail has to
        // match exactly.
        EXPECT_TRUE(std::regex_match(texts[at++], std::regex(".+" + regex_escape("     field w   : 640   field h :480"))))
            << texts[0];
        std::string line24 = regex_escape(" MAP NAME: 0.worldmap  BUILD PLAYFIELDS/S 58  LOWEST:  30  HIGHEST: 61   "
                                          "OBJECTS: 3    MEM BY SYS MB:  ") +
                             "[0-9]+" + regex_escape("  MEM   BY  Z.U.M. : ") + "[0-9]+" +
                             regex_escape("  MB   If: 20 ms   COLL:   E1: #PLAYER +  E2: #WALL");
        EXPECT_TRUE(std::regex_match(texts[at++], std::regex(line24))) << texts[1];
        if (r.error_count != 0) {
            EXPECT_EQ(texts[at++], "OBJECTBASED ERRORS : 3");
        }
        std::vector<std::string> rest(texts.begin() + std::ptrdiff_t(at), texts.end());
        EXPECT_EQ(rest, (std::vector<std::string>{
                            "DEBUGMODE (TOGGLE [INSERT]) ",
                            "MAP ID: 0.worldmap    INDEXER SIZE: 2    OBJECTS IN VIEW: 2",
                            "RELOAD MAP: [LEFT CNTRL]+[N] ",
                            "PLAYER QUEST BOOK:  4  done: 1",
                            "MUSIC ON/OFF:  [M] ",
                            "STREAM MODE:  [S] 1",
                            "SHOW WALLS:  [W] 0",
                            "STREAMED OBJECTS:  7",
                            "USERDIRECTORY:  1",
                        }));
    }
}

// 1280.0f prints as "1280" with no ".0", 720.5f keeps its fraction, and 1000/60 as a float prints
// six decimals, "16.666666".
TEST_F(debug_overlay, FloatsAreWrittenWithoutTrailingZeros) {
    engine.view_width = 1280.0f;
    engine.view_height = 720.5f;
    engine.tick_interval = 1000.0f / 60.0f;
    std::vector<engine_overlay_line> lines = engine_debug_overlay_lines();
    EXPECT_NE(lines[0].text.find("     field w   : 1280   field h :720.5"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[1].text.find("If: 16.666666 ms"), std::string::npos) << lines[1].text;
}

// Reseeding with 7 twice lets the test know the random sequence in advance. With errors, each
// overlay call draws one value for the background of the line at 48. Without errors, no value is
// drawn.
TEST_F(debug_overlay, ErrorLineTakesANewRandomRedAtEveryCall) {
    struct row {
        std::int32_t error_count;
        int draws_taken;
    } rows[] = {{0, 0}, {2, 2}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.error_count);
        engine.error_count = r.error_count;
        random_reseed(7);
        std::vector<std::int64_t> expected_reds;
        for (int i = 0; i < 3; ++i) expected_reds.push_back(random_up_to(255));

        random_reseed(7);
        std::vector<std::int64_t> reds;
        for (int call = 0; call < 2; ++call)
            for (const engine_overlay_line& line : engine_debug_overlay_lines())
                if (line.y == 48) reds.push_back(color_red(line.background));

        EXPECT_EQ(reds, std::vector<std::int64_t>(expected_reds.begin(), expected_reds.begin() + r.draws_taken));
        // Checks that the next draw is the one after those taken. This proves the overlay made no
        // extra draws; with error_count 0 it equals the very first value.
        EXPECT_EQ(random_up_to(255), expected_reds[std::size_t(r.draws_taken)]);  // the sequence goes on from there
    }
}

// Each row sets the test clock, then counts that many frames. A window opened at 10 ms closes on a
// call at 1010 (1000 ms later) but not at 1009, and the closing call counts: 3 + 1 + 1 = 5. After
// a reset, rows expect lowest 1000 and highest 0. Lowest is taken from the current rate on the
// 101st call, 0 if no window closed yet, and again only after 100 more calls. Highest only ever
// rises: 51 stays after a later rate of 11.
TEST_F(debug_overlay, FrameRateCountsCallsPerWindowOfMoreThanASecond) {
    struct row {
        const char* name;
        std::vector<std::pair<std::int64_t, int>> calls;  // clock ms, calls at that time
        std::int32_t rate, lowest, highest;
    } rows[] = {
        {"0 until the first window has closed", {{10, 3}, {1009, 1}}, 0, 1000, 0},
        {"the first window closes after 999 ms", {{10, 3}, {1009, 1}, {1010, 1}}, 5, 1000, 5},
        {"101 calls in the first window", {{10, 101}}, 0, 0, 0},
        {"the 101st call sets the lowest", {{10, 100}, {1011, 1}}, 101, 101, 101},
        {"lowest waits for 100 more calls", {{10, 100}, {1011, 1}, {1100, 5}, {2200, 1}}, 6, 101, 101},
        {"after a pause the old window closes at once", {{10, 5}, {60000, 1}}, 6, 1000, 6},
        {"highest is only raised", {{10, 50}, {1011, 1}, {1100, 10}, {2200, 1}}, 11, 1000, 51},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from a fresh state, so the rate, extremes and window start from one row
        // never reach the next.
        engine_state_reset();
        for (const auto& [clock, count] : r.calls) {
            clock_test_set_ms(clock);
            for (int i = 0; i < count; ++i) engine_count_overlay_frame();
        }
        EXPECT_EQ(engine.overlay_frame_rate, r.rate);
        EXPECT_EQ(engine.lowest_frame_rate, r.lowest);
        EXPECT_EQ(engine.highest_frame_rate, r.highest);
    }
}

// Integer division by 1048576 rounds down: 1048575 gives 0 and 2 * 1048576 - 1 gives 1. 5 << 30
// bytes gives 5120, a byte count that only 64-bit arithmetic holds.
TEST_F(debug_overlay, MemoryIsShownInWholeMegabytes) {
    struct row {
        std::int64_t bytes;
        std::int64_t megabytes;
    } rows[] = {
        {0, 0}, {1048575, 0}, {2 * 1048576 - 1, 1}, {2 * 1048576, 2}, {std::int64_t(5) << 30, 5120},
    };
    for (const row& r : rows) EXPECT_EQ(engine_megabytes(r.bytes), r.megabytes) << r.bytes;

    // The engine's own figure is its resident memory.
    EXPECT_GT(engine_get_working_set(), 1048576);
    EXPECT_GT(engine_process_memory(), 1048576);
}

// Every overlay line must leave text in its band, and the band at 48 has text only when there are
// errors. No red pixel may appear, so the error line's red background is not filled on the screen.
TEST_F(debug_overlay, TextIsDrawnLineByLineWithoutBackgrounds) {
    open_screen();
    fill_state();
    struct row {
        std::int32_t error_count;
        bool line_48;
    } rows[] = {{0, false}, {5, true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.error_count);
        engine.error_count = r.error_count;
        // Clears to black before each row, so text found in a band comes from this row's draw
        // only.
        screen_clear(0);

        engine_draw_debug_overlay();

        for (std::int64_t y : {1, 24, 72, 96, 120, 144, 168, 192, 216, 240, 264}) EXPECT_TRUE(text_in_band(y)) << y;
        EXPECT_EQ(text_in_band(48), r.line_48);
        EXPECT_FALSE(any_red_pixel());  // the error line's background stays undrawn
    }
}

TEST_F(debug_overlay, PresentedFrameCarriesTheOverlayAndCountsIt) {
    open_screen();
    struct row {
        std::int8_t overlay;
        std::int32_t calls;
    } rows[] = {{1, 1}, {0, 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(int(r.overlay));
        // The view is 64 by 48 and is scaled to a 640 by 300 output. Only the overlay flag differs
        // between rows.
        engine_state_reset();
        engine.view_width = 64.0f;
        engine.view_height = 48.0f;
        engine.output_width = 640.0f;
        engine.scaled_view_height = 300.0f;
        engine.debug_overlay_on = r.overlay;
        // Fixes the test clock, so the frame counting inside the run uses a known time.
        clock_test_set_ms(100);
        screen_clear(0);

        engine_run_frame();

        // With the overlay on, one frame makes exactly one overlay call and counts one overlay
        // frame. With it off, both stay 0 and no text reaches row 96.
        EXPECT_EQ(engine.overlay_calls, r.calls);
        EXPECT_EQ(engine.overlay_frames_counted, r.calls);
        EXPECT_EQ(text_in_band(96), r.overlay == 1);
    }
}

}  // namespace
