// End-to-end fixture: the real sample game (a copy of game/ in the
// temporary start folder, HOME pointed into it too) played by the real
// start-up and main loop, headless, with scripted keys and the test clock.
#pragma once
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "engine_fixture.h"
#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/testing.h"

// The sample game of the checkout. An absolute path from the build: the
// tests run in a temporary folder, and a compiler cache may hand the
// compiler relative source paths (so __FILE__ would be relative too).
inline std::filesystem::path e2e_game_folder() {
    return std::filesystem::path(GAME_SOURCE_DIR);
}

// Where things stand in the world: tile corners of the game's 32-pixel grid.
constexpr std::int64_t e2e_tile = 32;

// One leg of a walk: an arrow key held until the player's top-left corner
// reaches a tile coordinate (x for Left and Right, y for Up and Down;
// halves centre the beetle in two-tile passages), until the quest counts
// `count` objects, or until the map changes. Collecting and leaving legs
// name the tile of the gem or door, which the beetle touches before it
// gets there.
enum e2e_goal { e2e_reach, e2e_collect, e2e_leave_map };
struct e2e_leg {
    int key;
    double tile;
    e2e_goal goal = e2e_reach;
    int count = 0;
};

class game_e2e : public engine_fixture {
protected:
    // With a 60-tick second (16.7 ms), a 20 ms pass runs one tick.
    static constexpr std::int64_t pass_ms = 20;

    std::optional<std::string> previous_home;

    void SetUp() override {
        engine_fixture::SetUp();
        if (const char* home = std::getenv("HOME")) previous_home = home;
        // A home as a desktop user's: the snapshot folder goes into .local/share.
        std::filesystem::create_directories(start_dir / "home/.local/share");
        setenv("HOME", (start_dir / "home").c_str(), 1);
        std::filesystem::copy(e2e_game_folder() / "data", start_dir / "data",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // The same random numbers in every run: the creatures walk the same ways.
        set_setting("BUTTERFLYEFFECT", "7");
        sound_test_record(true);
        sound_test_clear();
    }

    void TearDown() override {
        sound_test_record(false);
        sound_test_clear();
        engine_fixture::TearDown();
        if (previous_home)
            setenv("HOME", previous_home->c_str(), 1);
        else
            unsetenv("HOME");
    }

    // Replaces the value line under a keyword of the copied settings file.
    void set_setting(const std::string& keyword, const std::string& value) {
        std::vector<std::string> lines = read_lines_crlf("data/ini/ini.ini");
        bool found = false;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
            if (lines[i] == keyword) {
                lines[i + 1] = value;
                found = true;
            }
        ASSERT_TRUE(found) << keyword;
        write_settings(lines);
    }

    // The engine log of a run without errors: its three header lines and
    // nothing else.
    void expect_clean_log() {
        if (file_handle_valid(engine.log_file)) file_flush(engine.log_file);
        std::vector<std::string> log = read_lines_crlf("data/LOG/engine_log_file.txt");
        ASSERT_EQ(log.size(), 3u) << read_file("data/LOG/engine_log_file.txt");
        EXPECT_EQ(log[0].rfind("ENGINE  -  ERROR LOG FILE --- DEBUGSYSTEM  LOGID:", 0), 0u) << log[0];
        EXPECT_NE(log[0].find("  DATE: 05.03.2024   07:08:09"), std::string::npos) << log[0];
        EXPECT_EQ(log[2], " ");
    }

    // --- Playing -------------------------------------------------------

    void start() { engine_start_up(); }

    // Main-loop passes with the keys as they are.
    void run(int passes) {
        for (int i = 0; i < passes; ++i) pass({}, {}, pass_ms);
    }

    void press(int key) { input_inject_key(key, true); }
    void release(int key) { input_inject_key(key, false); }

    // A key held for one pass and let go in the next (passes, not bare
    // ticks as in engine_fixture: the frames are wanted too).
    void tap(int key) {
        pass({key}, {}, pass_ms);
        pass({}, {key}, pass_ms);
    }

    // --- The world -----------------------------------------------------

    // Every world object with that internal name, in list order.
    std::vector<world_object*> objects_named(const std::string& name) {
        std::vector<world_object*> found;
        for (world_object& o : engine.world_objects.items)
            if (o.internal_name == name) found.push_back(&o);
        return found;
    }

    // The object of that name standing at a tile corner, or null.
    world_object* object_at(const std::string& name, double tile_x, double tile_y) {
        for (world_object* o : objects_named(name))
            if (o->x == static_cast<std::int64_t>(tile_x * e2e_tile) &&
                o->y == static_cast<std::int64_t>(tile_y * e2e_tile))
                return o;
        return nullptr;
    }

    world_object* player() {
        for (world_object& o : engine.world_objects.items)
            if (o.is_player != 0 && o.is_active == 1) return &o;
        return nullptr;
    }

    int count_active(const std::string& name) {
        int n = 0;
        for (world_object* o : objects_named(name)) n += o->is_active == 1 ? 1 : 0;
        return n;
    }

    // Plays of a sound since the recorder was last cleared.
    int plays_of(pf_handle sound) {
        int n = 0;
        for (const pf_sound_call& call : sound_test_calls())
            if (call.op == "play" && call.sound == sound) ++n;
        return n;
    }

    // --- Walking -------------------------------------------------------

    // Walks the legs in turn; stops at the first that fails. A leg fails
    // when the player stands still for two seconds of play (something in
    // the way), overshoots a gem or door without touching it, or walks too
    // long.
    void follow(const std::vector<e2e_leg>& route) {
        for (const e2e_leg& l : route) {
            walk(l);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    void walk(const e2e_leg& l) {
        const std::string map = engine.loaded_map;
        world_object* p = player();
        ASSERT_NE(p, nullptr) << "no player on " << map;
        const std::int64_t target = static_cast<std::int64_t>(l.tile * e2e_tile);
        // Only while the map is the same: a new map frees the player's record.
        auto reached = [&] {
            switch (l.key) {
                case key_left: return p->x <= target;
                case key_right: return p->x >= target;
                case key_up: return p->y <= target;
                default: return p->y >= target;
            }
        };
        auto done = [&] {
            if (engine.loaded_map != map) return l.goal == e2e_leave_map;
            if (l.goal == e2e_collect) return engine.quest.collected >= l.count;
            return l.goal == e2e_reach && reached();
        };
        press(l.key);
        std::int64_t last_x = p->x, last_y = p->y;
        int still = 0;
        for (int i = 0; i < 1000 && still < 120 && !done(); ++i) {
            run(1);
            if (engine.loaded_map != map) break;
            still = p->x == last_x && p->y == last_y ? still + 1 : 0;
            last_x = p->x;
            last_y = p->y;
            if (reached()) break;
        }
        release(l.key);
        const bool ok = done();
        std::string where = "the next map";
        if (engine.loaded_map == map)
            where = std::to_string(p->x) + "," + std::to_string(p->y) + "; near it: " + things_near(p->x, p->y);
        run(1);
        ASSERT_TRUE(ok) << "on " << map << " holding key " << l.key << " towards tile " << l.tile << " (goal "
                        << l.goal << ", quest " << engine.quest.collected << ") the player stopped at " << where;
    }

    // What might stand in the way at a place: the active objects with
    // collision within a tile of it.
    std::string things_near(std::int64_t x, std::int64_t y) {
        std::string all;
        for (const world_object& o : engine.world_objects.items) {
            if (o.collision == 0 || o.is_active != 1 || o.is_player != 0) continue;
            if (o.x + o.width < x - e2e_tile || o.x > x + 2 * e2e_tile) continue;
            if (o.y + o.height < y - e2e_tile || o.y > y + 2 * e2e_tile) continue;
            all += o.internal_name + "@" + std::to_string(o.x) + "," + std::to_string(o.y) + " ";
        }
        return all;
    }

    // Puts the player at a tile, moving the view with it.
    void place_player(double tile_x, double tile_y) {
        world_object* p = player();
        ASSERT_NE(p, nullptr);
        const std::int64_t x = static_cast<std::int64_t>(tile_x * e2e_tile);
        const std::int64_t y = static_cast<std::int64_t>(tile_y * e2e_tile);
        engine.scroll_x -= static_cast<float>(x - p->x);
        engine.scroll_y -= static_cast<float>(y - p->y);
        p->x = x;
        p->y = y;
        run(2);  // a frame finds what is on screen now
    }

    // Collects a quest object the short way: the player is put a tile and
    // a half away from it and walks into it with the key.
    void collect_from_near(const world_object& item, int key, int count) {
        double tx = double(item.x) / e2e_tile, ty = double(item.y) / e2e_tile;
        const double away = 1.5;
        switch (key) {
            case key_up: ty += away; break;
            case key_arrow_down: ty -= away; break;
            case key_left: tx += away; break;
            default: tx -= away; break;
        }
        ASSERT_NO_FATAL_FAILURE(place_player(tx, ty));
        const bool across = key == key_left || key == key_right;
        follow({{key, across ? double(item.x) / e2e_tile : double(item.y) / e2e_tile, e2e_collect, count}});
    }
};
