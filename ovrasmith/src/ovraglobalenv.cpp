// The editor's state record, its start values and the settings that fill it.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "ovrasmith.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/window.h"

ovra_state ovra;

namespace {

const char* const title_base_default = "INFORMATION IS MISSING!INISCRIPT MAY BE DAMAGED...";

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

void ovra_state_reset() {
    ovra = ovra_state{};  // every number 0, every text empty
    ovra.start_directory = path_working_dir();
    ovra.settings_file_name = "ini.ini";
    ovra.title_base = title_base_default;
    ovra.field_count = 1;
    ovra.default_extension = ".ovra";
}

void ovra_apply_setting(const std::string& keyword, const std::string& value) {
    if (text_equal(keyword, "window_w")) {
        ovra.window_width = share_of_desktop(value, display_width(0));
    } else if (text_equal(keyword, "window_h")) {
        ovra.window_height = share_of_desktop(value, display_height(0));
    } else if (text_equal(keyword, "window_name")) {
        ovra.title_base = value;
    } else if (text_equal(keyword, "ovra_source")) {
        ovra.dna_file_name = value;
    } else if (text_equal(keyword, "ovra_priority")) {
        std::int64_t priority = clamp_to_int32(text_to_int(value));
        ovra.wait_time = std::max<std::int64_t>(priority_top - priority, 0);
    } else if (text_equal(keyword, "ovra_menu")) {
        ovra.menu_file_path = value;
    } else if (text_equal(keyword, "ai_max_dna_gadgets")) {
        // The fields share their numbers with the preview (513) and the
        // frame (515): more than 512 fields would take those numbers.
        ovra.field_count = std::int32_t(std::clamp<std::int64_t>(text_to_int(value), 1, ovra_max_field_count));
    }
    // "ovra_width", "ovra_height", "ovra_span", "sound_type" and unknown
    // keywords have no effect.
}
