// Changes that are not saved: which edits count, and the offer to save them
// before the map is left by quitting, loading another map, a new map or a
// resource folder restart. Yes saves through the map requester, No goes on
// as before, Cancel keeps the editor and the map as they were.
#include <string>
#include <vector>

#include "dk_fixture.h"
#include "platform/testing.h"

namespace {

const std::string unsaved = "WARNING:|THE MAP HAS CHANGES THAT ARE NOT SAVED.\rSAVE THE MAP FIRST?|3";

class dk_unsaved : public dk_fixture {
protected:
    void SetUp() override {
        dk_fixture::SetUp();
        std::filesystem::create_directories(start_dir / "maps");
        write_definition("rock.ovra", "rock.png", 8, 8);
        write_file("dk/resource.dk", {});
        dk.resource_file = "dk/resource.dk";
        // Another map to load.
        write_file("maps/other.worldmap", {"WORLD_START:", "NEXTELEMENT:", "OBJECTSOURCE:", "rock.ovra", "OBJECT_X:",
                                           "9", "OBJECT_Y:", "9", "OBJECTLAYER:", "0"});
    }

    // Two placements, as clicks leave them: changed, not saved.
    void make_changes() {
        place("rock.ovra", 3, 7, 0);
        place("rock.ovra", 5, 6, 0);
    }
};

enum leave_action { leave_quit, leave_load, leave_new, leave_restart };

struct leave_row {
    std::string name;
    leave_action action;
    int offer_answer;               // to the offer to save first
    bool offered;                   // the offer was made
    bool saved;                     // maps/saved.worldmap holds the map
    bool ends;
    std::vector<std::string> map;   // afterwards, when the editor goes on
};

// What each way of leaving asks after the offer: its own box (answered Yes)
// or requester (answered from the script).
void script_the_action(leave_action action, const std::string& start) {
    switch (action) {
    case leave_quit:
    case leave_new: dialog_script_answer(dialog_answer_yes); break;
    case leave_load: dialog_script_path(start + "maps/other.worldmap"); break;
    case leave_restart: break;  // its folder was chosen before the offer
    }
}

void leave(leave_action action) {
    switch (action) {
    case leave_quit: dk_ask_quit(); break;
    case leave_load: dk_load_map(dk_code_requester); break;
    case leave_new: dk_report(dk_report_clear_map, dk_text_content_lost); break;
    case leave_restart: dk_set_resource_folder(); break;
    }
}

TEST_F(dk_unsaved, leaving_a_changed_map_offers_to_save_it_first) {
    const std::vector<std::string> placed = {"rock.ovra 3 7 0", "rock.ovra 5 6 0"};
    const std::vector<std::string> other = {"rock.ovra 9 9 0"};
    const int yes = dialog_answer_yes, no = dialog_answer_no, cancel = dialog_answer_cancel;
    const std::vector<leave_row> rows = {
        {"quit, Yes", leave_quit, yes, true, true, true, {}},
        {"quit, No", leave_quit, no, true, false, true, {}},
        {"quit, Cancel", leave_quit, cancel, true, false, false, placed},
        {"load, Yes", leave_load, yes, true, true, false, other},
        {"load, No", leave_load, no, true, false, false, other},
        {"load, Cancel", leave_load, cancel, true, false, false, placed},
        {"new, Yes", leave_new, yes, true, true, false, {}},
        {"new, No", leave_new, no, true, false, false, {}},
        {"new, Cancel", leave_new, cancel, true, false, false, placed},
        {"restart, Yes", leave_restart, yes, true, true, true, {}},
        {"restart, No", leave_restart, no, true, false, true, {}},
        {"restart, Cancel", leave_restart, cancel, true, false, false, placed},
    };
    for (const leave_row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        make_changes();
        dialog_script_begin();
        if (row.action == leave_restart) dialog_script_path(start + "pics/");
        dialog_script_answer(row.offer_answer);
        if (row.offer_answer == dialog_answer_yes) {
            dialog_script_path(start + "maps/saved");  // the extension comes from the requester
            dialog_script_answer(dialog_answer_ok);     // "CREATED"
        }
        script_the_action(row.action, start);

        EXPECT_EQ(ends_program([&] { leave(row.action); }), row.ends);
        const std::vector<pf_dialog_call>& all = calls();
        const std::size_t offer_at = row.action == leave_restart ? 1 : 0;
        ASSERT_GT(all.size(), offer_at);
        EXPECT_EQ(all[offer_at].title + "|" + all[offer_at].text + "|" + std::to_string(all[offer_at].flags), unsaved);
        EXPECT_EQ(exists("maps/saved.worldmap"), row.saved);
        if (row.saved) {
            const std::vector<std::string> lines = dk_crlf_lines(read_file("maps/saved.worldmap"));
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "NEXTELEMENT:"), 2);
        }
        if (!row.ends) EXPECT_EQ(map_summary(), row.map);
        if (row.offer_answer == dialog_answer_cancel) {
            // Nothing after the offer but, for the restart, the word that the
            // folder stays; the map still counts as changed.
            EXPECT_EQ(all.size(), offer_at + (row.action == leave_restart ? 2 : 1));
            if (row.action == leave_restart)
                EXPECT_EQ(all.back().text, "NOT DEFINED/NOT CHANGED\r******IGNORE NEXT ERROR*****");
            EXPECT_EQ(dk.map_changed, 1);
            EXPECT_EQ(dk.cache_slot, 2);
            EXPECT_TRUE(exists("cache/1.cache"));
        }
        if (row.action == leave_restart)
            EXPECT_EQ(read_file("dk/resource.dk"), row.ends ? start + "pics/" : std::string());
    }
}

TEST_F(dk_unsaved, a_save_that_does_not_happen_keeps_the_editor) {
    make_changes();
    dialog_script_answer(dialog_answer_yes);
    dk_ask_quit();  // the map requester is cancelled: no quit question follows
    EXPECT_EQ(call_summary(), (std::vector<std::string>{unsaved, "2:SAVE MAP: ||*.worldmap"}));
    EXPECT_EQ(dk.map_changed, 1);
    EXPECT_EQ(list_count(dk.map_objects), 2);
}

enum edit_kind { edit_none, edit_place, edit_delete, edit_swap, edit_undo, edit_save, edit_load, edit_new };

struct changed_row {
    std::string name;
    std::vector<edit_kind> edits;
    int changed;
};

TEST_F(dk_unsaved, the_editor_knows_whether_the_map_has_changed) {
    const std::vector<changed_row> rows = {
        {"fresh", {edit_none}, 0},
        {"a placement", {edit_place}, 1},
        {"saved", {edit_place, edit_save}, 0},
        {"loaded", {edit_place, edit_load}, 0},
        {"new map", {edit_place, edit_new}, 0},
        {"undo after a save", {edit_place, edit_place, edit_save, edit_undo}, 1},
        {"a deletion after a save", {edit_place, edit_save, edit_delete}, 1},
        {"axes swapped after a load", {edit_load, edit_swap}, 1},
        {"swapping an empty map", {edit_swap}, 0},
    };
    for (const changed_row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        write_picture("pointer.png", 4, 4);
        dk.delete_pointer = sprite_load(pf_auto, start + "res/pointer.png", 0);
        for (edit_kind edit : row.edits) {
            dialog_script_answer(dialog_answer_no);  // to an offer to save, when one comes
            switch (edit) {
            case edit_none: break;
            case edit_place: place("rock.ovra", 0, 0, 0); break;
            case edit_delete: dk_delete_objects_under_pointer(); break;  // the mouse reads -1, -1
            case edit_swap: dk_swap_map_axes(); break;
            case edit_undo: dk_undo(); break;
            case edit_save:
                dialog_script_path(start + "maps/a.worldmap");
                dk_save_map(dk_code_requester);
                break;
            case edit_load:
                dialog_script_path(start + "maps/other.worldmap");
                dk_load_map(dk_code_requester);
                break;
            case edit_new:
                dialog_script_answer(dialog_answer_yes);
                dk_report(dk_report_clear_map, dk_text_content_lost);
                break;
            }
            dialog_script_begin();
        }
        EXPECT_EQ(dk.map_changed, row.changed);
    }
}

TEST_F(dk_unsaved, an_unchanged_map_is_left_without_the_offer) {
    dialog_script_path(start + "maps/other.worldmap");
    dk_load_map(dk_code_requester);
    dialog_script_begin();
    dialog_script_answer(dialog_answer_no);
    dk_ask_quit();
    EXPECT_EQ(call_summary(), (std::vector<std::string>{"QUIT DRAVIK?|QUIT?|4"}));
}

}  // namespace
