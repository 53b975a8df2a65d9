/*
 * Defines the global state record and its reset: value-initialisation zeroes every number and
 * empties every text and list, then the fields with another start value get theirs.
 */
#include "dk_vars.h"
#include "dk_const.h"
#include "formats/worldmap.h"
#include "platform/files.h"

dk_state dk;

void dk_state_reset() {
    dk = dk_state{};  // every number 0, every text empty, both lists empty
    dk_state& d = dk;

    d.start_directory = path_working_dir();
    d.clean_cache = 1;
    d.global_sound_enabled = 1;
    d.show_layer = dk_show_all_layers;
    d.auto_layer_label = dk_label_no_auto_layer;
    d.auto_layer_value = worldmap_auto_layer_no;
    d.main_x = 1;
    d.main_y = 1;
    d.area_origin_x = dk_area_origin_start;
    d.area_origin_y = dk_area_origin_start;
}
