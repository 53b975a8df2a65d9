// The source list: listing the resource folder, reading each definition
// with the paired reader, and the palette order.
#include <string>
#include <vector>

#include "dk_fixture.h"

namespace {

// Adds nothing to dk_fixture; the resource folder is the fixture's start + "res/".
class dk_source_list : public dk_fixture {};

// One definition file and every source-entry field the reader should leave; graphic_path is
// relative to the resource folder, with "-" for empty.
struct source_row {
    std::string name;
    std::vector<std::string> lines;
    std::string graphic_path;   // relative to the resource folder, "-" for empty
    int full_screen;
    std::int32_t intensity;
    int auto_layer;
    std::int32_t blend;
    int procedural_base;
    std::int32_t procedural_seed;
    std::string procedural_source_name;
    float procedural_x_offset;
    std::string internal_name;
    std::int32_t procedural_max_objects;
    float random_angle;
    int use_shadow;
    std::int32_t shadow_intense;
    int is_area;
    std::string area_definition_file;
    std::string area_file;
    int palette_order;
    int add_to_quest;
};

TEST_F(dk_source_list, source_definitions_pair_by_pair) {
    // object_transparency.l sets intensity to 255 minus the value, so 55 gives 200 and 5 gives
    // 250. object_intensity.b sets palette_order as a signed byte, so 200 gives -56. full_screen
    // is 1 only for a low byte of 1, so 257 gives 1 and 2 gives 0. An unknown blend name gives -1.
    // Only the file name after the last backslash of object_source# is kept.
    const std::vector<source_row> rows = {
        {"every key",
         {"object_source#", "C:\\art\\tree.png", "object_full_screen.b", "257", "object_transparency.l", "55",
          "object_auto_layer.b", "2", "object_alpha_blend.l", "#GX_Sprite_BlendSourceAlpha",
          "object_is_procedural_base.b", "1", "object_procedural_seed.l", "3", "object_procedural_source_name.s",
          "#TREE ", "object_procedural_x_offset.f", "10.5", "object_procedural_y_offset.f", "1",
          "object_internal_name.s", "#TREE", "object_procedural_max_objects.l", "4", "object_use_random_angle.f",
          "45", "object_use_shadow.b", "1", "object_shadow_intense.l", "80", "object_add_to_quest.b", "1",
          "object_is_area.b", "1", "object_area_ovra_path.s", "grove.ovra", "object_area_path.s", "grove.area",
          "object_intensity.b", "200"},
         "tree.png", 1, 200, 2, 6, 1, 3, "#TREE ", 10.5f, "#TREE", 4, 45.0f, 1, 80, 1, "grove.ovra", "grove.area",
         -56, 1},
        {"nothing read", {}, "-", 0, 0, 0, 0, 0, 0, "", 0, "", 0, 0, 0, 0, 0, "", "", 0, 0},
        {"full screen 2 is not 1", {"object_full_screen.b", "2"}, "-", 0, 0, 0, 0, 0, 0, "", 0, "", 0, 0, 0, 0, 0,
         "", "", 0, 0},
        {"unknown blend name", {"object_alpha_blend.l", "#GX_Sprite_BlendFive"}, "-", 0, 0, 0, -1, 0, 0, "", 0, "",
         0, 0, 0, 0, 0, "", "", 0, 0},
        {"unknown keyword costs its pair",
         {"object_comment.s", "object_transparency.l", "object_intensity.b", "5"}, "-", 0, 0, 0, 0, 0, 0, "", 0,
         "", 0, 0, 0, 0, 0, "", "", 5, 0},
        {"keys of the map-object reader only", {"DO_NOT_SAVE_THIS_OBJECT", "1", "object_file#", "x"}, "-", 0, 0, 0,
         0, 0, 0, "", 0, "", 0, 0, 0, 0, 0, "", "", 0, 0},
        {"last keyword without value", {"object_transparency.l", "5", "object_source#"}, "", 0, 250, 0, 0, 0, 0,
         "", 0, "", 0, 0, 0, 0, 0, "", "", 0, 0},
        {"byte-order mark costs the first pair", {"\xEF\xBB\xBFobject_intensity.b", "9", "object_use_shadow.b", "1"},
         "-", 0, 0, 0, 0, 0, 0, "", 0, "", 0, 0, 1, 0, 0, "", "", 0, 0},
        {"later pair wins", {"object_intensity.b", "9", "object_intensity.b", "3"}, "-", 0, 0, 0, 0, 0, 0, "", 0, "",
         0, 0, 0, 0, 0, "", "", 3, 0},
    };
    for (const source_row& row : rows) {
        SCOPED_TRACE(row.name);
        // The list is emptied on every row so the reader sees a single entry.
        list_remove_all(dk.sources);
        write_file("res/def.ovra", row.lines);
        dk_source_entry* e = list_add_element(dk.sources);
        e->definition_file = "def.ovra";
        // Fills the entry just added from res/def.ovra. A byte-order mark spoils the first
        // keyword, losing that pair, and keys of the map-object reader are ignored.
        dk_read_source_definition();
        // object_source# with no following line gives the resource folder alone.
        EXPECT_EQ(e->graphic_path, row.graphic_path == "-" ? "" : dk.resource_folder + row.graphic_path);
        EXPECT_EQ(e->full_screen, row.full_screen);
        EXPECT_EQ(e->intensity, row.intensity);
        EXPECT_EQ(e->auto_layer, row.auto_layer);
        EXPECT_EQ(e->blend, row.blend);
        EXPECT_EQ(e->procedural_base, row.procedural_base);
        EXPECT_EQ(e->procedural_seed, row.procedural_seed);
        EXPECT_EQ(e->procedural_source_name, row.procedural_source_name);
        EXPECT_EQ(e->procedural_x_offset, row.procedural_x_offset);
        EXPECT_EQ(e->internal_name, row.internal_name);
        EXPECT_EQ(e->procedural_max_objects, row.procedural_max_objects);
        EXPECT_EQ(e->random_angle, row.random_angle);
        EXPECT_EQ(e->use_shadow, row.use_shadow);
        EXPECT_EQ(e->shadow_intense, row.shadow_intense);
        EXPECT_EQ(e->is_area, row.is_area);
        EXPECT_EQ(e->area_definition_file, row.area_definition_file);
        EXPECT_EQ(e->area_file, row.area_file);
        EXPECT_EQ(e->palette_order, row.palette_order);
        EXPECT_EQ(e->add_to_quest, row.add_to_quest);
    }
}

TEST_F(dk_source_list, listing_reads_and_sorts_by_palette_order) {
    // Listing order is name order; palette order 127 first, 200 (-56) last,
    // equal values in listing order.
    const std::vector<std::pair<std::string, std::string>> definitions = {
        {"a.ovra", "0"}, {"b.ovra", "5"}, {"c.ovra", "127"}, {"d.ovra", "200"}, {"e.ovra", "5"}, {"f.ovra", ""}};
    // f.ovra has an empty value, which reads as palette order 0.
    for (const auto& d : definitions) write_pairs("res/" + d.first, {{"object_intensity.b", d.second}});
    write_file("res/readme.txt", {"x"});
    // readme.txt does not match the pattern, and folder.ovra, though it matches, is a directory
    // and is not listed.
    std::filesystem::create_directories(start_dir / "res/folder.ovra");
    dk.resource_pattern = "*.ovra";
    // Scan, read and sort must run in this order: the scan lists names, the read fills each entry,
    // and the sort orders them by palette_order, highest first.
    dk_scan_resource_folder();
    dk_read_source_definitions();
    dk_sort_source_list();
    std::vector<std::string> order;
    for (const dk_source_entry& e : dk.sources.items) order.push_back(e.definition_file);
    // The order is c 127, then b and e at 5, then a and f at 0, then d at -56.
    EXPECT_EQ(order, (std::vector<std::string>{"c.ovra", "b.ovra", "e.ovra", "a.ovra", "f.ovra", "d.ovra"}));
}

// x.ovra in the start folder shows that an empty folder name is not read as the working directory.
TEST_F(dk_source_list, missing_or_unnamed_folder_gives_an_empty_list) {
    write_pairs("x.ovra", {{"object_intensity.b", "1"}});  // in the start folder
    const std::vector<std::string> folders = {"", start + "nowhere/"};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        dk.resource_folder = folder;
        dk.resource_pattern = "*.ovra";
        dk_scan_resource_folder();
        EXPECT_EQ(list_count(dk.sources), 0);
    }
}

}  // namespace
