// Undo and redo through the cache files, stale cache files, and removing
// the cache at quit without touching anything but the editor's own files.
#include <algorithm>
#include <string>
#include <vector>

#include "dk_fixture.h"

namespace {

class dk_undo_cache : public dk_fixture {
protected:
    void SetUp() override {
        dk_fixture::SetUp();
        write_definition("rock.ovra", "rock.png", 8, 8);
        write_definition("tree.ovra", "tree.png", 4, 4, {{"object_add_to_quest.b", "1"}});
    }
};

enum action { place_a, place_b, place_c, place_d, undo, redo };

struct undo_row {
    action what;
    std::int32_t slot;
    std::int32_t top;
    std::vector<std::string> objects;
    std::string map_path;  // relative to the start folder; "" when not changed by the step
    std::int32_t quest_total;
};

TEST_F(dk_undo_cache, undo_and_redo_walk_the_cache_files) {
    const std::string A = "rock.ovra 1 1 0", B = "tree.ovra 2 2 0", C = "rock.ovra 3 3 0", D = "tree.ovra 4 4 0";
    const std::vector<undo_row> rows = {
        {place_a, 1, 1, {A}, "", 0},
        {place_b, 2, 2, {A, B}, "", 1},
        {undo, 1, 2, {A, B}, "cache/1.cache", 1},  // the file below the slot: the map looks unchanged
        {undo, 0, 2, {A}, "cache/0.cache", 0},
        {undo, 0, 2, {A}, "cache/0.cache", 0},      // nothing below slot 0
        {redo, 1, 2, {A, B}, "cache/1.cache", 1},
        {redo, 2, 2, {A, B}, "cache/2.cache", 0},   // no file 2: only the path and the count change
        {redo, 2, 2, {A, B}, "cache/2.cache", 0},   // slot = top
        {undo, 1, 2, {A, B}, "cache/1.cache", 1},
        {undo, 0, 2, {A}, "cache/0.cache", 0},
        {place_c, 1, 1, {A, C}, "cache/0.cache", 0},  // overwrites file 0, the redo range ends here
        {redo, 1, 1, {A, C}, "cache/0.cache", 0},
        {undo, 0, 1, {A, C}, "cache/0.cache", 0},
        // File 1 of the abandoned branch (A, B) is gone: redo cannot bring B back.
        {redo, 1, 1, {A, C}, "cache/1.cache", 0},
        {place_d, 2, 2, {A, C, D}, "cache/1.cache", 1},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const undo_row& row = rows[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        switch (row.what) {
        case place_a: place("rock.ovra", 1, 1, 0); break;
        case place_b: place("tree.ovra", 2, 2, 0); break;
        case place_c: place("rock.ovra", 3, 3, 0); break;
        case place_d: place("tree.ovra", 4, 4, 0); break;
        case undo: dk_undo(); break;
        case redo: dk_redo(); break;
        }
        EXPECT_EQ(dk.cache_slot, row.slot);
        EXPECT_EQ(dk.cache_top, row.top);
        EXPECT_EQ(map_summary(), row.objects);
        EXPECT_EQ(dk.map_path, row.map_path.empty() ? "" : start + row.map_path);
        EXPECT_EQ(dk.quest_total, row.quest_total);
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(dk_undo_cache, cache_files_of_an_earlier_run_never_come_back) {
    // Files 1 and 7 were left by a run that did not clean up.
    write_file("cache/1.cache", {"NEXTELEMENT:", "OBJECTSOURCE:", "tree.ovra"});
    write_file("cache/7.cache", {"x"});
    place("rock.ovra", 1, 1, 0);
    EXPECT_TRUE(exists("cache/0.cache"));
    EXPECT_FALSE(exists("cache/1.cache"));
    EXPECT_FALSE(exists("cache/7.cache"));
    dk_undo();
    dk_redo();
    EXPECT_EQ(map_summary(), (std::vector<std::string>{"rock.ovra 1 1 0"}));
}

TEST_F(dk_undo_cache, cache_names_follow_the_folder_setting_directly) {
    dk.cache_folder = start + "cache/run";  // no final separator: names beside, not in
    place("rock.ovra", 1, 1, 0);
    EXPECT_TRUE(exists("cache/run0.cache"));
    EXPECT_EQ(dk_cache_file_name(12), start + "cache/run12.cache");
}

// Undo and redo apply the definitions kept from the last read while their
// files are unchanged: a definition or picture changed on disk meanwhile
// must show, as a fresh read would show it.
struct kept_row {
    std::string name;
    int change;
    std::int32_t intensity;  // of the object after the undo
    std::int64_t width;
    std::int32_t quest_total;
};

enum { change_none, change_rewritten, change_renamed_same_size, change_picture, change_removed };

TEST_F(dk_undo_cache, undo_reads_a_definition_again_only_when_its_file_changed) {
    const std::vector<kept_row> rows = {
        {"unchanged", change_none, 200, 4, 1},
        {"rewritten in place", change_rewritten, 155, 4, 0},
        {"replaced by a file of the same size", change_renamed_same_size, 189, 4, 1},
        {"its picture replaced", change_picture, 200, 12, 1},
        {"removed", change_removed, 0, 0, 0},
    };
    for (const kept_row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        dk.ignore_errors = 1;
        write_definition("tree.ovra", "tree.png", 4, 4,
                         {{"object_transparency.l", "55"}, {"object_add_to_quest.b", "1"}});
        place("tree.ovra", 2, 2, 0);
        place("tree.ovra", 3, 3, 0);
        dk_undo();  // slot 1: both trees, every definition applied again
        ASSERT_EQ(list_count(dk.map_objects), 2);
        switch (row.change) {
        case change_none: break;
        case change_rewritten:
            write_pairs("res/tree.ovra", {{"object_source#", "tree.png"}, {"object_transparency.l", "100"}});
            break;
        case change_renamed_same_size:
            write_pairs("res/tree.ovra.part",
                        {{"object_source#", "tree.png"}, {"object_transparency.l", "66"}, {"object_add_to_quest.b", "1"}});
            std::filesystem::rename(start_dir / "res/tree.ovra.part", start_dir / "res/tree.ovra");
            break;
        case change_picture: write_picture("tree.png", 12, 12); break;
        case change_removed: std::filesystem::remove(start_dir / "res/tree.ovra"); break;
        }
        dk_undo();  // slot 0: one tree
        ASSERT_EQ(list_count(dk.map_objects), 1);
        const dk_map_object& tree = dk.map_objects.items.front();
        EXPECT_EQ(tree.intensity, row.intensity);
        EXPECT_EQ(sprite_current_width(tree.sprite), row.width);
        EXPECT_EQ(dk.quest_total, row.quest_total);
        dk_redo();
        EXPECT_EQ(list_count(dk.map_objects), 2);
        EXPECT_EQ(dk.quest_total, 2 * row.quest_total);
    }
}

struct clean_row {
    std::string name;
    std::string cache_setting;          // joined to the start folder like the CACHE setting
    int flag;
    std::vector<std::string> files;     // written before the cleaning
    std::vector<std::string> gone;      // of those, removed by it
    bool cache_folder_gone;
};

TEST_F(dk_undo_cache, cleaning_removes_only_the_editors_own_cache_files) {
    const std::vector<clean_row> rows = {
        {"the usual cache folder", "cache/", 1, {"cache/0.cache", "cache/12.cache"},
         {"cache/0.cache", "cache/12.cache"}, true},
        {"flag 0 keeps everything", "cache/", 0, {"cache/0.cache"}, {}, false},
        {"flag 2 keeps everything", "cache/", 2, {"cache/0.cache"}, {}, false},
        {"other files in the cache folder stay, and the folder with them", "cache/", 1,
         {"cache/0.cache", "cache/notes.txt", "cache/a.cache", "cache/1x.cache", "cache/0.cache.bak",
          "cache/sub/3.cache"},
         {"cache/0.cache"}, false},
        {"cache setting empty: the start folder keeps all but the cache files", "", 1,
         {"0.cache", "5.cache", "ini.dk", "map.worldmap", "cache/0.cache"}, {"0.cache", "5.cache"}, false},
        {"cache setting climbing to the start folder", "cache/../", 1,
         {"0.cache", "ini.dk", "maps/keep.worldmap"}, {"0.cache"}, false},
        {"cache setting without final separator", "cache", 1,
         {"cache0.cache", "cache3.cache", "cache/0.cache", "0.cache"}, {"cache0.cache", "cache3.cache"}, false},
    };
    for (const clean_row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::create_directories(start_dir / "cache");
        dk.cache_folder = start + row.cache_setting;
        for (const std::string& f : row.files) write_file(f, {"x"});
        dk_clean_cache(static_cast<std::int8_t>(row.flag));
        for (const std::string& f : row.files) {
            bool gone = std::find(row.gone.begin(), row.gone.end(), f) != row.gone.end();
            EXPECT_EQ(exists(f), !gone) << f;
        }
        EXPECT_EQ(exists("cache"), !row.cache_folder_gone);
        EXPECT_TRUE(exists("res/rock.ovra"));
        EXPECT_TRUE(std::filesystem::is_directory(start_dir));
        for (const std::string& f : row.files) std::filesystem::remove(start_dir / f);
    }
}

}  // namespace
