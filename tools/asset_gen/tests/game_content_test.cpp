// The sample game in game/ as the engine and the world editor will read
// it: every name in the settings, maps and definitions finds its file,
// the maps keep the world editor's layout, the order rules of the
// definition files hold, and the islands can be played through.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "formats/ovra.h"
#include "formats/worldmap.h"
#include "gen_content.h"
#include "platform/image.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace {

// Paths are built by plain concatenation, so GAME_SOURCE_DIR must end with a separator.
const std::string game = GAME_SOURCE_DIR;

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines of a file written by the system: every line ends with CR LF.
std::vector<std::string> read_lines(const std::string& path) {
    std::string all = read_bytes(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < all.size()) {
        // A last line without CR LF is still taken, up to the end of the file. A trailing CR LF
        // adds no empty line, because the loop stops at the size. An empty or missing file gives
        // no lines.
        std::size_t end = all.find("\r\n", start);
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

typedef std::vector<std::pair<std::string, std::string>> pairs;

// The files alternate a keyword line and a value line. A last keyword with no value line after it
// is dropped.
pairs read_pairs(const std::string& path) {
    std::vector<std::string> lines = read_lines(path);
    pairs out;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) out.emplace_back(lines[i], lines[i + 1]);
    return out;
}

// The first matching keyword wins. An absent keyword gives "", which callers cannot tell apart
// from an empty value.
std::string value_of(const pairs& p, const std::string& keyword) {
    for (const auto& kv : p)
        if (kv.first == keyword) return kv.second;
    return "";
}

// Returns -1 for an absent keyword. The order checks below treat that as "no constraint".
int index_of(const pairs& p, const std::string& keyword) {
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i].first == keyword) return int(i);
    return -1;
}

// Unlike value_of, a later duplicate keyword overwrites an earlier one here.
std::map<std::string, std::string> settings() {
    std::map<std::string, std::string> out;
    for (const auto& kv : read_pairs(game + "data/ini/ini.ini")) out[kv.first] = kv.second;
    return out;
}

struct element {
    std::string source;
    long long x, y, w, h;
    int layer;
};
struct world_map {
    std::vector<std::string> lines;
    std::vector<element> elements;
    long long scroll_x = 0, scroll_y = 0;
};

// Reads a map in the layout the world editor writes, line by line.
world_map read_map(const std::string& file) {
    world_map m;
    m.lines = read_lines(game + "data/world/" + file);
    const auto& l = m.lines;
    // A file shorter than the 20 header lines plus the 2 footer lines gets no elements.
    // MapsKeepTheWorldEditorsLayout then fails on its size check.
    if (l.size() < 22) return m;
    // The scroll offsets are the values after OFFSETX: and OFFSETY:, at zero-based indices 17 and
    // 19. stoll throws on anything that is not a number.
    m.scroll_x = std::stoll(l[17]);
    m.scroll_y = std::stoll(l[19]);
    // Records of 13 lines follow the header, with each value on the line after its keyword. The
    // last two lines are left for the footer. For example, 48 lines hold records at 20 and 33,
    // because 33 + 13 <= 46; the next start, 46, is refused.
    for (std::size_t i = 20; i + 13 <= l.size() - 2; i += 13) {
        element e;
        e.source = l[i + 2];
        e.x = std::stoll(l[i + 4]);
        e.y = std::stoll(l[i + 6]);
        e.layer = std::stoi(l[i + 8]);
        e.w = std::stoll(l[i + 10]);
        e.h = std::stoll(l[i + 12]);
        m.elements.push_back(e);
    }
    return m;
}

// A map record's source names its definition file in data/gfx.
pairs definition(const std::string& file) { return read_pairs(game + "data/gfx/" + file); }

// The picture name joins object_file# and object_type# with a dot. For example, "wall" and "png"
// give "wall.png".
std::string picture_of(const pairs& d) { return value_of(d, "object_file#") + "." + value_of(d, "object_type#"); }

// The maps read by the layout and line-ending tests.
const char* chain[] = {"TITLE.worldmap", "0.worldmap", "1.worldmap", "endofworld.worldmap", "c.worldmap"};

class game_content : public ::testing::Test {
protected:
    // Registers the picture codecs once, before any test decodes a picture.
    static void SetUpTestSuite() { codec_register_all(); }
};

}  // namespace

// Folder settings must end with '/' and exist, and file settings must exist. The entry map must
// lie in WORLD_SOURCE. A key missing from s is inserted empty by operator[], so stoi on it throws
// and the test errors.
TEST_F(game_content, SettingsNameFilesThatExist) {
    std::map<std::string, std::string> s = settings();
    // Folders (ending with a separator, joined by plain concatenation) and files.
    for (const char* folder : {"GRAPHIC_PATH", "ANIM_PATH", "WORLD_SOURCE", "SOUNDPATH", "FONT_SOURCE"}) {
        ASSERT_TRUE(s.count(folder)) << folder;
        EXPECT_EQ(s[folder].back(), '/') << folder;
        EXPECT_TRUE(fs::is_directory(game + s[folder])) << folder << " " << s[folder];
    }
    for (const char* file : {"BOOTSCREEN", "LOADICON", "BACKSCREEN", "DEBUGBACKSCREEN", "PLAYER_SFX_INI"}) {
        ASSERT_TRUE(s.count(file)) << file;
        EXPECT_TRUE(fs::is_regular_file(game + s[file])) << file << " " << s[file];
    }
    EXPECT_TRUE(fs::is_regular_file(game + s["WORLD_SOURCE"] + s["ENTRYPOINT"])) << s["ENTRYPOINT"];
    EXPECT_GT(std::stoi(s["TICKS"]), 0);
    EXPECT_EQ(s["WORLD_MAP"], "*.worldmap");
    // The engine needs a view at least as large as its fixed scroll borders.
    EXPECT_GE(std::stoi(s["ENGINE_INTERNAL_SCREEN_W"]), 500);
    EXPECT_GE(std::stoi(s["ENGINE_INTERNAL_SCREEN_H"]), 400);
    // The log is written into a folder that must exist.
    EXPECT_TRUE(fs::is_directory(game + "data/LOG"));
}

TEST_F(game_content, PlayerSoundSettingsNameSoundsThatExist) {
    std::map<std::string, std::string> s = settings();
    std::map<std::string, std::string> sounds;
    // Sound names in the player sound settings are relative to SOUNDPATH.
    for (const auto& kv : read_pairs(game + s["PLAYER_SFX_INI"])) sounds[kv.first] = kv.second;
    for (const char* key : {"PLAYER_SOUND_ON_DEATH", "PLAYER_SOUND_ON_LEVEL_UP", "PLAYER_SOUND_ON_FOUND_ALL_GEMS"}) {
        ASSERT_TRUE(sounds.count(key)) << key;
        EXPECT_TRUE(fs::is_regular_file(game + s["SOUNDPATH"] + sounds[key])) << key;
    }
}

TEST_F(game_content, TextFilesEndEveryLineWithCrLf) {
    // The files checked are the two ini files, the chain's maps and every .ovra definition.
    // read_lines and read_pairs depend on this line format.
    std::vector<std::string> files = {"data/ini/ini.ini", "data/ini/player_sfx.ini"};
    for (const char* m : chain) files.push_back(std::string("data/world/") + m);
    for (const auto& entry : fs::directory_iterator(game + "data/gfx"))
        if (entry.path().extension() == ".ovra") files.push_back("data/gfx/" + entry.path().filename().string());
    for (const std::string& f : files) {
        std::string bytes = read_bytes(game + f);
        ASSERT_FALSE(bytes.empty()) << f;
        // No UTF-8 byte-order mark is allowed, so the first keyword reads without stray bytes.
        EXPECT_NE(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << f << " starts with a byte-order mark";
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << f;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << f << " has a bare LF";
            }
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << f << " has a bare CR";
            }
        }
    }
}

TEST_F(game_content, MapsKeepTheWorldEditorsLayout) {
    std::map<std::string, std::string> s = settings();
    for (const char* file : chain) {
        SCOPED_TRACE(file);
        world_map m = read_map(file);
        const auto& l = m.lines;
        std::size_t k = m.elements.size();
        // This size holds only when read_map has taken every line between header and footer as
        // records.
        ASSERT_EQ(l.size(), 22 + 13 * k);
        // The expected header is rebuilt from the record count. Any difference is reported with
        // its one-based line number.
        std::vector<std::string> head = worldmap_preamble_lines(std::int64_t(k));
        for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(l[i], head[i]) << "line " << i + 1;
        EXPECT_EQ(l[7], "WORLD_VIEW_W");
        EXPECT_EQ(l[8], s["ENGINE_INTERNAL_SCREEN_W"]);
        EXPECT_EQ(l[9], "WORLD_VIEW_H");
        EXPECT_EQ(l[10], s["ENGINE_INTERNAL_SCREEN_H"]);
        EXPECT_EQ(l[11], "WORLD_START:");
        EXPECT_EQ(l[12], "WORLD_GLOBAL_SOUND");
        // The engine plays the file of that name from its sound folder.
        EXPECT_TRUE(fs::is_regular_file(game + s["SOUNDPATH"] + fs::path(l[13]).filename().string())) << l[13];
        EXPECT_EQ(l[14], "USE_AUTO_LAYER");
        EXPECT_EQ(l[15], "NO");
        EXPECT_EQ(l[16], "OFFSETX:");
        EXPECT_EQ(l[18], "OFFSETY:");
        // previous_layer starts at -128, the lowest int8 value, so the first record always passes
        // the order check.
        int quest = 0, previous_layer = -128;
        for (std::size_t i = 0; i < k; ++i) {
            std::vector<std::string> record = worldmap_element_lines(
                worldmap_element{m.elements[i].source, m.elements[i].x, m.elements[i].y,
                                 std::int8_t(m.elements[i].layer), m.elements[i].w, m.elements[i].h});
            // Each record is rebuilt from its parsed values and must match line for line. A number
            // written another way, such as with a leading zero or a plus sign, fails.
            for (std::size_t j = 0; j < record.size(); ++j) ASSERT_EQ(l[20 + 13 * i + j], record[j]);
            const element& e = m.elements[i];
            EXPECT_GE(e.layer, -5);
            EXPECT_LE(e.layer, 10);
            EXPECT_GE(e.layer, previous_layer) << "records out of layer order at " << e.source;
            previous_layer = e.layer;
            pairs d = definition(e.source);
            ASSERT_FALSE(d.empty()) << e.source;
            if (value_of(d, "object_add_to_quest.b") == "1") ++quest;
            // The size the editor writes: the view's for a full-screen
            // picture, the picture's own otherwise.
            pf_picture p;
            ASSERT_TRUE(picture_decode_file(game + s["GRAPHIC_PATH"] + picture_of(d), p)) << e.source;
            bool full = value_of(d, "object_full_screen.b") == "1";
            // For example, a full-screen backdrop must be as wide as ENGINE_INTERNAL_SCREEN_W,
            // whatever the size of its picture.
            EXPECT_EQ(e.w, full ? std::stoll(s["ENGINE_INTERNAL_SCREEN_W"]) : p.width) << e.source;
            EXPECT_EQ(e.h, full ? std::stoll(s["ENGINE_INTERNAL_SCREEN_H"]) : p.height) << e.source;
        }
        EXPECT_EQ(l[l.size() - 2], "QUESTBOOK_CHAPTERS");
        // The footer holds the number of quest objects on this map.
        EXPECT_EQ(l.back(), std::to_string(quest));
    }
}

TEST_F(game_content, DefinitionsFollowTheOrderRulesAndFindTheirFiles) {
    std::map<std::string, std::string> s = settings();
    int count = 0;
    for (const auto& entry : fs::directory_iterator(game + "data/gfx")) {
        if (entry.path().extension() != ".ovra") continue;
        ++count;
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::vector<std::string> lines = read_lines(entry.path().string());
        // An odd line count would leave a keyword without its value.
        ASSERT_EQ(lines.size() % 2, 0u);
        pairs d = read_pairs(entry.path().string());
        // Every keyword must be one the engine's definition reader knows.
        for (const auto& kv : d) EXPECT_NE(ovra_keyword_find(kv.first), ovra_kw_unknown) << kv.first;
        // One dot in the picture's name, so that the engine, the world
        // editor and the definition editor find the same file.
        std::string picture = picture_of(d);
        EXPECT_EQ(std::count(picture.begin(), picture.end(), '.'), 1) << picture;
        EXPECT_EQ(value_of(d, "object_source#"), picture);
        EXPECT_TRUE(fs::is_regular_file(game + s["GRAPHIC_PATH"] + picture)) << picture;
        // Keyword order rules of the engine's reader.
        int type = index_of(d, "object_type#");
        // A missing object_type# makes type -1. No object_file# position can then be less than it,
        // so the check fails.
        EXPECT_LT(index_of(d, "object_file#"), type);
        for (const char* after : {"object_full_screen.b", "object_is_player.b", "object_shadow_offset_x.f",
                                  "object_shadow_offset_y.f", "object_use_random_angle.f"})
            EXPECT_TRUE(index_of(d, after) < 0 || index_of(d, after) > type) << after;
        int anim = index_of(d, "object_is_anim.b"), internal = index_of(d, "object_internal_name.s");
        ASSERT_GE(internal, 0);
        EXPECT_TRUE(anim < 0 || anim < internal) << "the frames would not load";
        int auto_layer = index_of(d, "object_auto_layer.b"), life = index_of(d, "object_life_time.l");
        // The order is checked only when both keywords are present.
        EXPECT_TRUE(auto_layer < 0 || life < 0 || auto_layer < life);
        // Without these an object is inactive and invisible in normal mode.
        EXPECT_GE(index_of(d, "object_is_active.b"), 0);
        EXPECT_GE(index_of(d, "object_transparency.l"), 0);
        for (const char* sound : {"object_sound_on_create_path.s", "object_sound_on_remove_path.s",
                                  "object_sound_on_move_path.s", "object_sound_on_rotate_path.s",
                                  "object_sound_on_random_path.s"}) {
            std::string v = value_of(d, sound);
            if (!v.empty()) {
                EXPECT_TRUE(fs::is_regular_file(game + s["SOUNDPATH"] + v)) << v;
            }
        }
        std::string alternative = value_of(d, "object_alternative_gfx_ai.s");
        if (!alternative.empty()) {
            EXPECT_TRUE(fs::is_regular_file(game + s["GRAPHIC_PATH"] + alternative)) << alternative;
        }
        // Animated objects: all five sub-folders with their frame 0, or the
        // engine draws the plain picture.
        if (value_of(d, "object_is_anim.b") == "1") {
            // Frames are looked up at ANIM_PATH/<internal name>/<direction>/0.<type>.
            std::string folder = game + s["ANIM_PATH"] + value_of(d, "object_internal_name.s") + "/";
            for (const char* sub : {"LEFT/", "RIGHT/", "UP/", "DOWN/", "DEFAULT/"})
                EXPECT_TRUE(fs::is_regular_file(folder + sub + "0." + value_of(d, "object_type#"))) << folder << sub;
        }
        // A quest object is collected only by changing into its alternative.
        if (value_of(d, "object_add_to_quest.b") == "1") {
            EXPECT_EQ(value_of(d, "object_collision.b"), "1");
            EXPECT_EQ(value_of(d, "object_change_on_collision.b"), "1");
            EXPECT_FALSE(alternative.empty());
        }
    }
    EXPECT_GT(count, 0);
}

TEST_F(game_content, MapsHoldWhatTheChainNeeds) {
    // internal name, whether it must be active at load, how many at least.
    struct need {
        const char* internal_name;
        const char* active;  // "1", "0" or "" for either
        int at_least;
    };
    struct row {
        const char* map;
        bool player;
        std::vector<need> needs;
    };
    const row rows[] = {
        {"TITLE.worldmap", false, {{"#BACKDROP", "1", 1}}},
        {"c.worldmap", false, {{"#BACKDROP", "1", 1}}},
        {"0.worldmap", true,
         {{"#PORTAL", "0", 1}, {"#STOP_GATE", "1", 1}, {"#EXITRIGHT", "1", 1}, {"#SPIDER", "1", 1}, {"#WALL", "1", 1}}},
        {"1.worldmap", true,
         {{"#PORTAL", "0", 1}, {"#STOP_GATE", "1", 1}, {"#EXIT_DEMO", "1", 1}, {"#MOVING_CRATE", "1", 1},
          {"#CRATE_OPEN", "1", 1}, {"#ROTATEKNIFE", "1", 1}, {"#MOVING_CUTTER", "1", 1}, {"#SPIDER_EGG", "1", 1}}},
        {"endofworld.worldmap", true, {{"#PORTAL", "1", 1}, {"#WALL", "1", 1}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.map);
        world_map m = read_map(r.map);
        int players = 0, quest = 0;
        // Each element adds both "name/flag" and "name/" to names. A need with active "" therefore
        // counts every element of that name, and one with "1" counts only the active ones. For
        // example, two active walls add "#WALL/1" twice and "#WALL/" twice.
        std::multiset<std::string> names;
        std::set<std::string> emitted, internal_names;
        for (const element& e : m.elements) {
            pairs d = definition(e.source);
            std::string name = value_of(d, "object_internal_name.s");
            internal_names.insert(name);
            names.insert(name + "/" + value_of(d, "object_is_active.b"));
            names.insert(name + "/");
            if (value_of(d, "object_is_player.b") == "1") {
                ++players;
                // The player starts inside the scroll borders.
                EXPECT_GT(e.x + m.scroll_x, 200);
                EXPECT_LT(e.x + m.scroll_x, 500);
                EXPECT_GT(e.y + m.scroll_y, 200);
                EXPECT_LT(e.y + m.scroll_y, 400);
            }
            if (value_of(d, "object_add_to_quest.b") == "1") ++quest;
            // object_create_new.s names the internal name of the particles an element emits.
            if (!value_of(d, "object_create_new.s").empty()) emitted.insert(value_of(d, "object_create_new.s"));
        }
        EXPECT_EQ(players, r.player ? 1 : 0);
        // endofworld.worldmap has a player but needs no quest objects.
        if (r.player && std::string(r.map) != "endofworld.worldmap") {
            EXPECT_GT(quest, 0);
        }
        for (const need& n : r.needs)
            EXPECT_GE(int(names.count(std::string(n.internal_name) + "/" + n.active)), n.at_least) << n.internal_name;
        // Every emitter finds particles of its name on its own map.
        for (const std::string& particle : emitted) EXPECT_TRUE(internal_names.count(particle)) << particle;
    }
}

// Each generated layout's wall element must sit at 0,0 and collide. Its picture must be the
// layout's columns and rows times gen_tile. If several walls appear, the last one's picture is
// checked. If there is no wall, mask stays empty and decoding the bare folder fails the assert.
TEST_F(game_content, CollisionPicturesMatchTheWalls) {
    std::map<std::string, std::string> s = settings();
    for (const gen_layout& l : gen_layouts()) {
        SCOPED_TRACE(l.map_file);
        world_map m = read_map(l.map_file);
        std::string mask;
        for (const element& e : m.elements) {
            pairs d = definition(e.source);
            if (value_of(d, "object_internal_name.s") == "#WALL") {
                mask = picture_of(d);
                EXPECT_EQ(e.x, 0);
                EXPECT_EQ(e.y, 0);
                EXPECT_EQ(value_of(d, "object_collision.b"), "1");
            }
        }
        pf_picture p;
        ASSERT_TRUE(picture_decode_file(game + s["GRAPHIC_PATH"] + mask, p)) << mask;
        ASSERT_EQ(p.width, int(l.rows[0].size()) * gen_tile);
        ASSERT_EQ(p.height, int(l.rows.size()) * gen_tile);
        for (std::size_t y = 0; y < l.rows.size(); ++y) {
            for (std::size_t x = 0; x < l.rows[y].size(); ++x) {
                // Every pixel of a wall tile is solid, every other one clear:
                // test the corners and the middle.
                for (int py : {0, gen_tile / 2, gen_tile - 1}) {
                    for (int px : {0, gen_tile / 2, gen_tile - 1}) {
                        // The index of a pixel's alpha byte: row y * gen_tile + py, column x *
                        // gen_tile + px, four bytes a pixel, plus 3.
                        std::size_t at = ((y * gen_tile + py) * std::size_t(p.width) + x * gen_tile + px) * 4 + 3;
                        // Only '#' tiles must be solid in the picture. Every other tile character,
                        // gates included, must be fully clear.
                        int want = l.rows[y][x] == '#' ? 255 : 0;
                        ASSERT_EQ(int(p.rgba[at]), want) << "tile " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(game_content, IslandsCanBePlayedThrough) {
    // The beetle is almost a tile wide: it walks where a 2 by 2 block of
    // tiles is clear. From its start it must reach every gem and the
    // portal while the gate is shut, and the way on only once it is open.
    struct row {
        const char* map;
        const char* before_gate;  // tiles to reach with the gate shut
        const char* after_gate;   // tiles to reach only with the gate open
    };
    const row rows[] = {
        {"0.worldmap", "gO", "X"},
        {"1.worldmap", "gO", "D"},
        {"endofworld.worldmap", "gQ", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.map);
        const gen_layout* l = gen_find_layout(r.map);
        ASSERT_NE(l, nullptr);
        // The width comes from the first row, and every row is taken to be that wide.
        int h = int(l->rows.size()), w = int(l->rows[0].size());
        // Flood fill over the positions of the beetle's top-left tile, starting from every 'P'
        // tile. A position is taken when its 2 by 2 block lies inside the map and has no tile
        // solid for this gate state. The result marks the tiles the beetle can walk into.
        auto reach = [&](bool gate_open) {
            auto clear = [&](int x, int y) {
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        if (x + dx < 0 || y + dy < 0 || x + dx >= w || y + dy >= h) return false;
                        if (gen_layout_tile_solid(l->rows[y + dy][x + dx], gate_open)) return false;
                    }
                return true;
            };
            // touched starts as a copy of seen: h rows of w false values.
            std::vector<std::vector<bool>> seen(h, std::vector<bool>(w, false)), touched = seen;
            std::vector<std::pair<int, int>> todo;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (l->rows[y][x] == 'P') todo.emplace_back(x, y);
            while (!todo.empty()) {
                // The explicit stack makes this a depth-first fill. Positions off the map, already
                // seen or blocked are dropped when they are popped.
                auto [x, y] = todo.back();
                todo.pop_back();
                if (x < 0 || y < 0 || x >= w || y >= h || seen[y][x] || !clear(x, y)) continue;
                seen[y][x] = true;
                // Everything next to the beetle's block can be walked into.
                for (int dy = -1; dy <= 2; ++dy)
                    for (int dx = -1; dx <= 2; ++dx)
                        if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h) touched[y + dy][x + dx] = true;
                todo.emplace_back(x + 1, y);
                todo.emplace_back(x - 1, y);
                todo.emplace_back(x, y + 1);
                todo.emplace_back(x, y - 1);
            }
            return touched;
        };
        // The fill runs twice: once with the gate solid, once with it open.
        auto shut = reach(false), open = reach(true);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                char c = l->rows[y][x];
                if (std::string(r.before_gate).find(c) != std::string::npos) {
                    EXPECT_TRUE(shut[y][x]) << c << " at " << x << "," << y;
                }
                // Each after_gate tile must stay out of reach while the gate is shut and come into
                // reach once it is open.
                if (std::string(r.after_gate).find(c) != std::string::npos) {
                    EXPECT_FALSE(shut[y][x]) << c << " at " << x << "," << y << " needs no gems";
                    EXPECT_TRUE(open[y][x]) << c << " at " << x << "," << y;
                }
            }
        }
    }
}
