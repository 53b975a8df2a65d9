// The object definitions of the game and their ".ovra" files.
//
// Keywords are written in one fixed order that keeps the engine's order
// rules: the picture ("object_file#" then "object_type#") before anything
// that acts on it (full screen, shadow offsets, player), the animation
// switch before the internal name (which loads the frames), the auto
// layer before the life time. "object_source#" comes first for the two
// editors, which find the picture by it.
#include <cmath>
#include <cstdio>
#include "formats/ovra.h"
#include "gen.h"
#include "gen_content.h"

namespace {

// What an object is, in the terms of the keyword table; zero or empty
// fields are left out of the file.
struct gen_kind {
    // Definition name: the file becomes gen_graphic_folder + name + ".ovra", and
    // gen_find_definition looks definitions up by it.
    std::string name;
    // Must hold one dot: build splits it at the first dot into the object_file# and object_type#
    // values.
    std::string picture;
    std::string internal_name;
    bool full_screen = false;
    // Always written, 0 included, unlike the other numbers; the emitters use 255.
    int transparency = 0;
    int shadow = 0;  // shadow intensity; 0 = no shadow
    float shadow_dx = 0, shadow_dy = 0;  // 0 keeps the engine's eighth of the size
    // Always written, as 1 or 0.
    bool active = true;
    // Written as its number when nonzero; every kind here that sets it uses 1.
    int collision = 0;
    bool touch = false;
    int collision_transparency = 0;
    bool player = false;
    bool enemy = false;
    float move_x = 0, move_y = 0;
    std::string ai;
    float auto_rotate = 0;
    int blink = 0;
    bool quest = false;
    bool change_on_collision = false;
    std::string alternative;
    // Nonzero opens the emitter block; spiders use 1 with the on-kill type, the unseen emitters 2
    // with the random type.
    int is_emitter = 0;
    std::string emitter_type;
    int emitter_random_start = 0;
    std::string create_new;
    // Written apart from the emitter block, so the particles and the splash carry it without being
    // emitters.
    int emitter_lifetime = 0;
    int sound_volume = 0;
    int sound_time = 0;
    int sound_play_random = 0;
    bool play_sound_on_rotate = false;
    std::string move_sound, rotate_sound, random_sound, remove_sound, create_sound;
    // auto_layer and life_time are set together, on the spider remains and the sparkle.
    int auto_layer = 0;
    int life_time = 0;
    // Written late, just before the internal name, as the file's order rules need.
    bool anim = false;
};

// Sets only the three names; every other field keeps its default, so a bare kind writes the
// source, file, type, transparency 0, active 1 and the internal name.
gen_kind kind(const std::string& name, const std::string& picture, const std::string& internal_name) {
    gen_kind s;
    s.name = name;
    s.picture = picture;
    s.internal_name = internal_name;
    return s;
}

// Floats as the definition editor's users type them: no trailing zeros.
std::string float_text(float v) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits: 3 gives "3", -14 gives "-14", and
    // a float 0.1 prints "0.1" rather than its binary tail.
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

gen_definition build(const gen_kind& s) {
    gen_definition d;
    d.name = s.name;
    d.picture = s.picture;
    d.full_screen = s.full_screen;
    d.quest = s.quest;
    d.internal_name = s.internal_name;
    // Pairs are kept in call order, which is the order of lines in the file, so the order of the
    // calls below is the order the file keeps.
    auto add = [&d](const char* keyword, const std::string& value) { d.pairs.emplace_back(keyword, value); };
    auto add_int = [&add](const char* keyword, int value) { add(keyword, std::to_string(value)); };
    // Split at the first dot: "spider_dead.png" gives "spider_dead" and "png"; any later dot stays
    // in the type.
    std::string base = s.picture.substr(0, s.picture.find('.'));
    std::string type = s.picture.substr(s.picture.find('.') + 1);
    add("object_source#", s.picture);
    add("object_file#", base);
    add("object_type#", type);
    if (s.full_screen) add_int("object_full_screen.b", 1);
    // Transparency and the active flag are written for every object; most other numbers only when
    // nonzero and strings only when not empty.
    add_int("object_transparency.l", s.transparency);
    // Shadow keywords only for a positive intensity; each offset only when nonzero, as
    // tree_canopy's 10 and 14.
    if (s.shadow > 0) {
        add_int("object_use_shadow.b", 1);
        add_int("object_shadow_intense.l", s.shadow);
        if (s.shadow_dx != 0) add("object_shadow_offset_x.f", float_text(s.shadow_dx));
        if (s.shadow_dy != 0) add("object_shadow_offset_y.f", float_text(s.shadow_dy));
    }
    add_int("object_is_active.b", s.active ? 1 : 0);
    if (s.collision) add_int("object_collision.b", s.collision);
    if (s.touch) add_int("object_touch_collision.b", 1);
    if (s.collision_transparency) add_int("object_collision_transparency.l", s.collision_transparency);
    if (s.player) add_int("object_is_player.b", 1);
    if (s.enemy) add_int("object_is_enemy.b", 1);
    if (s.move_x != 0) add("object_move_x.f", float_text(s.move_x));
    if (s.move_y != 0) add("object_move_y.f", float_text(s.move_y));
    if (!s.ai.empty()) add("object_use_ai.s", s.ai);
    if (s.auto_rotate != 0) add("object_auto_rotate.f", float_text(s.auto_rotate));
    if (s.blink) add_int("object_blink_timer.l", s.blink);
    if (s.quest) add_int("object_add_to_quest.b", 1);
    if (s.change_on_collision) add_int("object_change_on_collision.b", 1);
    if (!s.alternative.empty()) add("object_alternative_gfx_ai.s", s.alternative);
    if (s.is_emitter) {
        add_int("object_is_emitter.b", s.is_emitter);
        // Type and new object are written whenever the emitter is on, even when empty.
        add("object_is_emitter_type.s", s.emitter_type);
        if (s.emitter_random_start) add_int("object_emitter_random_start.l", s.emitter_random_start);
        add("object_create_new.s", s.create_new);
    }
    if (s.emitter_lifetime) add_int("object_emitter_lifetime.l", s.emitter_lifetime);
    if (s.sound_volume) add_int("object_sound_volume.l", s.sound_volume);
    if (s.sound_time) add_int("object_sound_time.l", s.sound_time);
    if (s.sound_play_random) add_int("object_sound_play_random.l", s.sound_play_random);
    if (s.play_sound_on_rotate) add_int("object_play_sound_on_rotate.b", 1);
    if (!s.move_sound.empty()) add("object_sound_on_move_path.s", s.move_sound);
    if (!s.rotate_sound.empty()) add("object_sound_on_rotate_path.s", s.rotate_sound);
    if (!s.random_sound.empty()) add("object_sound_on_random_path.s", s.random_sound);
    if (!s.remove_sound.empty()) add("object_sound_on_remove_path.s", s.remove_sound);
    if (!s.create_sound.empty()) add("object_sound_on_create_path.s", s.create_sound);
    if (s.auto_layer) add_int("object_auto_layer.b", s.auto_layer);
    if (s.life_time) add_int("object_life_time.l", s.life_time);
    if (s.anim) add_int("object_is_anim.b", 1);
    // The internal name always closes the file, written even when empty.
    add("object_internal_name.s", s.internal_name);
    return d;
}

// Scenery: seen, never touched.
gen_kind scenery(const std::string& name, const std::string& internal_name, int shadow = 0) {
    // The picture is the definition name plus ".png": "rocks" uses rocks.png.
    gen_kind s = kind(name, name + ".png", internal_name);
    s.shadow = shadow;
    return s;
}

gen_kind backdrop(const std::string& name) {
    // All five backdrops share the internal name #BACKDROP and differ only by picture.
    gen_kind s = kind(name, name + ".png", "#BACKDROP");
    s.full_screen = true;
    return s;
}

// Both spiders share this setup; its alternative spider_dead.ovra and its new object #SPLASH name
// kinds that all_kinds defines further down.
gen_kind spider(const std::string& name) {
    gen_kind s = kind(name, "spider.png", "#SPIDER");
    s.shadow = 90;
    s.collision = 1;
    s.enemy = true;
    s.move_x = s.move_y = 1;
    s.ai = "#AI_RANDOM_MOVE";
    // Killed, it throws a splash stain and leaves its remains.
    s.is_emitter = 1;
    s.emitter_type = "#ENGINE_EMITTER_TYPE_ON_KILL";
    s.create_new = "#SPLASH";
    s.alternative = "spider_dead.ovra";
    s.remove_sound = "squish.ogg";
    s.random_sound = "spider_chitter.ogg";
    s.sound_play_random = 1500;
    s.sound_time = 2000;
    s.sound_volume = 45;
    s.anim = true;
    return s;
}

gen_kind gem(const std::string& colour, const std::string& internal_name) {
    // "blue" gives the name gem_blue and the picture gem_blue.png; the internal names match the
    // gem frame folders written by gen_write_animations, and the alternative sparkle.ovra is
    // defined in all_kinds.
    gen_kind s = kind("gem_" + colour, "gem_" + colour + ".png", internal_name);
    s.shadow = 70;
    s.collision = 1;
    s.quest = true;
    s.change_on_collision = true;
    s.alternative = "sparkle.ovra";
    s.anim = true;
    return s;
}

gen_kind portal(const std::string& name, bool active) {
    // Both portals share picture and internal name; only the active flag differs, false for
    // "portal" and true for "portal_open".
    gen_kind s = kind(name, "portal.png", "#PORTAL");
    s.active = active;
    s.collision = 1;
    s.auto_rotate = 3;
    s.random_sound = "portal_hum.ogg";
    s.sound_play_random = 80;
    s.sound_time = 3000;
    s.sound_volume = 40;
    return s;
}

// An unseen emitter that sets particles of `particle` free at its place.
gen_kind emitter(const std::string& name, const std::string& particle, int chance) {
    gen_kind s = kind(name, "emitter.png", "#EMITTER");
    // Transparency 255 goes with the unseen emitter; `chance` becomes the random start number and
    // `particle` is written as object_create_new.s, so it must equal a particle's internal name,
    // as #GLITTER_WHITE does.
    s.transparency = 255;
    s.is_emitter = 2;
    s.emitter_type = "#ENGINE_EMITTER_TYPE_RANDOM";
    s.emitter_random_start = chance;
    s.create_new = particle;
    return s;
}

// A particle rising out of the view: "#AI_STATIC_MOVE" with a negative
// vertical step faces down and so steps up, and leaves the view at the top.
gen_kind particle(const std::string& name, const std::string& picture, const std::string& internal_name, bool active,
                  float rise, int lifetime) {
    gen_kind s = kind(name, picture, internal_name);
    s.active = active;
    s.enemy = true;
    // rise 2 writes object_move_y.f as -2; move_x stays 0 and is left out of the file.
    s.move_y = -rise;
    s.ai = "#AI_STATIC_MOVE";
    s.emitter_lifetime = lifetime;
    return s;
}

gen_kind crate_moving(const std::string& name, bool across) {
    // Only one axis gets the step 2; the other stays 0 and is not written.
    gen_kind s = kind(name, "crate_moving.png", "#MOVING_CRATE");
    s.shadow = 90;
    s.collision = 1;
    s.enemy = true;
    // "#AI_STATIC_MOVE" starts it (left, or up); each wall turns it round.
    if (across)
        s.move_x = 2;
    else
        s.move_y = 2;
    s.ai = "#AI_STATIC_MOVE";
    s.move_sound = "crate_slide.ogg";
    s.sound_time = 1100;
    s.sound_volume = 10;
    return s;
}

std::vector<gen_kind> all_kinds() {
    // The order of the pushes is the order of gen_definitions and of the files written.
    std::vector<gen_kind> kinds;
    // Skies and floors.
    for (const char* sky : {"sky_title", "sky_garden", "sky_workshop", "sky_void", "splash_card"})
        kinds.push_back(backdrop(sky));
    // Three floors with _a, _b and _small each: nine #FLOOR kinds.
    for (const char* floor : {"floor_grass", "floor_planks", "floor_crystal"}) {
        kinds.push_back(scenery(std::string(floor) + "_a", "#FLOOR"));
        kinds.push_back(scenery(std::string(floor) + "_b", "#FLOOR"));
        kinds.push_back(scenery(std::string(floor) + "_small", "#FLOOR"));
    }
    kinds.push_back(scenery("cliff_earth", "#CLIFF"));
    kinds.push_back(scenery("cliff_crystal", "#CLIFF"));
    // Walls are seen here; the unseen "#WALL" picture of each map stops things.
    for (const char* wall : {"wall_stone", "wall_brick", "wall_crystal"}) {
        kinds.push_back(scenery(std::string(wall) + "_a", "#BLOCK", 100));
        kinds.push_back(scenery(std::string(wall) + "_b", "#BLOCK", 100));
    }
    // One collision kind per map with walls, its picture the mask name plus ".png".
    for (const std::string& mask : gen_mask_names()) {
        gen_kind s = scenery(mask, "#WALL");
        s.collision = 1;
        kinds.push_back(s);
    }
    for (const char* decor : {"flower_red", "flower_yellow", "flower_blue", "gear", "crystals"})
        kinds.push_back(scenery(decor, "#DECOR"));
    for (const char* decor : {"rocks", "mushroom", "bolts", "tree_trunk"})
        kinds.push_back(scenery(decor, "#DECOR", 70));
    kinds.push_back(scenery("portal_base", "#DECOR"));
    kinds.push_back(scenery("fountain", "#DECOR", 80));
    {
        // The tree top lets the beetle be seen while it walks under it.
        gen_kind s = scenery("tree_canopy", "#CANOPY", 80);
        s.shadow_dx = 10;
        s.shadow_dy = 14;
        s.touch = true;
        s.collision_transparency = 90;
        kinds.push_back(s);
    }
    // Each board's name is both definition name and picture base, so its sign picture must be that
    // name plus ".png".
    for (const gen_board& b : gen_boards())
        kinds.push_back(scenery(b.name, "#SIGN", 80));
    // The title.
    kinds.push_back(scenery("title_logo", "#TITLE"));
    {
        gen_kind s = scenery("title_press_space", "#TITLE");
        s.blink = 600;
        kinds.push_back(s);
    }
    kinds.push_back(scenery("title_keys", "#TITLE"));
    kinds.push_back(scenery("title_island", "#TITLE"));

    // The beetle.
    {
        // The only kind with the player flag; it steps 3 where the title beetle steps 2.
        gen_kind s = kind("player", "player.png", "#PLAYER");
        s.shadow = 90;
        s.collision = 1;
        s.player = true;
        s.move_x = s.move_y = 3;
        s.move_sound = "step.ogg";
        s.sound_time = 260;
        s.sound_volume = 35;
        s.anim = true;
        kinds.push_back(s);
    }
    {
        // The title's beetle walks by itself; its name makes it squash
        // spiders like the player does.
        gen_kind s = kind("title_beetle", "player.png", "#PLAYER");
        s.shadow = 90;
        s.collision = 1;
        // Flagged enemy and moved by #AI_RANDOM_MOVE rather than the player flag, while sharing
        // the player's picture and frames.
        s.enemy = true;
        s.move_x = s.move_y = 2;
        s.ai = "#AI_RANDOM_MOVE";
        s.anim = true;
        kinds.push_back(s);
    }
    // Spiders and what they leave.
    kinds.push_back(spider("spider"));
    {
        // spider_hatched is the spider_egg's alternative; it adds only a create sound to the
        // spider setup.
        gen_kind s = spider("spider_hatched");
        s.create_sound = "hatch.ogg";
        kinds.push_back(s);
    }
    {
        gen_kind s = kind("spider_dead", "spider_dead.png", "#SPIDER_REMAINS");
        s.transparency = 40;
        s.shadow = 50;
        s.auto_layer = 2;
        s.life_time = 6000;
        kinds.push_back(s);
    }
    {
        gen_kind s = kind("splash", "splash.png", "#SPLASH");
        s.transparency = 40;
        s.emitter_lifetime = 600000;  // a stain stays for the rest of the visit
        kinds.push_back(s);
    }
    {
        gen_kind s = kind("spider_egg", "spider_egg.png", "#SPIDER_EGG");
        s.shadow = 70;
        s.collision = 1;
        s.alternative = "spider_hatched.ovra";
        kinds.push_back(s);
    }
    // The quest.
    kinds.push_back(gem("blue", "#GEM_BLUE"));
    kinds.push_back(gem("red", "#GEM_RED"));
    kinds.push_back(gem("violet", "#GEM_VIOLET"));
    {
        // The gems' alternative; its create sound is the pickup sound.
        gen_kind s = kind("sparkle", "sparkle.png", "#SPARKLE");
        s.auto_layer = 4;
        s.life_time = 900;
        s.create_sound = "gem_pickup.ogg";
        s.anim = true;
        kinds.push_back(s);
    }
    kinds.push_back(portal("portal", false));
    kinds.push_back(portal("portal_open", true));
    // Each emitter is paired with the particle whose internal name it creates; glitter is written
    // inactive, stardust and bubble active.
    kinds.push_back(emitter("glitter_emitter", "#GLITTER_WHITE", 8));
    kinds.push_back(particle("glitter", "glitter.png", "#GLITTER_WHITE", false, 1, 1400));
    kinds.push_back(emitter("stardust_emitter", "#STARDUST", 6));
    kinds.push_back(particle("stardust", "stardust.png", "#STARDUST", true, 1, 1400));
    {
        // The bubble emitter adds a random sound to the plain emitter setup.
        gen_kind s = emitter("bubble_emitter", "#BUBBLE", 10);
        s.random_sound = "bubble.ogg";
        s.sound_play_random = 30;
        s.sound_time = 500;
        s.sound_volume = 25;
        kinds.push_back(s);
    }
    kinds.push_back(particle("bubble", "bubble.png", "#BUBBLE", true, 2, 2500));
    {
        gen_kind s = kind("stop_gate", "stop_gate.png", "#STOP_GATE");
        s.shadow = 90;
        s.collision = 1;
        kinds.push_back(s);
    }
    {
        gen_kind s = kind("exit_right", "exit_right.png", "#EXITRIGHT");
        s.shadow = 90;
        s.collision = 1;
        kinds.push_back(s);
    }
    {
        gen_kind s = kind("exit_demo", "exit_demo.png", "#EXIT_DEMO");
        s.shadow = 90;
        s.collision = 1;
        kinds.push_back(s);
    }
    // Crates and blades.
    kinds.push_back(crate_moving("crate_across", true));
    kinds.push_back(crate_moving("crate_updown", false));
    {
        // Its alternative crate_broken.ovra is the kind defined next.
        gen_kind s = kind("crate_breakable", "crate_breakable.png", "#CRATE_OPEN");
        s.shadow = 90;
        s.collision = 1;
        s.change_on_collision = true;
        s.alternative = "crate_broken.ovra";
        kinds.push_back(s);
    }
    {
        gen_kind s = kind("crate_broken", "crate_broken.png", "#CRATE_BROKEN");
        s.shadow = 90;
        s.create_sound = "crate_break.ogg";
        kinds.push_back(s);
    }
    {
        // Saw and cutter turn in opposite directions, auto_rotate 9 against -14; both play their
        // sound on rotation.
        gen_kind s = kind("saw_blade", "saw_blade.png", "#ROTATEKNIFE");
        s.shadow = 90;
        s.collision = 1;
        s.auto_rotate = 9;
        s.play_sound_on_rotate = true;
        s.rotate_sound = "saw_whirr.ogg";
        s.sound_time = 1800;
        s.sound_volume = 10;
        kinds.push_back(s);
    }
    {
        gen_kind s = kind("cutter", "cutter.png", "#MOVING_CUTTER");
        s.shadow = 90;
        s.collision = 1;
        s.enemy = true;
        s.move_x = s.move_y = 2;
        s.ai = "#AI_RANDOM_MOVE";
        s.auto_rotate = -14;
        s.play_sound_on_rotate = true;
        s.rotate_sound = "saw_whirr.ogg";
        s.sound_time = 1500;
        s.sound_volume = 12;
        kinds.push_back(s);
    }
    return kinds;
}

}  // namespace

const std::vector<gen_definition>& gen_definitions() {
    // Built once on the first call through a static local; the vector is never changed afterwards,
    // so pointers from gen_find_definition stay valid.
    static const std::vector<gen_definition> definitions = [] {
        std::vector<gen_definition> out;
        for (const gen_kind& s : all_kinds()) out.push_back(build(s));
        return out;
    }();
    return definitions;
}

const gen_definition* gen_find_definition(const std::string& name) {
    // Linear search; the first definition with the name wins, nullptr when none has it.
    for (const gen_definition& d : gen_definitions())
        if (d.name == name) return &d;
    return nullptr;
}

void gen_write_definitions() {
    // Each pair becomes two lines, keyword then value, in gen_graphic_folder + name + ".ovra".
    for (const gen_definition& d : gen_definitions()) {
        std::vector<std::string> lines;
        for (const auto& pair : d.pairs) {
            // Only keywords of the shared table: a misspelt one would be
            // skipped by every reader without a word.
            if (ovra_keyword_find(pair.first) == ovra_kw_unknown) gen_fail(d.name + ": unknown keyword " + pair.first);
            // A pair with an unknown keyword is still written; gen_fail records the error and the
            // loop goes on.
            lines.push_back(pair.first);
            lines.push_back(pair.second);
        }
        gen_write_lines(std::string(gen_graphic_folder) + d.name + ".ovra", lines);
    }
}

// The player's sounds: read keyword by keyword, values joined to the
// sound folder.
void gen_write_player_sound_settings() {
    // Six lines, each keyword followed by its sound file.
    gen_write_lines(gen_player_sound_settings, {"PLAYER_SOUND_ON_DEATH", "death.ogg", "PLAYER_SOUND_ON_LEVEL_UP",
                                                "level_up.ogg", "PLAYER_SOUND_ON_FOUND_ALL_GEMS", "all_gems.ogg"});
}
