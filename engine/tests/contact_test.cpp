// Contact handling by internal name: what each mover does to each hit
// object, the hit reasons, the kill handling, the change into the
// alternative definition with its spawned copy, and the touch test.
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>
#include "engine_fixture.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/runtime.h"
#include "platform/sprite.h"

namespace {

// What contact handling called outside itself, with the current object's
// internal name (and, for sounds, whether it was still active).
std::vector<std::string> calls;

// Gives the internal name of the engine's current object, or "none" when there is no current
// object, so each recorded call shows which object was current when contact handling called out.
std::string current_name() {
    world_object* o = engine_current_object();
    return o ? o->internal_name : "none";
}
// Each recorder appends one tagged entry, so the order of entries in calls is the order in which
// contact handling made its outside calls.
void record_emitter() { calls.push_back("emitter " + current_name()); }
void record_quest() { calls.push_back("quest " + current_name()); }
// Appends "sound <event> <name>", plus " inactive" when there is no current object or its
// is_active is not exactly 1. In spider_squashed neither sound carries " inactive", so both sounds
// are requested while the squashed object is still active.
void record_sound(std::int32_t event) {
    world_object* o = engine_current_object();
    calls.push_back("sound " + std::to_string(event) + " " + current_name() + (o && o->is_active == 1 ? "" : " inactive"));
}
void record_demo_end() { calls.push_back("demo end"); }

// Comma-joins the entries without a trailing comma, so an empty record gives "", the value the
// rows use for "no outside calls".
std::string joined(const std::vector<std::string>& v) {
    std::string all;
    for (const std::string& s : v) all += (all.empty() ? "" : ",") + s;
    return all;
}

// Before every test the fixture writes two 16 x 16 PNGs under start_dir/gfx, loads them as sprites
// and resets the engine. Table-driven tests call reset_world again for each row.
class contact_test : public engine_fixture {
protected:
    pf_handle block = 0;      // 16 x 16, opaque
    pf_handle half_wall = 0;  // 16 x 16, the left 8 columns transparent

    // Codecs are registered and the gfx folder is created before picture() encodes into it.
    // reset_world comes last, after the sprites are loaded.
    void SetUp() override {
        engine_fixture::SetUp();
        codec_register_all();
        calls.clear();
        std::filesystem::create_directories(start_dir / "gfx");
        block = picture("gfx/block.png", 0);
        half_wall = picture("gfx/wallhalf.png", 8);
        reset_world();
    }

    // A fresh state, with contact handling's outside calls recorded.
    void reset_world() {
        // The state reset comes first so the hooks and folders set below are not overwritten by
        // it.
        engine_state_reset();
        engine.calls.contact = {record_emitter, record_quest, record_sound, record_demo_end};
        engine.silent_error = 1;
        // Both folders are "gfx/", so an alternative of "taken.ovra" resolves to "gfx/taken.ovra",
        // the definition path the spawn tests expect.
        engine.graphic_folder = "gfx/";
        engine.definition_folder = "gfx/";
        // Both maps start at "0.worldmap", so a row whose requested_map is still that value shows
        // that no map change was requested; both_untouched relies on this.
        engine.loaded_map = engine.requested_map = "0.worldmap";
        // Cleared here as well, so each row of a table-driven test starts with an empty record.
        calls.clear();
    }

    // Starts from an all-255 RGBA buffer, so every pixel is white and opaque. It then zeroes the
    // alpha byte of the first transparent_columns columns of every row. With 8, the byte at (y *
    // 16 + x) * 4 + 3 is 0 for x in 0..7. The PNG is loaded with alpha and mask flags.
    pf_handle picture(const std::string& relative, int transparent_columns) {
        pf_picture p;
        p.width = 16;
        p.height = 16;
        p.rgba.assign(16 * 16 * 4, 255);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < transparent_columns; ++x) p.rgba[(y * 16 + x) * 4 + 3] = 0;
        const std::string path = (start_dir / relative).string();
        // EXPECT rather than ASSERT, so a failed encode is reported but sprite_load still runs and
        // a handle is returned.
        EXPECT_TRUE(picture_encode_png(path, p));
        return sprite_load(pf_auto, path, sprite_flag_alpha | sprite_flag_mask);
    }

    void definition(const std::string& name, const std::string& text) {
        // Binary mode writes the "\n" line ends exactly as given, and an existing file of the same
        // name is replaced.
        std::ofstream(start_dir / "gfx" / name, std::ios::binary) << text;
    }

    // A loaded, active, colliding object appended to the world list.
    world_object* add(const std::string& name, std::int8_t layer = 0) {
        // Seeking the last element first makes the new record land at the end. List order is then
        // the order of add calls, which the positions and names_in_list_order rely on.
        list_seek_last(engine.world_objects);
        world_object* o = list_add_element(engine.world_objects);
        o->internal_name = name;
        o->layer = layer;
        o->is_active = 1;
        o->collision = 1;
        // removable is exactly 1 here; kill handling leaves objects with any other value alone.
        o->removable = 1;
        // Full intensity lets untouched() and the checks tell whether a collision transparency was
        // applied to the object.
        o->intensity = o->base_intensity = 255;
        o->sprite = block;
        o->facing = o->direction = facing_none;
        return o;
    }

    // As the probe hands a hit over: the hit object current, the two names
    // and the mover's index set.
    void hit(world_object* mover, world_object* target) {
        // The mover's position is taken first because list_position_of moves the current element
        // onto the mover. The target is made current afterwards, so dispatch starts with the hit
        // object current.
        engine.mover_index = list_position_of(mover);
        engine.collision_mover_name = mover->internal_name;
        engine.collision_hit_name = target->internal_name;
        list_make_current(engine.world_objects, target);
        engine_dispatch_collision(engine.collision_mover_name, engine.collision_hit_name);
    }

    // Side effect: the list's current element is left on o.
    std::int64_t list_position_of(world_object* o) {
        list_make_current(engine.world_objects, o);
        return list_position(engine.world_objects);
    }

    // Gives "name:layer" pairs separated by spaces, e.g. "#A:0 #PLAYER:1", so tests can check both
    // the layer sort and the order within a layer.
    std::string names_in_list_order() {
        std::string all;
        for (const world_object& o : engine.world_objects.items)
            all += (all.empty() ? "" : " ") + o.internal_name + ":" + std::to_string(o.layer);
        return all;
    }
};

// --- The dispatches: one row per mover and hit object --------------------

struct dispatch_row {
    const char* mover;
    const char* target;
    // Runs after both objects are added and before the hit, to set fields that add() does not set.
    std::function<void(world_object& mover, world_object& target)> setup;
    // The expected joined record of outside calls, "" for none.
    const char* calls;
    std::function<void(const world_object& mover, const world_object& target)> check;
};

// googletest uses this to print a row in failure messages, e.g. "#PLAYER hits #SPIDER", instead of
// raw bytes.
void PrintTo(const dispatch_row& r, std::ostream* os) { *os << r.mover << " hits " << r.target; }

// The state add() gives every object: active, colliding and at intensity 255.
void untouched(const world_object& o) {
    EXPECT_EQ(o.is_active, 1);
    EXPECT_EQ(o.collision, 1);
    EXPECT_EQ(o.intensity, 255);
}
void no_setup(world_object&, world_object&) {}
void both_untouched(const world_object& m, const world_object& t) {
    untouched(m);
    untouched(t);
    EXPECT_EQ(engine.requested_map, "0.worldmap");
}
// Squashing clears both flags, unlike the cuts and egg hits below, which clear only one.
void target_squashed(const world_object& m, const world_object& t) {
    untouched(m);
    EXPECT_EQ(t.is_active, 0);
    EXPECT_EQ(t.collision, 0);
}
// A cut deactivates the mover but leaves its collision flag at 1.
void mover_cut(const world_object& m, const world_object& t) {
    EXPECT_EQ(m.is_active, 0);
    EXPECT_EQ(m.collision, 1);
    untouched(t);
}
// The crate set moving up ends facing and heading down, and the hit object takes its collision
// transparency of 120 as intensity while staying active.
void mover_turned(const world_object& m, const world_object& t) {
    EXPECT_EQ(m.facing, facing_down);
    EXPECT_EQ(m.direction, facing_down);
    EXPECT_EQ(t.intensity, 120);
    EXPECT_EQ(t.is_active, 1);
}
const char* const spider_squashed = "sound 16 #SPIDER,emitter #SPIDER,sound 16 #SPIDER";

const dispatch_row dispatch_rows[] = {
    {"#PLAYER", "#SPIDER", no_setup, spider_squashed, target_squashed},
    {"#PLAYER", "#EXIT_DEMO", no_setup, "demo end", both_untouched},
    {"#PLAYER", "#EXITRIGHT", no_setup, "",
     [](const world_object&, const world_object&) { EXPECT_EQ(engine.requested_map, "1.worldmap"); }},
    {"#PLAYER", "#MOVING_CUTTER", no_setup, "", both_untouched},
    {"#PLAYER", "#PORTAL", no_setup, "",
     [](const world_object&, const world_object&) { EXPECT_EQ(engine.requested_map, "endofworld.worldmap"); }},
    {"#PLAYER", "#ROTATEKNIFE", no_setup, "", both_untouched},
    {"#PLAYER", "#GEM",
     [](world_object&, world_object& t) {
         t.change_on_collision = 1;
         t.add_to_quest = 1;
     },
     "", both_untouched},  // no alternative: not collected, still in the way
    {"#PLAYER", "#SPIDER_EGG", no_setup, "",
     [](const world_object&, const world_object& t) {
         // The player deactivates the egg but its collision flag stays 1. With removable 0, the
         // next row leaves the egg fully untouched.
         EXPECT_EQ(t.is_active, 0);
         EXPECT_EQ(t.collision, 1);
     }},
    {"#PLAYER", "#SPIDER_EGG", [](world_object&, world_object& t) { t.removable = 0; }, "", both_untouched},
    {"#SPHERE_TELEPORT", "#MOVING_CUTTER", no_setup, "", mover_cut},
    {"#SPHERE_TELEPORT", "#ROTATEKNIFE", no_setup, "", mover_cut},
    {"#SPHERE_TELEPORT", "#PORTAL", no_setup, "",
     [](const world_object&, const world_object&) { EXPECT_EQ(engine.requested_map, "endofworld.worldmap"); }},
    {"#SPHERE_TELEPORT", "#SPIDER", no_setup, spider_squashed, target_squashed},
    {"#MOVING_CRATE", "#WALL",
     [](world_object& m, world_object& t) {
         m.facing = m.direction = facing_up;
         t.collision_transparency = 120;
     },
     "", mover_turned},
    {"#MOVING_CRATE", "#MOVING_CRATE",
     [](world_object& m, world_object& t) {
         m.facing = m.direction = facing_up;
         t.collision_transparency = 120;
     },
     "", mover_turned},
    {"#MOVING_CRATE", "#SPIDER", no_setup, spider_squashed, target_squashed},
    {"#MOVING_CRATE", "#PORTAL", no_setup, "", both_untouched},
    {"#GEM_ALL_COLOR", "#WALL", no_setup, "",
     [](const world_object& m, const world_object& t) {
         // The wall stops colliding but stays active and keeps intensity 255.
         untouched(m);
         EXPECT_EQ(t.collision, 0);
         EXPECT_EQ(t.is_active, 1);
     }},
    {"#SPIDER", "#ROTATEKNIFE", no_setup, spider_squashed,
     [](const world_object& m, const world_object& t) {
         // hit() made the knife current, yet the recorded names are #SPIDER, so the squash runs
         // with the spider as current object. The spider loses both flags.
         EXPECT_EQ(m.is_active, 0);
         EXPECT_EQ(m.collision, 0);
         untouched(t);
     }},
    {"#SPIDER", "#SPIDER_EGG", no_setup, "",
     [](const world_object& m, const world_object& t) {
         untouched(m);
         EXPECT_EQ(t.is_active, 0);
         EXPECT_EQ(t.collision, 1);
     }},
    {"#SPIDER", "#SPIDER_EGG_OPEN", no_setup, "",
     [](const world_object& m, const world_object& t) {
         // The open egg is the reverse of the closed egg: it stays active and only its collision
         // flag is cleared.
         untouched(m);
         EXPECT_EQ(t.is_active, 1);
         EXPECT_EQ(t.collision, 0);
     }},
    {"#SPIDER", "#WALL", no_setup, "", both_untouched},
    {"#SPIDER", "#MOVING_CUTTER", no_setup, "", both_untouched},
    {"#BAT", "#WALL", [](world_object&, world_object& t) { t.collision_transparency = 90; }, "",
     [](const world_object& m, const world_object& t) {
         untouched(m);
         EXPECT_EQ(t.intensity, 90);
         EXPECT_EQ(t.is_active, 1);
     }},
    // Names are compared exactly.
    {"#player", "#SPIDER", [](world_object&, world_object& t) { t.collision_transparency = 90; }, "",
     [](const world_object&, const world_object& t) {
         // The lowercase name is not taken as the player. The target only takes its transparency
         // of 90, as with a plain contact, and is not squashed. The next row shows a trailing
         // space likewise matches no portal.
         EXPECT_EQ(t.intensity, 90);
         EXPECT_EQ(t.is_active, 1);
     }},
    {"#PLAYER", "#PORTAL ", no_setup, "", both_untouched},
};

class dispatch_test : public contact_test, public ::testing::WithParamInterface<dispatch_row> {};

// The mover is added first and the target second, so the mover sits at list position 0 and the
// target at 1.
TEST_P(dispatch_test, acts_by_the_mover_and_the_hit_object) {
    const dispatch_row& r = GetParam();
    world_object* mover = add(r.mover);
    world_object* target = add(r.target);
    r.setup(*mover, *target);
    hit(mover, target);
    EXPECT_EQ(joined(calls), r.calls);
    r.check(*mover, *target);
}

// The test name is mover_target_index with every non-alphanumeric character turned into '_', as
// googletest names allow only letters, digits and '_'. "#PLAYER", "#SPIDER", index 0 becomes
// "_PLAYER__SPIDER_0". The index keeps the two #PLAYER/#SPIDER_EGG rows apart.
INSTANTIATE_TEST_SUITE_P(names, dispatch_test, ::testing::ValuesIn(dispatch_rows),
                         [](const ::testing::TestParamInfo<dispatch_row>& i) {
                             std::string name = std::string(i.param.mover) + "_" + i.param.target + "_" +
                                                std::to_string(i.index);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The blade cuts the record at mover_index; an index that names no record
// (the list was shorter since) cuts nobody, not the blade itself.
TEST_F(contact_test, a_blade_cuts_the_mover_at_its_index) {
    struct row {
        std::int64_t index;
        int cut;  // list position of the record cut, -1 for none
    };
    // Index 1 is the cutter's own record and it is cut, so only the index chooses the record, not
    // the names. Index 2 lies past the end of the two-record list and -1 before it, and both cut
    // none.
    const row rows[] = {{0, 0}, {1, 1}, {2, -1}, {-1, -1}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.index);
        reset_world();
        world_object* objects[] = {add("#SPHERE_TELEPORT"), add("#MOVING_CUTTER")};
        engine.mover_index = r.index;
        engine.collision_mover_name = "#SPHERE_TELEPORT";
        engine.collision_hit_name = "#MOVING_CUTTER";
        // The cutter is made current, as hit() would leave the hit object.
        list_make_current(engine.world_objects, objects[1]);
        engine_blade_contact();
        // Every record is checked, so a cut landing on the wrong record fails as well as a missing
        // cut.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(objects[i]->is_active, i == r.cut ? 0 : 1);
    }
}

// --- Hit reasons ------------------------------------------------------------

TEST_F(contact_test, hit_reasons) {
    struct row {
        const char* name;
        std::int32_t reason;
        std::int32_t collision_transparency;
        const char* mover_name;  // collision_mover_name; the hit is "#TARGET"
        std::int32_t mover_facing;
        const char* calls;
        std::int32_t intensity, is_active, end_mover_facing;
    };
    // Reasons 0, 8 and 20 each have their own row. 5 matches none of them and behaves like 20.
    // Kill deactivates and calls out only when the mover and hit names differ. Reverse turns
    // facing 2 into 3, and a mover at facing_none keeps it.
    const row rows[] = {
        {"contact without transparency", 20, 0, "#M", 2, "", 255, 1, 2},
        {"contact with transparency", 20, 90, "#M", 2, "", 90, 1, 2},
        {"unknown reason acts as contact", 5, 90, "#M", 2, "", 90, 1, 2},
        {"kill", 0, 90, "#M", 2, "emitter #TARGET,sound 16 #TARGET", 90, 0, 2},
        {"kill between equal names", 0, 90, "#TARGET", 2, "", 90, 1, 2},
        {"reverse turns the mover", 8, 0, "#M", 2, "", 255, 1, 3},
        {"reverse leaves a standing mover", 8, 0, "#M", facing_none, "", 255, 1, facing_none},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        reset_world();
        world_object* mover = add("#M");
        mover->facing = mover->direction = r.mover_facing;
        world_object* target = add("#TARGET");
        target->collision_transparency = r.collision_transparency;
        // Index 0 is the #M record, the first one added.
        engine.mover_index = 0;
        // The mover name comes from the row, not from the record. For "kill between equal names"
        // the name is "#TARGET" while the record at index 0 is still #M.
        engine.collision_mover_name = r.mover_name;
        engine.collision_hit_name = "#TARGET";
        list_make_current(engine.world_objects, target);

        engine_hit_object(r.reason);

        EXPECT_EQ(joined(calls), r.calls);
        EXPECT_EQ(target->intensity, r.intensity);
        EXPECT_EQ(target->is_active, r.is_active);
        EXPECT_EQ(target->collision, r.is_active);  // deactivation takes both
        EXPECT_EQ(mover->facing, r.end_mover_facing);
        EXPECT_EQ(mover->direction, r.end_mover_facing);
    }
}

// --- Kill handling and change, without an alternative ---------------------

TEST_F(contact_test, kill_handling_by_internal_name) {
    struct row {
        const char* name;
        std::int8_t removable, change_on_collision, add_to_quest;
        std::string alternative;
        const char* calls;
        std::int8_t is_active, collision;
    };
    const row rows[] = {
        {"#CRATE_OPEN", 1, 0, 1, "", "quest #CRATE_OPEN", 1, 1},
        {"#SPIDER", 1, 1, 0, "", "", 1, 0},
        {"#SPIDER_EGG", 1, 0, 0, "", "", 0, 1},
        {"#SPIDER_EGG_OPEN", 1, 0, 0, "", "", 1, 0},
        {"#GEM", 1, 1, 1, "", "", 1, 1},                   // no alternative: nothing at all
        {"#GEM", 1, 0, 1, "gone.ovra", "", 1, 1},          // not changed on collision: nothing
        {"#SPIDER_EGG", 0, 0, 0, "", "", 1, 1},            // never loaded: escapes
        {"#SPIDER_EGG", 2, 0, 0, "", "", 1, 1},            // removable must be exactly 1
        {"#CRATE_OPEN", 1, 0, -56, "", "", 1, 1},          // a quest byte of 200 is no quest object
    };
    // Each row uses a single object made current, since engine_kill_object acts on the current
    // object.
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " removable " + std::to_string(r.removable));
        reset_world();
        world_object* o = add(r.name);
        o->removable = r.removable;
        o->change_on_collision = r.change_on_collision;
        o->add_to_quest = r.add_to_quest;
        o->alternative = r.alternative;
        list_make_current(engine.world_objects, o);

        engine_kill_object();

        EXPECT_EQ(joined(calls), r.calls);
        EXPECT_EQ(o->is_active, r.is_active);
        EXPECT_EQ(o->collision, r.collision);
        // The count stays 1: kill handling without a usable alternative never spawns or removes a
        // record.
        EXPECT_EQ(list_count(engine.world_objects), 1);
    }
}

// --- Change into the alternative: the spawned copy -------------------------

// The map: the player (layer 1), "#A" (layer 0), "#B" (layer 2), the
// changing object (layer 1 at 312, 240), "#C" (layer 1). The copy is
// appended, loaded, left current and sorted in after the last object of its
// layer.
TEST_F(contact_test, a_changed_object_spawns_its_alternative) {
    // The three definitions share this body and differ only in the appended lines: a transparency,
    // a quest flag, or an auto layer with a life time.
    const std::string body = "object_file#\nblock\nobject_type#\npng\nobject_is_active.b\n1\n";
    definition("taken.ovra", body + "object_transparency.l\n128\nobject_internal_name.s\n#TAKEN\n");
    definition("taken_quest.ovra", body + "object_add_to_quest.b\n1\nobject_internal_name.s\n#TAKEN\n");
    definition("taken_late.ovra",
               body + "object_auto_layer.b\n4\nobject_life_time.l\n500\nobject_internal_name.s\n#TAKEN\n");

    struct row {
        const char* name;
        const char* changing;  // internal name of the changing object
        std::int8_t change_on_collision;
        const char* alternative;
        const char* calls;
        std::int8_t changed_active;
        std::int8_t copy_layer;
        std::int32_t total;  // quest total after the change, 5 before
        const char* order;
    };
    // The quest total moves from 5 to 6 only when the copy is itself a quest object. The changing
    // object is collected once in every row, even the spider with change_on_collision 0.
    const row rows[] = {
        {"collected gem", "#GEM", 1, "taken.ovra", "quest #GEM", 0, 1, 5, "#A:0 #PLAYER:1 #GEM:1 #C:1 #TAKEN:1 #B:2"},
        {"copy that is a quest object counts once", "#GEM", 1, "taken_quest.ovra", "quest #GEM", 0, 1, 6,
         "#A:0 #PLAYER:1 #GEM:1 #C:1 #TAKEN:1 #B:2"},
        {"copy with a life time takes the auto layer", "#GEM", 1, "taken_late.ovra", "quest #GEM", 0, 4, 5,
         "#A:0 #PLAYER:1 #GEM:1 #C:1 #B:2 #TAKEN:4"},
        {"squashed spider", "#SPIDER", 0, "taken.ovra",
         "sound 16 #SPIDER,emitter #SPIDER,sound 16 #SPIDER,quest #SPIDER", 0, 1, 5,
         "#A:0 #PLAYER:1 #SPIDER:1 #C:1 #TAKEN:1 #B:2"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        reset_world();
        // A total of 5 before the hit lets a copy that counts as a quest object show up as 6.
        engine.quest.total = 5;
        // The add order is #PLAYER:1, #A:0, #B:2, the changing object:1, #C:1. The expected order
        // sorts by layer and keeps the add order within a layer, with the copy placed after #C.
        world_object* player = add("#PLAYER", 1);
        add("#A", 0);
        add("#B", 2);
        world_object* changing = add(r.changing, 1);
        add("#C", 1);
        changing->x = 312;
        changing->y = 240;
        changing->definition_path = "gfx/gem.ovra";
        changing->change_on_collision = r.change_on_collision;
        changing->add_to_quest = 1;
        changing->alternative = r.alternative;

        hit(player, changing);

        EXPECT_EQ(joined(calls), r.calls);
        EXPECT_EQ(changing->is_active, r.changed_active);
        EXPECT_EQ(changing->collision, 0);
        // ASSERT stops the row before copy is dereferenced when the count or the current object is
        // wrong.
        ASSERT_EQ(list_count(engine.world_objects), 6);
        // After a direct hit the spawned copy is left as the current object.
        world_object* copy = engine_current_object();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->internal_name, "#TAKEN");
        EXPECT_EQ(copy->definition_path, std::string("gfx/") + r.alternative);
        EXPECT_EQ(copy->definition_loaded, 1);
        EXPECT_EQ(copy->x, 312);
        EXPECT_EQ(copy->y, 240);
        EXPECT_EQ(copy->layer, r.copy_layer);
        EXPECT_EQ(copy->is_active, 1);
        EXPECT_NE(sprite_exists(copy->sprite), 0);
        EXPECT_EQ(engine.quest.total, r.total);
        EXPECT_EQ(names_in_list_order(), r.order);
    }
}

// The player walks into a quest object that changes: it is collected, the
// copy appears in its place, and the player does not take that step.
TEST_F(contact_test, the_player_collects_a_gem_and_stays_blocked) {
    definition("taken.ovra", "object_file#\nblock\nobject_type#\npng\nobject_is_active.b\n1\n"
                             "object_internal_name.s\n#TAKEN\n");
    // The view size is set before the scroll borders are derived from it.
    engine.view_width = 640.0f;
    engine.view_height = 480.0f;
    engine_set_scroll_borders();
    // The real collection replaces the recorder, so quest.collected and quest.complete change. A
    // total of 2 means one gem leaves the quest incomplete.
    engine.calls.contact.collect_quest_object = engine_collect_quest_object;
    engine.quest.total = 2;
    world_object* player = add("#PLAYER", 1);
    player->x = 300;
    player->y = 240;
    player->is_player = 1;
    player->move_x = 4;
    player->facing = player->direction = facing_right;
    player->on_screen_x = 1;
    world_object* gem = add("#GEM", 0);
    gem->x = 312;
    gem->y = 240;
    gem->on_screen_x = 1;
    gem->definition_path = "gfx/gem.ovra";
    gem->change_on_collision = 1;
    gem->add_to_quest = 1;
    gem->alternative = "taken.ovra";

    // The player must be both current and mover_record before the step.
    list_make_current(engine.world_objects, player);
    engine.mover_record = player;
    engine_move_object(0);

    // x stays 300 although move_x is 4, so the step into the gem was refused.
    EXPECT_EQ(player->x, 300);
    // Unlike a direct hit, which leaves the copy current, the move leaves the player current
    // again.
    EXPECT_EQ(engine_current_object(), player);
    EXPECT_EQ(gem->is_active, 0);
    EXPECT_EQ(engine.quest.collected, 1);
    EXPECT_EQ(engine.quest.complete, 0);
    // The copy takes the gem's layer 0 and so sorts before the player on layer 1.
    EXPECT_EQ(names_in_list_order(), "#GEM:0 #TAKEN:0 #PLAYER:1");

    // The gem no longer collides: the next step is free.
    engine_move_object(0);
    // The second step is taken in full: 300 + 4 = 304.
    EXPECT_EQ(player->x, 304);
}

// The copy record is still added (3 records) and left current but inactive. The resolved path is
// kept in failed_definition_path, and the gem is still deactivated.
TEST_F(contact_test, a_spawn_that_cannot_read_its_definition_keeps_the_copy) {
    world_object* player = add("#PLAYER");
    world_object* gem = add("#GEM");
    gem->definition_path = "gfx/gem.ovra";
    gem->change_on_collision = 1;
    gem->alternative = "missing.ovra";
    hit(player, gem);
    EXPECT_EQ(gem->is_active, 0);
    EXPECT_EQ(list_count(engine.world_objects), 3);
    EXPECT_EQ(engine.failed_definition_path, "gfx/missing.ovra");
    EXPECT_EQ(engine_current_object()->is_active, 0);
}

// --- Touch test ---------------------------------------------------------------

// The player's box at its screen position against the object's box at its
// world position plus the scroll, both rounded with halves to even.
TEST_F(contact_test, touch_sets_the_collision_transparency_while_the_boxes_overlap) {
    struct row {
        const char* name;
        std::int8_t player_sprite_loaded;
        bool player_has_sprite;
        float player_x;
        float scroll_x;
        bool half_transparent;
        std::int32_t intensity;
    };
    // The object is at world x 100 (screen 100..115 without scroll).
    const row rows[] = {
        {"overlap", 1, true, 110, 0, false, 40},
        {"apart", 1, true, 116, 0, false, 255},
        {"player sprite not loaded", 0, true, 110, 0, false, 255},
        {"player picture missing", 1, false, 110, 0, false, 255},
        {"player at 115.5 rounds to 116", 1, true, 115.5f, 0, false, 255},
        {"player at 114.5 rounds to 114", 1, true, 114.5f, 0, false, 40},
        {"scroll 0.5: object at 100.5 rounds to 100", 1, true, 116, 0.5f, false, 255},
        {"scroll 1.5: object at 101.5 rounds to 102", 1, true, 116, 1.5f, false, 40},
        {"boxes, not pixels", 1, true, 92, 0, true, 40},
    };
    // The object spans x 100..115. A player at 110 spans 110..125 and overlaps, while 116 starts
    // just past 115. With halves rounded to even, 115.5 goes to 116 (apart) and 114.5 to 114
    // (overlap). Scroll 1.5 puts the object at 101.5, rounded to 102, so it spans 102..117 and
    // reaches the player at 116. At 92 the player spans 92..107 and covers only the half wall's
    // transparent columns, yet still counts as touching.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        reset_world();
        // With the sprite not loaded or no picture, no touch is found and intensity stays 255.
        engine.player_sprite_loaded = r.player_sprite_loaded;
        engine.player_sprite = r.player_has_sprite ? block : 0;
        engine.player_screen_x = r.player_x;
        engine.player_screen_y = 40;
        engine.scroll_x = r.scroll_x;
        // Vertically, the object at 50 plus a scroll of -10 gives 40, the player's y, so only x
        // decides each row.
        engine.scroll_y = -10;
        world_object* o = add("#GLASS");
        o->x = 100;
        o->y = 50;
        o->sprite = r.half_transparent ? half_wall : block;
        // 40 differs from the default 255, so a touch shows as intensity 40.
        o->collision_transparency = 40;
        list_make_current(engine.world_objects, o);

        engine_touch_transparency();

        EXPECT_EQ(o->intensity, r.intensity);
    }
}

}  // namespace
