// The state record's reset: what an editing session changed goes back to
// the values the editor starts with, and both lists and the selected
// source are emptied.
#include <string>

#include "dk_fixture.h"

namespace {

class dk_state_record : public dk_fixture {};

TEST_F(dk_state_record, a_reset_brings_back_the_start_values_after_a_session) {
    write_definition("rock.ovra", "rock.png", 32, 16);
    add_object("rock.ovra", 10, 20, 3);
    dk_scan_resource_folder();
    dk.selected.definition_file = "rock.ovra";
    dk.clean_cache = 2;
    dk.global_sound_enabled = 0;
    dk.show_layer = 3;
    dk.auto_layer_on = 1;
    dk.auto_layer_label = "AUTO";
    dk.auto_layer_value = "YES";
    dk.main_x = 40;
    dk.main_y = 50;
    dk.area_origin_x = 5.0f;
    dk.area_origin_y = 6.0f;
    dk.cache_slot = 4;
    dk.map_changed = 1;

    dk_state_reset();

    EXPECT_EQ(dk.start_directory, start);
    EXPECT_EQ(dk.resource_folder, "");
    EXPECT_EQ(dk.clean_cache, 1);
    EXPECT_EQ(dk.global_sound_enabled, 1);
    EXPECT_EQ(dk.show_layer, -127);  // every layer
    EXPECT_EQ(dk.auto_layer_on, 0);
    EXPECT_EQ(dk.auto_layer_label, "NO AUTO LAYER");
    EXPECT_EQ(dk.auto_layer_value, "NO");
    EXPECT_EQ(dk.main_x, 1);
    EXPECT_EQ(dk.main_y, 1);
    EXPECT_FLOAT_EQ(dk.area_origin_x, 65000.0f);
    EXPECT_FLOAT_EQ(dk.area_origin_y, 65000.0f);
    EXPECT_EQ(dk.cache_slot, 0);
    EXPECT_EQ(dk.map_changed, 0);
    EXPECT_EQ(list_count(dk.map_objects), 0);
    EXPECT_EQ(list_count(dk.sources), 0);
    EXPECT_EQ(dk.selected.definition_file, "");
    EXPECT_EQ(dk.selected.sprite, 0);
}

}  // namespace
