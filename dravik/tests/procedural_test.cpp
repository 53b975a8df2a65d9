// Procedural placement: which source a base spawns, where its children
// land for a seeded generator, where they go in the list, the cache files
// they write, and that a run always ends.
#include <algorithm>
#include <string>
#include <vector>

#include "dk_fixture.h"
#include "platform/random.h"

namespace {

class dk_procedural : public dk_fixture {
protected:
    void SetUp() override {
        dk_fixture::SetUp();
        dk.resource_pattern = "*.ovra";
        // rock has no internal name, so ordinary objects become done by it.
        write_definition("rock.ovra", "rock.png", 32, 16, {{"object_intensity.b", "10"}});
        write_definition("tree.ovra", "tree.png", 20, 20,
                         {{"object_intensity.b", "10"},
                          {"object_internal_name.s", "#TREE"},
                          {"object_auto_layer.b", "2"},
                          {"object_transparency.l", "0"},
                          {"object_add_to_quest.b", "1"}});
        write_file("res/ghost.ovra", {"object_source#", "missing.png", "object_internal_name.s", "#GHOST"});
    }

    // The base's definition, and the base in the map at (192, 92).
    dk_map_object* add_base(const std::string& source_name, const std::string& seed, const std::string& count,
                            const std::string& x_offset, const std::string& y_offset, std::int8_t layer = 0) {
        write_definition("base.ovra", "base.png", 16, 16,
                         {{"object_internal_name.s", "#FOREST"},
                          {"object_is_procedural_base.b", "1"},
                          {"object_procedural_source_name.s", source_name},
                          {"object_procedural_seed.l", seed},
                          {"object_procedural_max_objects.l", count},
                          {"object_procedural_x_offset.f", x_offset},
                          {"object_procedural_y_offset.f", y_offset}});
        return add_object("base.ovra", 192, 92, layer);
    }

    // The source list as the start-up builds it.
    void build_sources() {
        dk_scan_resource_folder();
        dk_read_source_definitions();
        dk_sort_source_list();
    }

    std::int64_t cache_files() const {
        std::int64_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(start_dir / "cache")) n += entry.is_regular_file();
        return n;
    }
};

struct spawn_row {
    std::string name;
    std::uint64_t seed;  // of the generator
    std::string source_name, base_seed, count, x_offset, y_offset;
    std::vector<std::string> children;  // after the base, in list order
};

TEST_F(dk_procedural, a_base_scatters_its_children_around_itself) {
    const std::vector<spawn_row> rows = {
        // x draws 6, 2, 10 from 0..10; halves of the 20 x 20 tree subtracted.
        {"x spread", 7, "#TREE", "0", "3", "10", "0",
         {"tree.ovra 188 82 2", "tree.ovra 184 82 2", "tree.ovra 192 82 2"}},
        // 3.4 and 2.5 round to 3 and 2: draws (2, 2) and (2, 1).
        {"spreads rounded half to even", 7, "#TREE", "0", "2", "3.4", "2.5",
         {"tree.ovra 184 84 2", "tree.ovra 184 83 2"}},
        {"another seed", 11, "#TREE", "0", "3", "10", "0",
         {"tree.ovra 191 82 2", "tree.ovra 185 82 2", "tree.ovra 190 82 2"}},
        {"negative spreads draw nothing", 7, "#TREE", "0", "2", "-5", "-0.4",
         {"tree.ovra 182 82 2", "tree.ovra 182 82 2"}},
        // The picture does not load: no size to centre by, the layer is ghost's 0.
        {"the spawned picture is missing", 7, "#GHOST", "0", "2", "0", "0",
         {"ghost.ovra 192 92 0", "ghost.ovra 192 92 0"}},
        {"no children", 7, "#TREE", "0", "0", "10", "10", {}},
        {"a negative count", 7, "#TREE", "0", "-3", "10", "10", {}},
    };
    for (const spawn_row& row : rows) {
        SCOPED_TRACE(row.name);
        dk_clear_map();
        dk.cache_slot = 0;
        dk.cache_top = 0;
        for (const auto& entry : std::filesystem::directory_iterator(start_dir / "cache"))
            std::filesystem::remove(entry.path());
        add_base(row.source_name, row.base_seed, row.count, row.x_offset, row.y_offset);
        build_sources();
        random_reseed(row.seed);

        dk_run_procedural();

        std::vector<std::string> expected = {"base.ovra 192 92 0"};
        expected.insert(expected.end(), row.children.begin(), row.children.end());
        EXPECT_EQ(map_summary(), expected);
        EXPECT_EQ(dk.map_objects.items.front().procedural_done, 1);
        // One cache file for the run, none when it placed nothing.
        const int steps = row.children.empty() ? 0 : 1;
        EXPECT_EQ(cache_files(), steps);
        EXPECT_EQ(dk.cache_slot, steps);
        for (const dk_map_object& o : dk.map_objects.items) {
            if (&o == &dk.map_objects.items.front()) continue;
            EXPECT_EQ(o.procedural_done, 1) << "the child became done by the source without an internal name";
            EXPECT_EQ(o.procedural_max_objects, 0);
            EXPECT_EQ(o.do_not_save, 0);
        }
    }
}

TEST_F(dk_procedural, children_copy_the_spawned_source_and_take_its_layer) {
    dk.work_layer = 5;
    dk.auto_layer_on = 0;
    add_base("#TREE", "0", "3", "10", "0");
    build_sources();
    dk_run_procedural();

    ASSERT_EQ(list_count(dk.map_objects), 4);
    const dk_map_object& child = dk.map_objects.items.back();
    EXPECT_EQ(child.layer, 2);  // the auto layer, with auto layer off
    EXPECT_EQ(child.intensity, 255);
    EXPECT_EQ(child.add_to_quest, 1);
    EXPECT_TRUE(sprite_exists(child.sprite));
    EXPECT_NE(child.sprite, dk.selected.sprite);
    // The run leaves the spawned source selected and its layer the work layer.
    EXPECT_EQ(dk.work_layer, 2);
    EXPECT_EQ(dk.selected.definition_file, "tree.ovra");
    EXPECT_EQ(dk.selected_width, 20);
    // The run's one cache file holds the base too, and every child's quest.
    const std::vector<std::string> last = dk_crlf_lines(read_file("cache/0.cache"));
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(std::count(last.begin(), last.end(), "NEXTELEMENT:"), 4);
    EXPECT_EQ(std::count(last.begin(), last.end(), "base.ovra"), 1);
    EXPECT_EQ(std::vector<std::string>(last.end() - 2, last.end()),
              (std::vector<std::string>{"QUESTBOOK_CHAPTERS", "3"}));
}

// A child carries what placing the spawned source by hand would, but for
// the number of children: a child spawns none of its own.
TEST_F(dk_procedural, children_carry_the_spawned_sources_fields_and_a_full_screen_picture_fills_the_view) {
    write_definition("shrub.ovra", "shrub.png", 12, 8,
                     {{"object_internal_name.s", "#SHRUB"},
                      {"object_transparency.l", "100"},
                      {"object_alpha_blend.l", "#GX_Sprite_BlendOne"},
                      {"object_use_shadow.b", "1"},
                      {"object_shadow_intense.l", "80"},
                      {"object_is_procedural_base.b", "1"},
                      {"object_procedural_seed.l", "4"},
                      {"object_procedural_max_objects.l", "7"},
                      {"object_procedural_source_name.s", "#NONE"},
                      {"object_procedural_x_offset.f", "3"},
                      {"object_procedural_y_offset.f", "-2"}});
    write_definition("sky.ovra", "sky.png", 8, 8,
                     {{"object_internal_name.s", "#SKY"}, {"object_transparency.l", "0"}, {"object_full_screen.b", "1"}});
    struct row {
        std::string source;
        std::int8_t blend, use_shadow, procedural_base, full_screen;
        std::int32_t shadow_intense, intensity, procedural_seed;
        std::string procedural_source_name;
        float x_offset, y_offset;
        std::int32_t x, y;
        std::int64_t width, height;
    };
    const std::vector<row> rows = {
        {"#SHRUB", 1, 1, 1, 0, 80, 155, 4, "#NONE", 3.0f, -2.0f, 186, 88, 12, 8},
        {"#SKY", 0, 0, 0, 1, 0, 255, 0, "", 0.0f, 0.0f, 0, 0, 1280, 720},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.source);
        dk_clear_map();
        add_base(r.source, "0", "1", "0", "0");
        build_sources();
        dk_run_procedural();

        ASSERT_EQ(list_count(dk.map_objects), 2);
        const dk_map_object& child = dk.map_objects.items.back();
        EXPECT_EQ(child.blend, r.blend);
        EXPECT_EQ(child.use_shadow, r.use_shadow);
        EXPECT_EQ(child.shadow_intense, r.shadow_intense);
        EXPECT_EQ(child.intensity, r.intensity);
        EXPECT_EQ(child.procedural_base, r.procedural_base);
        EXPECT_EQ(child.procedural_seed, r.procedural_seed);
        EXPECT_EQ(child.procedural_source_name, r.procedural_source_name);
        EXPECT_FLOAT_EQ(child.procedural_x_offset, r.x_offset);
        EXPECT_FLOAT_EQ(child.procedural_y_offset, r.y_offset);
        EXPECT_EQ(child.procedural_max_objects, 0);
        EXPECT_EQ(child.full_screen, r.full_screen);
        EXPECT_EQ(child.x, r.x);
        EXPECT_EQ(child.y, r.y);
        EXPECT_EQ(sprite_current_width(child.sprite), r.width);
        EXPECT_EQ(sprite_current_height(child.sprite), r.height);
    }
}

TEST_F(dk_procedural, the_first_child_follows_its_base_and_the_others_the_last_object) {
    add_base("#TREE", "0", "3", "0", "0", 2);
    add_object("rock.ovra", 1, 1, 2);
    build_sources();
    dk_run_procedural();
    const std::vector<std::string> expected = {"base.ovra 192 92 2", "tree.ovra 182 82 2", "rock.ovra 1 1 2",
                                               "tree.ovra 182 82 2", "tree.ovra 182 82 2"};
    EXPECT_EQ(map_summary(), expected);
}

TEST_F(dk_procedural, of_two_sources_with_the_name_the_first_whose_draw_hits_is_spawned) {
    // bush shares tree's internal name and comes after it in the palette.
    write_definition("bush.ovra", "bush.png", 10, 10,
                     {{"object_intensity.b", "5"}, {"object_internal_name.s", "#TREE"}});
    const struct {
        std::uint64_t seed;
        std::string child;  // draws from 0..1: tree's first, then bush's, round after round
    } rows[] = {
        {3, "tree.ovra 182 82 2"},  // tree hits at once
        {1, "bush.ovra 187 87 0"},  // tree misses, bush hits
        {6, "tree.ovra 182 82 2"},  // both miss, then tree hits
        {11, "bush.ovra 187 87 0"}, // three misses, then bush
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seed);
        dk_clear_map();
        add_base("#TREE", "1", "1", "0", "0");
        build_sources();
        random_reseed(row.seed);
        dk_run_procedural();
        ASSERT_EQ(list_count(dk.map_objects), 2);
        EXPECT_EQ(map_summary(), (std::vector<std::string>{"base.ovra 192 92 0", row.child}));
    }
}

struct ending_row {
    std::string name;
    std::string rock_internal_name;  // "" leaves rock without one
    std::string source_name, base_seed;
    std::int64_t children;
    int base_done;
    int others_done;  // the plain rock in the map, and the children
};

TEST_F(dk_procedural, a_run_always_ends) {
    const std::vector<ending_row> rows = {
        {"the source name matches no entry", "", "#NOPE", "0", 0, 0, 1},
        // Nothing can make plain objects done: they stay open, the run ends.
        {"every source has an internal name", "#ROCK", "#TREE", "0", 2, 1, 0},
        {"a negative seed hits at once", "", "#TREE", "-7", 2, 1, 1},
    };
    for (const ending_row& row : rows) {
        SCOPED_TRACE(row.name);
        dk_clear_map();
        dk_test_pairs rock = {{"object_intensity.b", "10"}};
        if (!row.rock_internal_name.empty()) rock.push_back({"object_internal_name.s", row.rock_internal_name});
        write_definition("rock.ovra", "rock.png", 32, 16, rock);
        add_object("rock.ovra", 1, 1, 0);
        add_base(row.source_name, row.base_seed, "2", "0", "0");
        build_sources();

        dk_run_procedural();
        EXPECT_EQ(list_count(dk.map_objects), 2 + row.children);
        dk_run_procedural();  // a second run adds nothing
        EXPECT_EQ(list_count(dk.map_objects), 2 + row.children);

        for (const dk_map_object& o : dk.map_objects.items) {
            if (o.definition_file == "base.ovra") EXPECT_EQ(o.procedural_done, row.base_done);
            else EXPECT_EQ(o.procedural_done, row.others_done) << o.definition_file;
        }
    }
}

TEST_F(dk_procedural, a_huge_seed_gives_up_instead_of_freezing_the_editor) {
    add_base("#TREE", "2147483647", "1", "0", "0");
    build_sources();
    random_reseed(7);
    dk_run_procedural();  // returns: the base had its tries for this run
    EXPECT_EQ(list_count(dk.map_objects), 1);
    EXPECT_EQ(dk.map_objects.items.front().procedural_done, 0);
}

TEST_F(dk_procedural, an_empty_map_or_source_list_ends_at_once) {
    build_sources();
    dk_run_procedural();
    EXPECT_EQ(list_count(dk.map_objects), 0);

    list_remove_all(dk.sources);
    add_base("#TREE", "0", "3", "0", "0");
    dk_run_procedural();
    EXPECT_EQ(list_count(dk.map_objects), 1);
    EXPECT_EQ(dk.map_objects.items.front().procedural_done, 0);
}

TEST_F(dk_procedural, a_run_is_one_undo_step_whatever_the_number_of_children) {
    place("rock.ovra", 1, 1, 0);
    dk_map_object* base = add_base("#TREE", "0", "2000", "500", "500");
    base->do_not_save = 0;
    dk_save_map(dk_code_cache);  // the base placed: slot 1 holds it
    build_sources();
    const std::vector<std::string> before = map_summary();
    ASSERT_EQ(dk.cache_slot, 2);

    dk_run_procedural();
    EXPECT_EQ(list_count(dk.map_objects), 2002);
    EXPECT_EQ(cache_files(), 3);  // the run wrote one
    EXPECT_EQ(dk.cache_slot, 3);
    const std::vector<std::string> written = dk_crlf_lines(read_file("cache/2.cache"));
    EXPECT_EQ(std::count(written.begin(), written.end(), "NEXTELEMENT:"), 2002);
    EXPECT_TRUE(calls().empty());

    // The file below the slot holds the run; the step below that the map
    // before it.
    dk_undo();
    EXPECT_EQ(list_count(dk.map_objects), 2002);
    dk_undo();
    EXPECT_EQ(map_summary(), before);
    dk_redo();
    EXPECT_EQ(list_count(dk.map_objects), 2002);
}

TEST_F(dk_procedural, a_run_stops_at_its_bound_and_says_so) {
    const std::string count = std::to_string(dk_procedural_child_limit + 5);
    add_base("#TREE", "0", count, "0", "0");
    add_object("base.ovra", 400, 400, 0);  // a second base, not tried before the bound
    build_sources();
    dk_run_procedural();

    EXPECT_EQ(list_count(dk.map_objects), 2 + dk_procedural_child_limit);
    EXPECT_EQ(cache_files(), 1);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].title, "DRAVIK INFO:");
    EXPECT_EQ(calls()[0].text, "PROCEDURAL PLACEMENT STOPPED AFTER " + std::to_string(dk_procedural_child_limit) +
                                   " NEW OBJECTS\rOBJECTS NOT TRIED YET ARE TRIED IN THE NEXT RUN");
    int open_bases = 0;
    for (const dk_map_object& o : dk.map_objects.items)
        if (o.definition_file == "base.ovra" && o.procedural_done == 0) ++open_bases;
    EXPECT_EQ(open_bases, 1);
}

}  // namespace
