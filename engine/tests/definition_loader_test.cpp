// The definition loader: every keyword's effect on the world object, the
// three modes, the spawned copy, errors with their boxes and log lines, and
// the shared decoding of one picture.
#include <gtest/gtest.h>

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/testing.h"

namespace {

// What the loader's calls into the animation and sound modules saw: the
// current world object at each call.
std::vector<world_object*> animation_calls;
// Each entry pairs the sound event number with the object that was current when the loader asked
// for the sound.
std::vector<std::pair<std::int32_t, world_object*>> object_sound_calls;

// Records the current object at the moment of the call. This lets tests check that the loader made
// the object being read current.
void record_animation() { animation_calls.push_back(engine_current_object()); }
void record_object_sound(std::int32_t event) { object_sound_calls.push_back({event, engine_current_object()}); }

// A short silent Ogg Vorbis file.
bool write_silent_ogg(const std::string& path) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Mono, 22050 Hz, variable bitrate at low quality. If the encoder cannot be set up, the
    // function returns false before any file is created.
    if (vorbis_encode_init_vbr(&vi, 1, 22050, 0.1f) != 0) return false;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    auto write_page = [&](const ogg_page& page) {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    };
    ogg_packet header, comment, code;
    // The three Vorbis header packets must come before any audio. Flushing forces them onto their
    // own pages, ahead of the audio pages.
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) write_page(page);
    // 2205 frames at 22050 Hz is a tenth of a second, and the one channel is zeroed to make
    // silence.
    const int frames = 2205;
    float** buffer = vorbis_analysis_buffer(&vd, frames);
    std::memset(buffer[0], 0, sizeof(float) * frames);
    vorbis_analysis_wrote(&vd, frames);
    // Writing zero frames marks the end of the stream, so the blockout loop drains every remaining
    // block.
    vorbis_analysis_wrote(&vd, 0);
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            while (ogg_stream_pageout(&os, &page)) write_page(page);
        }
    }
    while (ogg_stream_flush(&os, &page)) write_page(page);
    std::fclose(out);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

// SetUp writes two white pictures, 32x16 and 24x40, and seven short sounds, then calls configure.
// Each table row calls configure again so it starts from the same settings.
class DefinitionLoader : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        codec_register_all();
        // Recording makes sound_test_calls list every play and free, which the move sound row
        // counts.
        sound_test_record(true);
        sound_test_clear();
        std::filesystem::create_directories(start_dir / "gfx");
        std::filesystem::create_directories(start_dir / "sfx");
        picture("gfx/wall.png", 32, 16);
        picture("gfx/hero.png", 24, 40);
        for (const char* name : {"hit.ogg", "move.ogg", "step.ogg", "spin.ogg", "born.ogg", "gone.ogg", "dice.ogg"})
            ASSERT_TRUE(write_silent_ogg((start_dir / "sfx" / name).string()));
        configure();
    }

    // Empties the global call records and stops sound recording, so nothing carries over into the
    // next test.
    void TearDown() override {
        animation_calls.clear();
        object_sound_calls.clear();
        sound_test_clear();
        sound_test_record(false);
        engine_fixture::TearDown();
    }

    // The settings the loader reads, on a fresh engine state whose
    // animation and object sound calls are recorded.
    void configure() {
        // Resets the engine, then replaces the animation and object sound calls with recorders. It
        // does this after the reset, which would otherwise undo the swap.
        engine_state_reset();
        engine.calls.loader.load_animation = record_animation;
        engine.calls.loader.play_object_sound = record_object_sound;
        engine.graphic_folder = "gfx/";
        engine.definition_folder = "gfx/";
        engine.sound_folder = "sfx/";
        engine.view_width = 640.0f;
        engine.view_height = 480.0f;
        engine.silent_error = 1;
        // Clock 1000 is the base for the time checks: sound time 500 gives last_sound_time 1000,
        // and life time 2000 gives expiry 3000.
        clock_test_set_ms(1000);
        // Seed 1 lets a check reseed with 1 and recompute the loader's random draw.
        random_reseed(1);
        animation_calls.clear();
        object_sound_calls.clear();
        sound_test_clear();
    }

    void picture(const std::string& relative, int width, int height) {
        pf_picture p;
        p.width = width;
        p.height = height;
        // Every byte is 255, giving an opaque white picture. The size is computed in size_t, so
        // width * height * 4 does not overflow int.
        p.rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
        ASSERT_TRUE(picture_encode_png((start_dir / relative).string(), p));
    }

    // A definition file in the graphics folder; returns its path as the map
    // reader builds it (definition folder + name).
    std::string definition(const std::string& name, const std::string& text) {
        // Written in binary mode, so CR LF and lone CR line ends reach the loader exactly as
        // given.
        std::ofstream(start_dir / "gfx" / name, std::ios::binary) << text;
        return engine.definition_folder + name;
    }

    // A world object as the map reader adds it (normal mode), at the end.
    world_object* add_object(const std::string& path, std::int64_t x = 0, std::int64_t y = 0, std::int8_t layer = 0) {
        // Moves to the last element before adding, so the new object is appended at the end of the
        // list.
        list_seek_last(engine.world_objects);
        world_object* o = list_add_element(engine.world_objects);
        o->x = x;
        o->y = y;
        o->layer = layer;
        o->definition_path = path;
        return o;
    }

    // As the map reader adds it in stream mode.
    world_object* add_stream_object(const std::string& path) {
        // Stream objects start active, alive, 1 by 1 and not loaded. The stream tests show the
        // loader keeping these values where the file does not change them.
        world_object* o = add_object(path);
        o->is_active = 1;
        o->alive = 1;
        o->width = 1;
        o->height = 1;
        o->definition_loaded = 0;
        return o;
    }

    // Counts play operations on one sound handle among the recorded sound calls.
    int plays_of(pf_handle sound) {
        int n = 0;
        for (const pf_sound_call& c : sound_test_calls())
            if (c.op == "play" && c.sound == sound) ++n;
        return n;
    }
};

// The shortest file and type pair. The name line, then the type line, build gfx/wall.png and load
// the 32 by 16 picture.
const std::string wall = "object_file#\nwall\nobject_type#\npng\n";

// One case: a label for the trace, the definition text, and a check run on the single object after
// loading.
struct keyword_row {
    const char* label;
    std::string text;
    std::function<void(const world_object&)> check;
};

TEST_F(DefinitionLoader, KeywordEffectsInNormalMode) {
    const keyword_row rows[] = {
        {"file then type loads the graphic", wall,
         [](const world_object& o) {
             EXPECT_EQ(o.graphic_path, "gfx/wall.png");
             EXPECT_EQ(o.graphic_type, "png");
             EXPECT_NE(sprite_exists(o.sprite), 0);
             EXPECT_EQ(o.width, 32);
             EXPECT_EQ(o.height, 16);
             // Loading the graphic sets these shadow offsets. A later row shows they replace any
             // offsets read before the graphic.
             EXPECT_FLOAT_EQ(o.shadow_offset_x, 4.0f);
             EXPECT_FLOAT_EQ(o.shadow_offset_y, 2.0f);
             // Normal mode leaves definition_loaded at 0. The stream and spawn tests expect 1.
             EXPECT_EQ(o.definition_loaded, 0);
             EXPECT_EQ(engine.error_count, 0);
         }},
        {"type before file", "object_type#\npng\nobject_file#\nwall\n",
         [](const world_object& o) {
             // At the type line no name has been read, so the loader builds and tries "gfx/.png".
             // The later file line then stores the bare name "wall".
             EXPECT_EQ(o.graphic_path, "wall");
             EXPECT_EQ(sprite_exists(o.sprite), 0);
             EXPECT_EQ(o.width, 0);
             EXPECT_EQ(engine.failed_graphic_path, "gfx/.png");
             EXPECT_EQ(engine.error_count, 1);
         }},
        {"type twice extends the path", wall + "object_type#\npng\n",
         [](const world_object& o) {
             // A second type line builds on the path already built: "gfx/" + "gfx/wall.png" + "."
             // + "png". Loading that fails and counts one error.
             EXPECT_EQ(o.graphic_path, "gfx/gfx/wall.png.png");
             EXPECT_EQ(sprite_exists(o.sprite), 0);
             EXPECT_EQ(o.width, 32);  // kept from the first graphic
             EXPECT_EQ(engine.error_count, 1);
         }},
        {"two dots in the picture name", "object_file#\na.b\nobject_type#\nb.png\n",
         [](const world_object& o) {
             // The name "a.b" and type "b.png" join with a dot, after the graphic folder, into
             // gfx/a.b.b.png.
             EXPECT_EQ(o.graphic_path, "gfx/a.b.b.png");
             EXPECT_EQ(engine.failed_graphic_path, "gfx/a.b.b.png");
         }},
        {"full screen 1 after the graphic", wall + "object_full_screen.b\n1\n",
         [](const world_object& o) {
             // Only the value 1 given after a graphic stretches the sprite to the 640 by 480 view.
             EXPECT_EQ(o.full_screen, 1);
             EXPECT_EQ(o.width, 640);
             EXPECT_EQ(o.height, 480);
             EXPECT_EQ(sprite_current_width(o.sprite), 640);
             EXPECT_EQ(sprite_current_height(o.sprite), 480);
         }},
        {"full screen 2", wall + "object_full_screen.b\n2\n",
         [](const world_object& o) {
             // Only exactly 1 sets full screen. The 257 row shows the comparison is made before
             // the value is narrowed to a byte.
             EXPECT_EQ(o.full_screen, 0);
             EXPECT_EQ(o.width, 32);
         }},
        {"full screen 257 is not exactly 1", wall + "object_full_screen.b\n257\n",
         [](const world_object& o) { EXPECT_EQ(o.full_screen, 0); }},
        {"full screen before the graphic", "object_full_screen.b\n1\n" + wall,
         [](const world_object& o) {
             // Given before the graphic, the flag is kept, but the sprite keeps its picture size
             // of 32.
             EXPECT_EQ(o.full_screen, 1);
             EXPECT_EQ(o.width, 32);
             EXPECT_EQ(sprite_current_width(o.sprite), 32);
         }},
        {"transparency", "object_transparency.l\n55\n",
         [](const world_object& o) {
             // Transparency 55 gives intensity 255 - 55 = 200, and base intensity gets the same
             // value.
             EXPECT_EQ(o.intensity, 200);
             EXPECT_EQ(o.base_intensity, 200);
         }},
        {"no transparency: invisible", "object_collision.b\n1\n",
         [](const world_object& o) { EXPECT_EQ(o.intensity, 0); }},
        {"plain fields",
         "object_touch_collision.b\n1\nobject_use_shadow.b\n1\nobject_shadow_intense.l\n90\n"
         "object_move_x.f\n1.5\nobject_move_y.f\n-2.25\nobject_collision.b\n200\nobject_is_enemy.b\n1\n"
         "object_light_on.b\n1\nobject_random_transparency.l\n40\nobject_random_rotate.f\n12.5\n"
         "object_manual_rotate.f\n3\nobject_auto_rotate.f\n-4\nobject_is_emitter.b\n1\nobject_blink_timer.l\n250\n"
         "object_max_emitter.l\n8\nobject_emitter_random_start.l\n30\nobject_emitter_lifetime.l\n900\n"
         "object_play_sound_on_rotate.b\n1\nobject_sound_play_random.l\n6\nobject_collision_transparency.l\n77\n"
         "object_change_on_collision.b\n1\nobject_auto_layer.b\n255\nobject_change_on_random.l\n500\n"
         "object_auto_move_x.f\n0.5\nobject_auto_move_y.f\n-0.5\n",
         [](const world_object& o) {
             EXPECT_EQ(o.touch_collision, 1);
             EXPECT_EQ(o.use_shadow, 1);
             EXPECT_EQ(o.shadow_intense, 90);
             EXPECT_FLOAT_EQ(o.move_x, 1.5f);
             EXPECT_FLOAT_EQ(o.move_y, -2.25f);
             // Byte fields are signed 8-bit: 200 reads as 200 - 256 = -56, and auto_layer 255
             // below reads as -1.
             EXPECT_EQ(o.collision, -56);
             EXPECT_EQ(o.is_enemy, 1);
             EXPECT_EQ(o.light_on, 1);
             EXPECT_EQ(o.random_transparency, 40);
             EXPECT_FLOAT_EQ(o.random_rotate, 12.5f);
             EXPECT_FLOAT_EQ(o.manual_rotate, 3.0f);
             EXPECT_FLOAT_EQ(o.auto_rotate, -4.0f);
             EXPECT_EQ(o.is_emitter, 1);
             EXPECT_EQ(o.blink_timer, 250);
             EXPECT_EQ(o.max_emitter, 8);
             EXPECT_EQ(o.emitter_random_start, 30);
             EXPECT_EQ(o.emitter_lifetime, 900);
             EXPECT_EQ(o.play_sound_on_rotate, 1);
             EXPECT_EQ(o.sound_play_random, 6);
             EXPECT_EQ(o.collision_transparency, 77);
             EXPECT_EQ(o.change_on_collision, 1);
             EXPECT_EQ(o.auto_layer, -1);
             EXPECT_EQ(o.change_on_random, 500);
             EXPECT_FLOAT_EQ(o.auto_move_x, 0.5f);
             EXPECT_FLOAT_EQ(o.auto_move_y, -0.5f);
         }},
        {"shadow offsets after the graphic", wall + "object_shadow_offset_x.f\n1.5\nobject_shadow_offset_y.f\n-2\n",
         [](const world_object& o) {
             EXPECT_FLOAT_EQ(o.shadow_offset_x, 1.5f);
             EXPECT_FLOAT_EQ(o.shadow_offset_y, -2.0f);
         }},
        {"shadow offsets before the graphic are replaced",
         "object_shadow_offset_x.f\n1.5\nobject_shadow_offset_y.f\n-2\n" + wall,
         [](const world_object& o) {
             // Loading the graphic later overwrites the offsets read before it with its own
             // values.
             EXPECT_FLOAT_EQ(o.shadow_offset_x, 4.0f);
             EXPECT_FLOAT_EQ(o.shadow_offset_y, 2.0f);
         }},
        {"do not show, empty value", "object_do_not_show.b\n\nobject_collision.b\n1\n",
         [](const world_object& o) {
             // The empty line is taken as the value. The next keyword is still read, and
             // do_not_show stays 0.
             EXPECT_EQ(o.do_not_show, 0);
             EXPECT_EQ(o.collision, 1);
         }},
        {"do not show 3", "object_do_not_show.b\n3\n", [](const world_object& o) { EXPECT_EQ(o.do_not_show, 3); }},
        {"active 1", "object_is_active.b\n1\n", [](const world_object& o) { EXPECT_EQ(o.is_active, 1); }},
        {"active 1 then 0", "object_is_active.b\n1\nobject_is_active.b\n0\n",
         [](const world_object& o) { EXPECT_EQ(o.is_active, 0); }},
        {"active 2 keeps the state", "object_is_active.b\n2\n",
         [](const world_object& o) { EXPECT_EQ(o.is_active, 0); }},
        {"active with an empty value line", "object_is_active.b\n\n",
         [](const world_object& o) { EXPECT_EQ(o.is_active, 1); }},
        {"active on the last line without value", "object_collision.b\n0\nobject_is_active.b",
         [](const world_object& o) { EXPECT_EQ(o.is_active, 1); }},
        {"no active keyword", wall, [](const world_object& o) { EXPECT_EQ(o.is_active, 0); }},
        {"quest 1 counts", "object_add_to_quest.b\n1\n",
         [](const world_object& o) {
             // A quest value of exactly 1 also adds one to the engine-wide quest total.
             EXPECT_EQ(o.add_to_quest, 1);
             EXPECT_EQ(engine.quest.total, 1);
         }},
        {"quest 200 reads -56 and does not count", "object_add_to_quest.b\n200\n",
         [](const world_object& o) {
             // 200 narrows to -56, which is not 1, so the quest total does not grow.
             EXPECT_EQ(o.add_to_quest, -56);
             EXPECT_EQ(engine.quest.total, 0);
         }},
        {"player after the graphic", wall + "object_is_player.b\n1\n",
         [](const world_object& o) {
             // With a graphic already loaded, the player gets a separate sprite in the engine with
             // the same 32-pixel width.
             EXPECT_EQ(o.is_player, 1);
             EXPECT_NE(sprite_exists(engine.player_sprite), 0);
             EXPECT_NE(engine.player_sprite, o.sprite);
             EXPECT_EQ(sprite_current_width(engine.player_sprite), 32);
             EXPECT_EQ(engine.player_sprite_loaded, 1);
         }},
        {"player before the graphic", "object_is_player.b\n1\n" + wall,
         [](const world_object& o) {
             // Before any graphic the player flag is still set, but there is nothing to copy, so
             // no player sprite exists.
             EXPECT_EQ(o.is_player, 1);
             EXPECT_EQ(sprite_exists(engine.player_sprite), 0);
             EXPECT_EQ(engine.player_sprite_loaded, 1);
         }},
        {"player 0", wall + "object_is_player.b\n0\n",
         [](const world_object&) { EXPECT_EQ(engine.player_sprite_loaded, 0); }},
        {"internal name trimmed", "object_internal_name.s\n  #SPIDER  \n",
         [](const world_object& o) {
             // The name is trimmed. No animation load happens because is_anim was never set.
             EXPECT_EQ(o.internal_name, "#SPIDER");
             EXPECT_TRUE(animation_calls.empty());
         }},
        {"animated before the name loads frames", "object_is_anim.b\n1\nobject_internal_name.s\n#PLAYER\n",
         [](const world_object& o) {
             // Frames load when the name line arrives after is_anim 1, and the call sees this
             // object as current.
             ASSERT_EQ(animation_calls.size(), 1u);
             EXPECT_EQ(animation_calls[0], &o);
         }},
        {"animated after the name loads none", "object_internal_name.s\n#PLAYER\nobject_is_anim.b\n1\n",
         [](const world_object& o) {
             // is_anim given after the name is stored but triggers no frame loading.
             EXPECT_EQ(o.is_anim, 1);
             EXPECT_TRUE(animation_calls.empty());
         }},
        {"animated 2 is not exactly 1", "object_is_anim.b\n2\nobject_internal_name.s\n#PLAYER\n",
         [](const world_object&) { EXPECT_TRUE(animation_calls.empty()); }},
        {"AI no move", "object_use_ai.s\n#AI_NO_MOVE\n", [](const world_object& o) { EXPECT_EQ(o.ai_kind, 1); }},
        {"AI random move", "object_use_ai.s\n#AI_RANDOM_MOVE\n",
         [](const world_object& o) { EXPECT_EQ(o.ai_kind, 2); }},
        {"AI random fast move", "object_use_ai.s\n#AI_RANDOM_FAST_MOVE\n",
         [](const world_object& o) { EXPECT_EQ(o.ai_kind, 3); }},
        {"AI static move", "object_use_ai.s\n#AI_STATIC_MOVE\n",
         [](const world_object& o) { EXPECT_EQ(o.ai_kind, 4); }},
        {"AI change direction", "object_use_ai.s\n#AI_CHANGE_DIRECTION\n",
         [](const world_object& o) { EXPECT_EQ(o.ai_kind, 5); }},
        {"AI name is not trimmed", "object_use_ai.s\n#AI_RANDOM_MOVE \n",
         [](const world_object& o) { EXPECT_EQ(o.ai_kind, 0); }},
        {"AI unknown name after a known one", "object_use_ai.s\n#AI_NO_MOVE\nobject_use_ai.s\n#ai_no_move\n",
         [](const world_object& o) { EXPECT_EQ(o.ai_kind, 0); }},
        {"emitter type on kill, trimmed", "object_is_emitter_type.s\n #ENGINE_EMITTER_TYPE_ON_KILL \n",
         [](const world_object& o) { EXPECT_EQ(o.emitter_type, 17); }},
        {"emitter type random", "object_is_emitter_type.s\n#ENGINE_EMITTER_TYPE_RANDOM\n",
         [](const world_object& o) { EXPECT_EQ(o.emitter_type, 19); }},
        {"other emitter text leaves the type",
         "object_is_emitter_type.s\n#ENGINE_EMITTER_TYPE_ON_KILL\nobject_is_emitter_type.s\n#NONE\n",
         [](const world_object& o) { EXPECT_EQ(o.emitter_type, 17); }},
        {"texts kept untrimmed",
         "object_create_new.s\n #GLITTER \nobject_alternative_gfx_ai.s\n b.ovra\n"
         "object_alternative_random_gfx_ai1.s\nc1 \nobject_alternative_random_gfx_ai2.s\nc2\n"
         "object_alternative_random_gfx_ai3.s\nc3\n",
         [](const world_object& o) {
             // The rare texts live in an extras block and keep their surrounding blanks.
             EXPECT_EQ(engine_object_extras_read(o).create_new, " #GLITTER ");
             EXPECT_EQ(o.alternative, " b.ovra");
             EXPECT_EQ(engine_object_extras_read(o).alternative_1, "c1 ");
             EXPECT_EQ(engine_object_extras_read(o).alternative_2, "c2");
             EXPECT_EQ(engine_object_extras_read(o).alternative_3, "c3");
         }},
        {"no out-of-line block for empty rare texts",
         "object_alternative_gfx_ai.s\nb.ovra\nobject_create_new.s\n\nobject_alternative_random_gfx_ai2.s\n\n",
         [](const world_object& o) {
             // Empty rare texts allocate no extras block; the main alternative is a field of the
             // object itself.
             EXPECT_EQ(o.extras, nullptr);
             EXPECT_EQ(o.alternative, "b.ovra");
         }},
        {"named alternative is kept", "object_alternative_gfx_ai.s\nb.ovra\nobject_alternative_random_gfx_ai0.s\nc0\n",
         [](const world_object& o) { EXPECT_EQ(o.alternative, "b.ovra"); }},
        {"without a pick the first candidate", "object_alternative_random_gfx_ai0.s\nc0\n",
         [](const world_object& o) { EXPECT_EQ(o.alternative, "c0"); }},
        {"random pick among four",
         "object_use_random_alternative_gfx.b\n3\nobject_alternative_random_gfx_ai0.s\nc0\n"
         "object_alternative_random_gfx_ai1.s\nc1\nobject_alternative_random_gfx_ai2.s\nc2\n"
         "object_alternative_random_gfx_ai3.s\nc3\n",
         [](const world_object& o) {
             // Reseeding with the seed configure used reproduces the loader's draw in 0..3. The
             // chosen index picks the candidate text.
             random_reseed(1);
             std::int64_t pick = random_up_to(3);
             EXPECT_EQ(o.random_alternative_index, pick);
             EXPECT_EQ(o.alternative, "c" + std::to_string(pick));
         }},
        {"random angle after the graphic", wall + "object_use_random_angle.f\n90\n",
         [](const world_object& o) {
             // The angle equals the first draw after seed 1, taken in 0..90.
             random_reseed(1);
             EXPECT_DOUBLE_EQ(sprite_angle(o.sprite), static_cast<double>(random_up_to(90)));
         }},
        {"random angle before the graphic draws nothing", "object_use_random_angle.f\n90\n" + wall,
         [](const world_object& o) {
             // With no sprite yet, no random value was drawn, so the next draw equals the first
             // one after reseeding with 1.
             EXPECT_DOUBLE_EQ(sprite_angle(o.sprite), 0.0);
             std::int64_t next = random_up_to(1000);
             random_reseed(1);
             EXPECT_EQ(next, random_up_to(1000));
         }},
        {"auto scroll speeds", "object_is_auto_scroll_x.f\n1.5\nobject_is_auto_scroll_y.f\n-2\n",
         [](const world_object&) {
             // Scroll speeds go to engine-wide fields, not to the object.
             EXPECT_FLOAT_EQ(engine.world_auto_scroll_x, 1.5f);
             EXPECT_FLOAT_EQ(engine.world_auto_scroll_y, -2.0f);
         }},
        {"main sound", "object_sound_path.s\nhit.ogg\n",
         [](const world_object& o) { EXPECT_TRUE(sound_exists(o.main_sound)); }},
        {"main sound, empty value", "object_sound_path.s\n\n",
         [](const world_object& o) { EXPECT_EQ(o.main_sound, 0); }},
        {"event sounds",
         "object_sound_on_random_path.s\ndice.ogg\nobject_sound_on_remove_path.s\ngone.ogg\n"
         "object_sound_on_rotate_path.s\nspin.ogg\nobject_sound_on_move_path.s\nstep.ogg\n",
         [](const world_object& o) {
             // Event sounds are only loaded. None of them asks for an object sound call.
             EXPECT_TRUE(sound_exists(o.random_sound));
             EXPECT_TRUE(sound_exists(o.remove_sound));
             EXPECT_TRUE(sound_exists(o.rotate_sound));
             EXPECT_TRUE(sound_exists(o.move_sound));
             EXPECT_TRUE(object_sound_calls.empty());
         }},
        {"blank sound values load nothing", "object_sound_on_move_path.s\n   \nobject_sound_on_create_path.s\n \n",
         [](const world_object& o) {
             // Values made only of blanks load no sound and leave the handles at 0.
             EXPECT_EQ(o.move_sound, 0);
             EXPECT_EQ(o.create_sound, 0);
             EXPECT_TRUE(object_sound_calls.empty());
         }},
        {"sound values are used untrimmed", "object_sound_on_move_path.s\n step.ogg\n",
         [](const world_object& o) { EXPECT_EQ(o.move_sound, 0); }},
        {"create sound is played once for the object", "object_sound_on_create_path.s\nborn.ogg\n",
         [](const world_object& o) {
             // The create sound is the only one played at load time, once, as event 20, with this
             // object current.
             EXPECT_TRUE(sound_exists(o.create_sound));
             ASSERT_EQ(object_sound_calls.size(), 1u);
             EXPECT_EQ(object_sound_calls[0].first, 20);
             EXPECT_EQ(object_sound_calls[0].second, &o);
         }},
        {"the later move sound wins", "object_sound_on_move_path.s\nstep.ogg\nobject_play_sound_on_move_path.s\nmove.ogg\n",
         [](const world_object& o) {
             // The second move keyword replaces the first sound. Counting frees of other non-zero
             // handles shows the earlier sound was freed once.
             EXPECT_TRUE(sound_exists(o.move_sound));
             int freed = 0;
             for (const pf_sound_call& c : sound_test_calls())
                 if (c.op == "free" && c.sound != 0 && c.sound != o.move_sound) ++freed;
             EXPECT_EQ(freed, 1);  // the first move sound is not left behind
         }},
        {"sound time takes the clock", "object_sound_time.l\n500\n",
         [](const world_object& o) {
             // Sound time is kept, and last_sound_time takes the clock value set in configure.
             EXPECT_EQ(o.sound_time, 500);
             EXPECT_EQ(o.last_sound_time, 1000);
         }},
        {"volume above 100", "object_sound_volume.l\n150\n", [](const world_object& o) { EXPECT_EQ(o.sound_volume, 100); }},
        {"volume below 0", "object_sound_volume.l\n-20\n", [](const world_object& o) { EXPECT_EQ(o.sound_volume, 0); }},
        {"volume 50", "object_sound_volume.l\n50\n", [](const world_object& o) { EXPECT_EQ(o.sound_volume, 50); }},
        {"life time in normal mode keeps the layer", "object_auto_layer.b\n4\nobject_life_time.l\n2000\n",
         [](const world_object& o) {
             // Expiry is clock plus life: 1000 + 2000 = 3000. In normal mode the map layer 7
             // stays; the spawn test shows life time moving a copy to auto_layer.
             EXPECT_EQ(o.life_time, 2000);
             EXPECT_EQ(o.expiry_time, 3000);
             EXPECT_EQ(o.layer, 7);
         }},
        {"an unused value line is consumed", "object_emitter_random_x.f\n5\nobject_move_x.f\n2\n",
         [](const world_object& o) { EXPECT_FLOAT_EQ(o.move_x, 2.0f); }},
        {"a blend name is read and unused", "object_alpha_blend.l\n#GX_Sprite_BlendOne\nobject_collision.b\n1\n",
         [](const world_object& o) { EXPECT_EQ(o.collision, 1); }},
        {"unknown keyword whose value is a keyword", "object_nonsense.b\nobject_move_x.f\n5\n",
         [](const world_object& o) { EXPECT_FLOAT_EQ(o.move_x, 5.0f); }},
        {"blanks around a keyword", "  object_move_x.f  \n3\n",
         [](const world_object& o) { EXPECT_FLOAT_EQ(o.move_x, 3.0f); }},
        {"byte-order mark hides the first keyword", "\xEF\xBB\xBFobject_move_x.f\n2\nobject_move_y.f\n3\n",
         [](const world_object& o) {
             // The mark is joined to the first keyword, so that keyword is not recognised and
             // move_x stays 0. The lines after it are still read, so move_y is 3.
             EXPECT_FLOAT_EQ(o.move_x, 0.0f);
             EXPECT_FLOAT_EQ(o.move_y, 3.0f);
         }},
        {"CR LF and CR line ends", "object_move_x.f\r\n2\robject_move_y.f\r3",
         [](const world_object& o) {
             // A lone CR ends a line just as CR LF and LF do.
             EXPECT_FLOAT_EQ(o.move_x, 2.0f);
             EXPECT_FLOAT_EQ(o.move_y, 3.0f);
         }},
        {"any line makes the object alive", "nonsense\n", [](const world_object& o) { EXPECT_EQ(o.alive, 1); }},
        {"an empty file", "",
         [](const world_object& o) {
             // An empty file leaves the object not alive and inactive. The four values set on
             // every visit still apply: facing and direction 22, removable 1, emitter not running.
             EXPECT_EQ(o.alive, 0);
             EXPECT_EQ(o.is_active, 0);
             EXPECT_EQ(o.facing, 22);
             EXPECT_EQ(o.direction, 22);
             EXPECT_EQ(o.removable, 1);
             EXPECT_EQ(o.emitter_running, 0);
         }},
    };
    // Each row gets a fresh state and one object at (5, 6) on layer 7 that reads obj.ovra,
    // rewritten for that row. The sprites and sounds the row loaded are released before the next
    // row.
    for (const keyword_row& r : rows) {
        SCOPED_TRACE(r.label);
        configure();
        add_object(definition("obj.ovra", r.text), 5, 6, 7);
        engine_load_all_definitions(loader_mode_normal);
        ASSERT_EQ(list_count(engine.world_objects), 1);
        r.check(engine.world_objects.items.front());
        runtime_release_all();
    }
}

// Collision, touch, any non-zero move, random rotate, auto move, auto rotate and the emitter mark
// the object dynamic. Manual rotate, random transparency, blink, life time with a move sound, and
// a move of 0 with animation leave it static.
TEST_F(DefinitionLoader, DynamicFlag) {
    struct row {
        const char* text;
        int dynamic;
    } rows[] = {
        {"object_collision.b\n1\n", 1},       {"object_touch_collision.b\n1\n", 1},
        {"object_move_x.f\n0.1\n", 1},        {"object_move_y.f\n-1\n", 1},
        {"object_random_rotate.f\n5\n", 1},   {"object_auto_move_x.f\n1\n", 1},
        {"object_auto_move_y.f\n1\n", 1},     {"object_auto_rotate.f\n2\n", 1},
        {"object_is_emitter.b\n1\n", 1},      {"object_manual_rotate.f\n3\n", 0},
        {"object_random_transparency.l\n9\n", 0}, {"object_blink_timer.l\n100\n", 0},
        {"object_life_time.l\n100\nobject_sound_on_move_path.s\nstep.ogg\n", 0},
        {"object_is_anim.b\n1\nobject_move_x.f\n0\n", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        configure();
        add_object(definition("obj.ovra", r.text));
        engine_load_all_definitions(loader_mode_normal);
        EXPECT_EQ(engine.world_objects.items.front().dynamic, r.dynamic);
    }
}

// A missing file in the middle does not stop the loop: the objects before and after it are read.
// The quest total counts a and b, and c's scroll speed of 0 leaves the 2 from b.
TEST_F(DefinitionLoader, NormalModeReadsEveryObjectAndGoesOnAfterAMissingFile) {
    world_object* a = add_object(definition("a.ovra", wall + "object_is_active.b\n1\nobject_add_to_quest.b\n1\n"));
    world_object* missing = add_object("gfx/missing.ovra");
    // Set beforehand, to show that the visit resets it even when the file cannot be opened.
    missing->emitter_running = 1;
    world_object* b = add_object(definition("b.ovra", "object_add_to_quest.b\n1\nobject_is_auto_scroll_x.f\n2\n"));
    world_object* c = add_object(definition("c.ovra", "object_is_auto_scroll_x.f\n0\n"));

    engine_load_all_definitions(loader_mode_normal);

    EXPECT_EQ(a->is_active, 1);
    EXPECT_EQ(a->width, 32);
    EXPECT_EQ(b->add_to_quest, 1);
    EXPECT_EQ(c->alive, 1);
    EXPECT_EQ(engine.quest.total, 2);
    EXPECT_FLOAT_EQ(engine.world_auto_scroll_x, 2.0f);  // 0 leaves the map's speed
    EXPECT_EQ(engine.error_count, 1);
    EXPECT_EQ(engine.failed_definition_path, "gfx/missing.ovra");
    // The object that could not be read keeps its start values and the four
    // set on every visit: inactive and invisible.
    EXPECT_EQ(missing->is_active, 0);
    EXPECT_EQ(missing->alive, 0);
    EXPECT_EQ(missing->facing, 22);
    EXPECT_EQ(missing->direction, 22);
    EXPECT_EQ(missing->removable, 1);
    EXPECT_EQ(missing->emitter_running, 0);
    // Every object is marked as read, including the one whose file was missing.
    for (const world_object& o : engine.world_objects.items) EXPECT_EQ(o.definition_read, 1);
}

// A second player object frees the first player sprite and takes the new graphic's width of 24.
TEST_F(DefinitionLoader, EachPlayerReplacesThePlayerSprite) {
    add_object(definition("p1.ovra", wall + "object_is_player.b\n1\n"));
    engine_load_all_definitions(loader_mode_normal);
    pf_handle first = engine.player_sprite;
    ASSERT_NE(sprite_exists(first), 0);

    // Emptying the object list leaves the engine's player sprite alive until the next player
    // replaces it.
    list_remove_all(engine.world_objects);  // the next map
    add_object(definition("p2.ovra", "object_file#\nhero\nobject_type#\npng\nobject_is_player.b\n1\n"));
    engine_load_all_definitions(loader_mode_normal);
    EXPECT_EQ(sprite_current_width(engine.player_sprite), 24);
    EXPECT_EQ(sprite_exists(first), 0);
}

// Stream mode reads only the current object. It sets definition_loaded and counts one streamed
// object once the graphic loads. Active 2 keeps the start value 1, and quest total is not raised.
TEST_F(DefinitionLoader, StreamModeLoadsOnceWhenTheGraphicLoads) {
    world_object* o = add_stream_object(definition(
        "s.ovra", wall + "object_add_to_quest.b\n1\nobject_is_active.b\n2\nobject_sound_on_create_path.s\nborn.ogg\n"));
    list_make_current(engine.world_objects, o);
    engine_load_definition_stream(0);

    EXPECT_EQ(o->definition_loaded, 1);
    EXPECT_EQ(engine.streamed_object_count, 1);
    EXPECT_EQ(o->width, 32);
    EXPECT_EQ(o->is_active, 1);       // 2 keeps the stream-mode start value
    EXPECT_EQ(engine.quest.total, 0);  // the map's chapter count holds in stream mode
    EXPECT_EQ(object_sound_calls.size(), 1u);

    // Changing facing between calls shows that a second call does not read the file again, since a
    // new read would reset facing.
    o->facing = facing_left;
    engine_load_definition_stream(0);
    EXPECT_EQ(o->facing, facing_left);  // not read again
    EXPECT_EQ(engine.streamed_object_count, 1);
    EXPECT_EQ(object_sound_calls.size(), 1u);
}

// A definition whose graphic fails, a definition with no type line, and a missing file are each
// visited over five frames. The object is marked read, stays unloaded, and raises at most one
// error. A file without a type line tries no graphic and reports nothing.
TEST_F(DefinitionLoader, StreamModeReadsAFailingDefinitionOnceAndReportsOnce) {
    struct row {
        const char* label;
        std::string text;  // empty: no definition file
        std::string failed_definition;
        std::string failed_graphic;
    } rows[] = {
        {"picture missing", "object_file#\nnothing\nobject_type#\npng\nobject_sound_on_create_path.s\nborn.ogg\n", "",
         "gfx/nothing.png"},
        {"no object_type#", "object_sound_on_create_path.s\nborn.ogg\n", "", ""},
        {"definition missing", "", "gfx/absent.ovra", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        configure();
        std::string path = r.text.empty() ? "gfx/absent.ovra" : definition("f.ovra", r.text);
        world_object* o = add_stream_object(path);
        for (int frame = 0; frame < 5; ++frame) {
            list_make_current(engine.world_objects, o);
            engine_load_definition_stream(0);
        }
        EXPECT_EQ(o->definition_loaded, 0);
        EXPECT_EQ(o->definition_read, 1);
        EXPECT_EQ(engine.streamed_object_count, 0);
        // One error when a path failed, none when nothing was tried.
        EXPECT_EQ(engine.error_count, (r.failed_definition.empty() && r.failed_graphic.empty()) ? 0 : 1);
        EXPECT_EQ(engine.failed_definition_path, r.failed_definition);
        EXPECT_EQ(engine.failed_graphic_path, r.failed_graphic);
        EXPECT_LE(object_sound_calls.size(), 1u);
        EXPECT_EQ(o->is_active, 1);
        list_remove_all(engine.world_objects);
    }
}

// An object already read in normal mode is skipped by stream mode: facing, the create sound count
// and the streamed count all stay as they were.
TEST_F(DefinitionLoader, StreamModeSkipsObjectsReadInNormalMode) {
    world_object* o = add_object(definition("n.ovra", wall + "object_sound_on_create_path.s\nborn.ogg\n"));
    engine_load_all_definitions(loader_mode_normal);
    o->facing = facing_right;
    engine.stream_mode = 1;  // the S key
    list_make_current(engine.world_objects, o);
    engine_load_definition_stream(0);
    EXPECT_EQ(o->facing, facing_right);
    EXPECT_EQ(object_sound_calls.size(), 1u);
    EXPECT_EQ(engine.streamed_object_count, 0);
}

// removable is used as an id tag, 10 to 13, because the loader sets the copy's removable to 1 and
// the test then sets it to 13. Subtracting 10 after sorting gives the order of the ids.
TEST_F(DefinitionLoader, SpawnedCopyIsAppendedLoadedAndLeftCurrent) {
    definition("b.ovra", wall + "object_add_to_quest.b\n1\nobject_is_active.b\n1\n");
    definition("c.ovra", "object_auto_layer.b\n-2\nobject_life_time.l\n500\n");
    struct row {
        const char* label;
        const char* alternative;
        std::int64_t x, y;
        std::int8_t layer;
        std::int64_t copy_x;
        std::int8_t copy_layer;
        std::vector<int> order_after_sort;  // ids: 0, 1, 2 the map's objects, 3 the copy
    } rows[] = {
        {"copy takes the object's layer", "b.ovra", 100, 200, 3, 100, 3, {0, 1, 3, 2}},
        {"life time moves it to auto_layer", "c.ovra", 100, 200, 3, 100, -2, {3, 0, 1, 2}},
        {"position through a 32-bit float", "b.ovra", 16777217, -7, 3, 16777216, 3, {0, 1, 3, 2}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        configure();
        add_object("gfx/zero.ovra", 0, 0, 0)->removable = 10;
        world_object* source = add_object("gfx/map.ovra", r.x, r.y, r.layer);
        source->alternative = r.alternative;
        source->removable = 11;
        add_object("gfx/five.ovra", 0, 0, 5)->removable = 12;
        list_make_current(engine.world_objects, source);

        // Spawn mode appends a copy of the current object that reads "gfx/" plus its alternative.
        // The copy is left current.
        engine_load_all_definitions(loader_mode_spawn);

        ASSERT_EQ(list_count(engine.world_objects), 4);
        world_object* copy = engine_current_object();
        ASSERT_EQ(copy, &engine.world_objects.items.back());
        EXPECT_EQ(copy->definition_path, std::string("gfx/") + r.alternative);
        EXPECT_EQ(copy->x, r.copy_x);
        EXPECT_EQ(copy->y, r.y);
        EXPECT_EQ(copy->layer, r.copy_layer);
        EXPECT_EQ(copy->definition_loaded, 1);
        EXPECT_EQ(copy->removable, 1);
        // b.ovra adds to the quest, but the spawned copy does not raise the total.
        EXPECT_EQ(engine.quest.total, 0);  // the spawn operation counts the copy
        EXPECT_EQ(engine.error_count, 0);
        copy->removable = 13;

        // Layers 0, 3, 5 plus the copy on 3 sort to ids 0, 1, 3, 2, with the copy after the
        // source. A copy on layer -2 sorts first. The current object stays the copy after the
        // sort.
        engine_sort_world_by_layer();
        EXPECT_EQ(engine_current_object(), copy);
        std::vector<int> order;
        for (const world_object& o : engine.world_objects.items) order.push_back(o.removable - 10);
        EXPECT_EQ(order, r.order_after_sort);
        runtime_release_all();
    }
}

// A missing alternative is reported and counted, yet the copy stays in the list, current and
// marked loaded.
TEST_F(DefinitionLoader, SpawnWithAMissingAlternativeReportsAndKeepsTheCopy) {
    world_object* source = add_object("gfx/map.ovra", 4, 5, 1);
    source->alternative = "gone.ovra";
    list_make_current(engine.world_objects, source);
    engine_load_all_definitions(loader_mode_spawn);
    ASSERT_EQ(list_count(engine.world_objects), 2);
    EXPECT_EQ(engine_current_object(), &engine.world_objects.items.back());
    EXPECT_EQ(engine.failed_definition_path, "gfx/gone.ovra");
    EXPECT_EQ(engine.error_count, 1);
    EXPECT_EQ(engine_current_object()->definition_loaded, 1);
}

// With errors shown, each of the two failures opens a yes/no box, and the scripted yes lets
// loading go on. Each failure logs the map name, then the last failed definition, then the last
// failed graphic.
TEST_F(DefinitionLoader, ErrorsShowTheContinueQuestionAndWriteTheLog) {
    engine.silent_error = 0;
    open_log();
    list_add_element(engine.world_files)->map_file_name = "1.worldmap";
    add_object("gfx/missing.ovra");
    add_object(definition("g.ovra", "object_file#\nnothing\nobject_type#\npng\nobject_move_x.f\n2\n"));
    dialog_script_answer(dialog_answer_yes);
    dialog_script_answer(dialog_answer_yes);

    EXPECT_FALSE(ends_program([] { engine_load_all_definitions(loader_mode_normal); }));

    ASSERT_EQ(boxes().size(), 2u);
    for (const pf_dialog_call& box : boxes()) {
        EXPECT_EQ(box.title, "DEFAULT_ERROR_REQUESTER_DEBUG_EMERGENCY_EXIT");
        EXPECT_EQ(box.flags, dialog_yes_no);
        // Each box carries error number 10 and the continue question, with its parts separated by
        // CR.
        EXPECT_NE(box.text.find(" ENGINERERROR:10\r"), std::string::npos);
        EXPECT_NE(box.text.find("\rCAN NOT ADD MAP ELEMENT TO WORLD\rContinue Runtime?"), std::string::npos);
    }
    // Reading goes on after the graphic failed.
    EXPECT_FLOAT_EQ(engine.world_objects.items.back().move_x, 2.0f);

    // Flushes first, so the log read back holds every line written.
    file_flush(engine.log_file);
    std::vector<std::string> lines = read_lines_crlf("data/LOG/engine_log_file.txt");
    ASSERT_EQ(lines.size(), 9u);
    // The first GFX line is empty because no graphic had failed yet. The second error repeats the
    // missing ovra path because the failed definition path still holds it.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              (std::vector<std::string>{"1.worldmap", "OVRA FILE NOT FOUND   gfx/missing.ovra", "GFX NOT FOUND         ",
                                        "1.worldmap", "OVRA FILE NOT FOUND   gfx/missing.ovra",
                                        "GFX NOT FOUND         gfx/nothing.png"}));
}

// Answering no at the first error ends the program, so the second missing file never opens a box.
TEST_F(DefinitionLoader, AnsweringNoEndsTheProgram) {
    engine.silent_error = 0;
    add_object("gfx/missing.ovra");
    add_object("gfx/missing_too.ovra");
    dialog_script_answer(dialog_answer_no);
    EXPECT_TRUE(ends_program([] { engine_load_all_definitions(loader_mode_normal); }));
    EXPECT_EQ(boxes().size(), 1u);
}

// Ten thousand objects name the same picture, yet only one decode happens. Every object still gets
// a sprite with the picture's 16-pixel width.
TEST_F(DefinitionLoader, TenThousandObjectsDecodeTheirSharedPictureOnce) {
    picture("gfx/shared_tile.png", 16, 16);
    std::string path = definition("tile.ovra", "object_file#\nshared_tile\nobject_type#\npng\nobject_is_active.b\n1\n");
    for (int i = 0; i < 10000; ++i) add_object(path, i * 16, 0, 0);
    std::int64_t before = sprite_cache_decodes();
    engine_load_all_definitions(loader_mode_normal);
    EXPECT_EQ(sprite_cache_decodes() - before, 1);
    EXPECT_EQ(engine.error_count, 0);
    for (const world_object& o : engine.world_objects.items) {
        ASSERT_NE(sprite_exists(o.sprite), 0);
        ASSERT_EQ(o.width, 16);
    }
}

}  // namespace
