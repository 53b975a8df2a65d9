// The editor's state record, its start values and the settings file "ini.ini"
// that fills it: line pairs of keyword and value, keywords compared exactly.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "ovrasmith.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/window.h"

smith_state smith;

namespace {

// "ovra_priority" runs up to 255: the higher, the shorter the wait.
constexpr std::int64_t priority_top = 255;

std::int32_t clamp_to_int32(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// A fraction of the desktop's width or height, in logical pixels.
std::int32_t share_of_desktop(const std::string& value, std::int64_t desktop) {
    return clamp_to_int32(round_half_even(text_to_float(value) * double(desktop)));
}

}  // namespace

void smith_state_reset() {
    smith = smith_state{};
    smith.start_directory = path_working_dir();
}

void smith_read_settings(const std::string& path) {
    pf_handle file = file_open_read(pf_auto, path);
    if (file == 0) smith_report(smith_msg_no_settings);
    while (!file_at_end(file)) {
        std::string keyword = file_read_line(file);
        std::string value = file_read_line(file);
        smith_apply_setting(keyword, value);
    }
    file_release(file);
}

void smith_apply_setting(const std::string& keyword, const std::string& value) {
    if (text_equal(keyword, "window_w")) {
        smith.window_width = share_of_desktop(value, display_width(0));
    } else if (text_equal(keyword, "window_h")) {
        smith.window_height = share_of_desktop(value, display_height(0));
    } else if (text_equal(keyword, "window_name")) {
        smith.title_base = value;
    } else if (text_equal(keyword, "ovra_source")) {
        smith.dna_file_name = value;
    } else if (text_equal(keyword, "ovra_priority")) {
        std::int64_t priority = clamp_to_int32(text_to_int(value));
        smith.wait_time = std::max<std::int64_t>(priority_top - priority, 0);
    } else if (text_equal(keyword, "ovra_menu")) {
        smith.menu_file_path = value;
    } else if (text_equal(keyword, "ai_max_dna_gadgets")) {
        // The fields share their numbers with the preview (513) and the
        // frame (515): more than 512 fields would take those numbers.
        smith.field_count = std::int32_t(std::clamp<std::int64_t>(text_to_int(value), 1, smith_max_field_count));
    }
    // "ovra_width", "ovra_height", "ovra_span", "sound_type" and unknown
    // keywords have no effect.
}
