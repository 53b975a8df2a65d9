// The debug overlay: view size, frame rate and its extremes, object counts,
// memory, tick interval, the last collision, errors, the debug keys and
// switches, drawn in text over the presented frame.

#include "engine.h"
#include "engine_state.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sysinfo.h"
#include "platform/text.h"

namespace {

const char* const credits_line = "ZUM ENGINE - DEBUG VIEW";

constexpr std::int64_t overlay_x = 1;
// A frame-rate window closes once more than this many ms have passed.
constexpr std::int64_t frame_window_ms = 999;
// The lowest rate is lowered only after this many calls since the last time.
constexpr std::int32_t calls_before_lowest = 100;

std::string int_text(std::int64_t n) { return text_from_int(n); }
std::string float_text(float f) { return text_from_float(static_cast<double>(f)); }

}  // namespace

void engine_call_debug_overlay() { engine_draw_debug_overlay(); }

void engine_count_overlay_frame() {
    engine_state& e = engine;
    const std::int32_t now = clock_ms32();
    if (e.overlay_window_start == 0) e.overlay_window_start = now;
    e.overlay_frames_counted += 1;
    if (static_cast<std::int64_t>(now) - e.overlay_window_start > frame_window_ms) {
        e.overlay_frame_rate = e.overlay_frames_counted;
        e.overlay_window_start = 0;
        e.overlay_frames_counted = 0;
    }
    e.overlay_calls += 1;
    if (e.overlay_calls > calls_before_lowest && e.lowest_frame_rate > e.overlay_frame_rate) {
        e.lowest_frame_rate = e.overlay_frame_rate;
        e.overlay_calls = 0;
    }
    if (e.highest_frame_rate < e.overlay_frame_rate) e.highest_frame_rate = e.overlay_frame_rate;
}

std::int64_t engine_megabytes(std::int64_t bytes) { return bytes / 1024 / 1024; }

// The resident memory of the engine's process stands in for the Windows
// working set; 0 when it cannot be read.
std::int64_t engine_get_working_set() { return sysinfo_process_resident(); }

std::int64_t engine_process_memory() { return engine_get_working_set(); }

std::vector<engine_overlay_line> engine_debug_overlay_lines() {
    const engine_state& e = engine;
    const std::int64_t black = color_pack_rgb(0, 0, 0);
    const std::int64_t system_memory =
        sysinfo_memory(sysinfo_memory_total) - sysinfo_memory(sysinfo_memory_available);

    std::vector<engine_overlay_line> lines;
    lines.push_back({1, std::string(credits_line) + "     field w   : " + float_text(e.view_width) +
                            "   field h :" + float_text(e.view_height),
                     black});
    lines.push_back({24,
                     " MAP NAME: " + e.loaded_map_file + "  BUILD PLAYFIELDS/S " + int_text(e.overlay_frame_rate) +
                         "  LOWEST:  " + int_text(e.lowest_frame_rate) + "  HIGHEST: " +
                         int_text(e.highest_frame_rate) + "   OBJECTS: " + int_text(list_count(e.world_objects)) +
                         "    MEM BY SYS MB:  " + int_text(engine_megabytes(system_memory)) +
                         "  MEM   BY  Z.U.M. : " + int_text(engine_megabytes(engine_process_memory())) +
                         "  MB   If: " + float_text(e.tick_interval) + " ms   COLL:   E1: " +
                         e.collision_mover_name + " +  E2: " + e.collision_hit_name,
                     black});
    if (e.error_count != 0) {
        // A new red at every call, though the transparent text mode does not
        // show it; the draw keeps its place in the random sequence.
        const int red = static_cast<int>(random_up_to(255));
        lines.push_back({48, "OBJECTBASED ERRORS : " + int_text(e.error_count), color_pack_rgb(red, 0, 0)});
    }
    lines.push_back({72, "DEBUGMODE (TOGGLE [INSERT]) ", black});
    lines.push_back({96,
                     "MAP ID: " + e.loaded_map + "    INDEXER SIZE: " + int_text(list_count(e.active_objects)) +
                         "    OBJECTS IN VIEW: " + int_text(e.objects_in_view),
                     black});
    lines.push_back({120, "RELOAD MAP: [LEFT CNTRL]+[N] ", black});
    lines.push_back({144,
                     "PLAYER QUEST BOOK:  " + int_text(e.quest.total) + "  done: " + int_text(e.quest.collected),
                     black});
    lines.push_back({168, "MUSIC ON/OFF:  [M] ", black});
    lines.push_back({192, "STREAM MODE:  [S] " + int_text(e.stream_mode), black});
    lines.push_back({216, "SHOW WALLS:  [W] " + int_text(e.wall_display_on), black});
    lines.push_back({240, "STREAMED OBJECTS:  " + int_text(e.streamed_object_count), black});
    lines.push_back({264, "USERDIRECTORY:  " + int_text(e.snapshot_directory_ok), black});
    return lines;
}

void engine_draw_debug_overlay() {
    engine_count_overlay_frame();
    const std::vector<engine_overlay_line> lines = engine_debug_overlay_lines();
    const std::int64_t text_colour = color_pack_rgb(200, 200, 200);
    if (!draw_begin(screen_draw_target())) return;
    draw_set_mode(draw_mode_transparent);
    for (const engine_overlay_line& line : lines) draw_string_at(overlay_x, line.y, line.text, text_colour, line.background);
    draw_end();
}
