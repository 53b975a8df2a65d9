// The five maps of the chain, written as the world editor writes them, and
// the unseen collision picture ("#WALL") of each.
//
// Why one big "#WALL" picture per map instead of a collision box per wall
// tile: the engine only tests objects that were on screen in the last
// frame, so an enemy at the edge of the view would walk into a wall tile
// lying just outside it and stay stuck inside. A picture as large as the
// map is on screen whenever any of the map is, and its transparent floor
// collides with nothing. The wall tiles that are seen carry no collision.
#include <algorithm>
#include <map>
#include "formats/worldmap.h"
#include "gen.h"
#include "gen_canvas.h"
#include "gen_content.h"

namespace {

struct gen_theme {
    const char* name;
    const char* sky;
    const char* floor;
    const char* wall;
    const char* cliff;
    const char* gem;
    const char* mask;
    const char* music;
    std::vector<const char*> decor;
    std::vector<const char*> boards;  // the signs '1', '2', ...
};

const gen_theme* find_theme(const std::string& name) {
    static const std::vector<gen_theme> themes = {
        {"garden", "sky_garden", "floor_grass", "wall_stone", "cliff_earth", "gem_blue", "mask_0",
         "garden_theme.ogg", {"flower_red", "flower_yellow", "flower_blue", "rocks", "mushroom"},
         {"board_gems", "board_portal", "board_workshop", "board_gate"}},
        {"workshop", "sky_workshop", "floor_planks", "wall_brick", "cliff_earth", "gem_red", "mask_1",
         "workshop_theme.ogg", {"gear", "bolts", "gear", "bolts", "rocks"},
         {"board_crates", "board_saws", "board_golden"}},
        {"void", "sky_void", "floor_crystal", "wall_crystal", "cliff_crystal", "gem_violet", "mask_end",
         "void_theme.ogg", {"crystals", "crystals", "rocks", "crystals", "rocks"},
         {"board_void", "board_home"}},
    };
    for (const gen_theme& t : themes)
        if (t.name == name) return &t;
    return nullptr;
}

// Where the beetle stands on the view when a map opens: inside the fixed
// scroll borders (200 to 500 across, 200 to 400 down), a little left of
// their middle.
constexpr int start_screen_x = 334;
constexpr int start_screen_y = 284;

// Particles wait far outside every map until an emitter takes them.
constexpr long long park_x = -4000;
constexpr long long park_y = -4000;

// The world editor writes the path its sound requester returned; the
// engine uses only the file name. A path relative to the game folder also
// lets the editor play the sound when it is started there.
std::string sound_path(const char* file) { return std::string(gen_sound_folder) + file; }

// Objects gathered by layer; each layer keeps the order of adding, the
// world editor's stable sort.
struct gen_layers {
    std::map<int, std::vector<gen_placed>> by_layer;
    void add(const std::string& definition, long long x, long long y, int layer) {
        by_layer[layer].push_back(gen_placed{definition, x, y, layer});
    }
    std::vector<gen_placed> flatten() const {
        std::vector<gen_placed> out;
        for (const auto& layer : by_layer) out.insert(out.end(), layer.second.begin(), layer.second.end());
        return out;
    }
};

enum {
    layer_sky = -5,
    layer_floor = -4,
    layer_decor = -3,
    layer_walls = 0,
    layer_items = 1,
    layer_creatures = 2,
    layer_player = 3,
    layer_particles = 4,
    layer_canopy = 5,
    layer_collision = 10,
};

char tile_at(const gen_layout& l, int x, int y) {
    if (y < 0 || y >= int(l.rows.size()) || x < 0 || x >= int(l.rows[y].size())) return ' ';
    return l.rows[y][x];
}

// Marks of objects larger than a tile ('O', 'Q', 'D', 'X') may fill the
// object's whole area; the object stands at the mark's top-left tile.
bool object_origin(const gen_layout& l, int x, int y) {
    char c = tile_at(l, x, y);
    return tile_at(l, x - 1, y) != c && tile_at(l, x, y - 1) != c;
}

// Tiles (columns, rows) that the objects of a mark cover, for keeping
// scattered decorations off them.
void mark_size(char c, int* w, int* h) {
    *w = *h = 1;
    if (c == 'O' || c == 'Q' || c == 'D') *w = *h = 2;
    if (c == 'X') *h = 2;
    if (c >= '1' && c <= '9') {
        *w = (gen_board_width + gen_tile - 1) / gen_tile;
        *h = (gen_board_height + gen_tile - 1) / gen_tile;
    }
}

void add_particles(gen_layers& layers, const std::string& definition, int count) {
    for (int i = 0; i < count; ++i) layers.add(definition, park_x - i * 40, park_y, layer_particles);
}

gen_map build_island(const gen_layout& l) {
    const gen_theme* theme = find_theme(l.theme);
    gen_map map;
    map.file = l.map_file;
    map.global_sound = sound_path(theme->music);
    gen_layers layers;
    gen_rng rng = gen_rng_new(std::uint32_t(1000 + l.rows.size() * 7 + l.rows[0].size()));
    int h = int(l.rows.size()), w = int(l.rows[0].size());
    long long px = 0, py = 0;

    layers.add(theme->sky, 0, 0, layer_sky);
    // Floor: big pieces where a whole 2 by 2 block is island, small ones
    // along ragged edges; then the rock under every edge that faces the sky.
    for (int by = 0; by < h; by += 2) {
        for (int bx = 0; bx < w; bx += 2) {
            bool full = true;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) full = full && tile_at(l, bx + dx, by + dy) != ' ';
            if (full) {
                std::string variant = gen_rand01(rng) < 0.7 ? "_a" : "_b";
                layers.add(std::string(theme->floor) + variant, bx * gen_tile, by * gen_tile, layer_floor);
                continue;
            }
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (tile_at(l, bx + dx, by + dy) != ' ')
                        layers.add(std::string(theme->floor) + "_small", (bx + dx) * gen_tile, (by + dy) * gen_tile,
                                   layer_floor);
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (tile_at(l, x, y) != ' ' && tile_at(l, x, y + 1) == ' ')
                layers.add(theme->cliff, x * gen_tile, (y + 1) * gen_tile, layer_floor);

    std::vector<std::string> covered = l.rows;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int cw, ch;
            mark_size(l.rows[y][x], &cw, &ch);
            for (int dy = 0; dy < ch; ++dy)
                for (int dx = 0; dx < cw; ++dx)
                    if (y + dy < h && x + dx < w && (dx || dy)) covered[y + dy][x + dx] = '+';
        }
    }

    int splashes = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            long long tx = x * gen_tile, ty = y * gen_tile;
            char c = l.rows[y][x];
            if ((c == 'O' || c == 'Q' || c == 'D' || c == 'X') && !object_origin(l, x, y)) continue;
            switch (c) {
            case '#':
                layers.add(std::string(theme->wall) + (gen_rand01(rng) < 0.75 ? "_a" : "_b"), tx, ty, layer_walls);
                break;
            case 'P':
                layers.add("player", tx, ty, layer_player);
                px = tx;
                py = ty;
                break;
            case 'g': layers.add(theme->gem, tx, ty, layer_items); break;
            case 's':
                layers.add("spider", tx, ty, layer_creatures);
                ++splashes;
                break;
            case 'e':
                layers.add("spider_egg", tx, ty, layer_items);
                ++splashes;
                break;
            case 'k': layers.add("saw_blade", tx, ty, layer_items); break;
            case 'u': layers.add("cutter", tx, ty, layer_creatures); break;
            case 'h': layers.add("crate_across", tx, ty, layer_items); break;
            case 'v': layers.add("crate_updown", tx, ty, layer_items); break;
            case 'c': layers.add("crate_breakable", tx, ty, layer_items); break;
            case 'T': layers.add("stop_gate", tx, ty, layer_walls); break;
            case 'X': layers.add("exit_right", tx, ty, layer_walls); break;
            case 'D': layers.add("exit_demo", tx, ty, layer_walls); break;
            case 'O':
            case 'Q':
                layers.add("portal_base", tx, ty, layer_decor);
                layers.add(c == 'O' ? "portal" : "portal_open", tx, ty, layer_items);
                // The emitter sits where a particle, placed by its top-left
                // corner, comes out of the portal's middle.
                layers.add(c == 'O' ? "glitter_emitter" : "stardust_emitter", tx + 32 - 6, ty + 32 - 6,
                           layer_particles);
                add_particles(layers, c == 'O' ? "glitter" : "stardust", 8);
                break;
            case 'Y':
                layers.add("tree_trunk", tx, ty, layer_decor);
                layers.add("tree_canopy", tx - 32, ty - 64, layer_canopy);
                break;
            case 'f': layers.add(theme->decor[gen_rand_int(rng, 3)], tx, ty, layer_decor); break;
            case 'r': layers.add(theme->decor[3], tx, ty, layer_decor); break;
            case 'm': layers.add(theme->decor[4], tx, ty, layer_decor); break;
            case '.':
                if (gen_rand01(rng) < 0.05 && covered[y][x] == '.')
                    layers.add(theme->decor[gen_rand_int(rng, 4)], tx, ty, layer_decor);
                break;
            default:
                if (c >= '1' && c <= '9') {
                    std::size_t index = std::size_t(c - '1');
                    if (index < theme->boards.size())
                        layers.add(theme->boards[index], tx, ty, layer_decor);
                    else
                        gen_fail(l.map_file + ": no sign for " + std::string(1, c));
                } else if (c != ' ') {
                    gen_fail(l.map_file + ": unknown tile " + std::string(1, c));
                }
            }
        }
    }
    // Splash stains are particles taken by the spiders when they die; one
    // for every spider there is or may hatch, ahead of the spiders in the
    // drawing order so that stains lie under them.
    auto& creatures = layers.by_layer[layer_creatures];
    for (int i = 0; i < splashes; ++i)
        creatures.insert(creatures.begin(), gen_placed{"splash", park_x - i * 40, park_y - 200, layer_creatures});
    layers.add(theme->mask, 0, 0, layer_collision);

    map.scroll_x = start_screen_x - px;
    map.scroll_y = start_screen_y - py;
    map.objects = layers.flatten();
    return map;
}

gen_map build_title() {
    gen_map map;
    map.file = "TITLE.worldmap";
    map.global_sound = sound_path("title_theme.ogg");
    gen_layers layers;
    layers.add("sky_title", 0, 0, layer_sky);
    layers.add("title_island", 0, 310, layer_floor);
    layers.add("fountain", 36, 336, layer_decor);
    const int flowers[][2] = {{150, 390}, {330, 334}, {560, 392}, {600, 330}, {730, 396}};
    const char* kinds[] = {"flower_red", "flower_yellow", "flower_blue", "flower_red", "mushroom"};
    for (int i = 0; i < 5; ++i) layers.add(kinds[i], flowers[i][0], flowers[i][1], layer_decor);
    layers.add("title_logo", 40, 12, layer_walls);
    layers.add("title_press_space", 190, 136, layer_walls);
    layers.add("title_keys", 120, 188, layer_walls);
    layers.add("spider_egg", 400, 360, layer_items);
    layers.add("spider_egg", 700, 368, layer_items);
    for (int i = 0; i < 6; ++i) layers.add("splash", park_x - i * 40, park_y - 200, layer_creatures);
    layers.add("spider", 260, 350, layer_creatures);
    layers.add("spider", 480, 370, layer_creatures);
    layers.add("spider", 640, 340, layer_creatures);
    layers.add("title_beetle", 180, 360, layer_player);
    layers.add("bubble_emitter", 36 + 32 - 6, 336 + 28 - 6, layer_particles);
    add_particles(layers, "bubble", 10);
    layers.add("mask_title", 0, 0, layer_collision);
    map.objects = layers.flatten();
    return map;
}

gen_map build_splash() {
    gen_map map;
    map.file = "c.worldmap";
    map.global_sound = sound_path("intro_jingle.ogg");
    map.objects.push_back(gen_placed{"splash_card", 0, 0, layer_sky});
    return map;
}

// The title's creatures keep to the garden strip at the foot of the view.
void write_title_mask() {
    gen_canvas c = gen_canvas_new(gen_view_width, gen_view_height);
    cairo_set_antialias(c.cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(c.cr, 0, 0, gen_view_width, gen_view_height);
    cairo_rectangle(c.cr, 116, 326, 648, 88);
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    gen_set(c.cr, gen_hex(0xc83c50));
    cairo_fill(c.cr);
    gen_canvas_save(c, std::string(gen_graphic_folder) + "mask_title.png");
}

void write_island_mask(const gen_layout& l, const std::string& name) {
    int w = int(l.rows[0].size()), h = int(l.rows.size());
    gen_canvas c = gen_canvas_new(w * gen_tile, h * gen_tile);
    cairo_set_antialias(c.cr, CAIRO_ANTIALIAS_NONE);
    cairo_new_path(c.cr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (l.rows[y][x] == '#') cairo_rectangle(c.cr, x * gen_tile, y * gen_tile, gen_tile, gen_tile);
    // Solid red with lighter hatching: what the wall display (debug W)
    // shows over the map.
    gen_set(c.cr, gen_hex(0xc83c50));
    cairo_fill_preserve(c.cr);
    cairo_clip(c.cr);
    for (int d = -h * gen_tile; d < w * gen_tile; d += 12)
        gen_line(c.cr, d, 0, d + h * gen_tile, h * gen_tile, 3, gen_hex(0xff8a9a));
    gen_canvas_save(c, std::string(gen_graphic_folder) + name + ".png");
}

int quest_total(const gen_map& map) {
    int total = 0;
    for (const gen_placed& p : map.objects) {
        const gen_definition* d = gen_find_definition(p.definition);
        if (d && d->quest) ++total;
    }
    return total;
}

void write_map(const gen_map& map) {
    std::vector<std::string> lines = worldmap_preamble_lines(std::int64_t(map.objects.size()));
    auto append = [&lines](const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
    append(worldmap_view_lines(gen_view_width, gen_view_height));
    append(worldmap_global_sound_lines(map.global_sound));
    append(worldmap_layout_lines(worldmap_auto_layer_no, map.scroll_x, map.scroll_y));
    for (const gen_placed& p : map.objects) {
        const gen_definition* d = gen_find_definition(p.definition);
        if (!d) {
            gen_fail(map.file + ": no definition " + p.definition);
            continue;
        }
        // The editor writes the size its sprite shows: the picture's own, or
        // the view's for a picture that fills the view.
        auto size = gen.picture_sizes.find(std::string(gen_graphic_folder) + d->picture);
        if (size == gen.picture_sizes.end()) {
            gen_fail(map.file + ": no picture " + d->picture);
            continue;
        }
        worldmap_element e;
        e.definition_file = p.definition + ".ovra";
        e.x = p.x;
        e.y = p.y;
        e.layer = std::int8_t(p.layer);
        e.width = d->full_screen ? gen_view_width : size->second.first;
        e.height = d->full_screen ? gen_view_height : size->second.second;
        append(worldmap_element_lines(e));
    }
    append(worldmap_questbook_lines(quest_total(map)));
    gen_write_lines(std::string(gen_world_folder) + map.file, lines);
}

}  // namespace

std::vector<gen_map> gen_build_maps() {
    std::vector<gen_map> maps;
    maps.push_back(build_splash());
    maps.push_back(build_title());
    for (const gen_layout& l : gen_layouts()) maps.push_back(build_island(l));
    return maps;
}

void gen_write_maps() {
    for (const gen_layout& l : gen_layouts()) {
        for (std::size_t row = 1; row < l.rows.size(); ++row)
            if (l.rows[row].size() != l.rows[0].size()) gen_fail(l.map_file + ": rows of different lengths");
        write_island_mask(l, find_theme(l.theme)->mask);
    }
    write_title_mask();
    for (const gen_map& map : gen_build_maps()) write_map(map);
}
