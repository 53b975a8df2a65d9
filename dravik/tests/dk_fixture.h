// Test fixture for the world editor: a temporary start folder entered as
// the working directory, with a resource folder "res/" and a cache folder
// "cache/"; a fresh editor state; the test clock; scripted requesters;
// runtime_end caught as an exception; and helpers that write definitions,
// pictures and maps and place objects as a click would.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "test_support/temp_start_dir.h"
#include "dravik.h"
#include "dravik_state.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/testing.h"

// Thrown by the runtime_end hook: the program ended there.
struct dk_test_program_end {};

inline void dk_test_end_hook() {
    throw dk_test_program_end{};
}

typedef std::vector<std::pair<std::string, std::string>> dk_test_pairs;

class dk_fixture : public ::testing::Test, public temp_start_dir {
protected:
    std::string start;  // start_dir as the editor's start directory, ending with "/"

    void SetUp() override {
        ASSERT_TRUE(enter_start_dir("dravik_test_"));
        std::filesystem::create_directories(start_dir / "res");
        std::filesystem::create_directories(start_dir / "cache");

        clock_test_enable(true);
        clock_test_set_ms(0);
        clock_test_set_now(1709622489);
        random_reseed(7);
        codec_register_all();
        dialog_script_begin();
        runtime_set_end_hook(dk_test_end_hook);
        dk_state_reset();
        start = dk.start_directory;
        dk.resource_folder = start + "res/";
        dk.cache_folder = start + "cache/";
        dk.view_width = 1280;
        dk.view_height = 720;
    }

    void TearDown() override {
        runtime_release_all();
        runtime_set_end_hook(nullptr);
        dialog_script_end();
        codec_test_reset();
        clock_test_enable(false);
        dk_state_reset();
        leave_start_dir();
    }

    // --- Files under the start folder ------------------------------------

    void write_pairs(const std::string& relative, const dk_test_pairs& pairs) {
        std::vector<std::string> lines;
        for (const auto& p : pairs) {
            lines.push_back(p.first);
            lines.push_back(p.second);
        }
        write_file(relative, lines);
    }

    // An opaque picture of this size in the resource folder.
    void write_picture(const std::string& name, int width, int height) {
        pf_picture picture;
        picture.width = width;
        picture.height = height;
        picture.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 255);
        ASSERT_TRUE(picture_encode_png(start + "res/" + name, picture));
    }

    // A definition in the resource folder naming its picture, and the
    // picture; more pairs follow the picture's.
    void write_definition(const std::string& name, const std::string& picture, int width, int height,
                          const dk_test_pairs& more = {}) {
        write_picture(picture, width, height);
        dk_test_pairs pairs = {{"object_source#", picture}};
        pairs.insert(pairs.end(), more.begin(), more.end());
        write_pairs("res/" + name, pairs);
    }

    // --- The map ---------------------------------------------------------

    // Adds an object at the end of the list with its definition read, as
    // a click puts it there (placed objects start with do_not_save 0), and
    // writes the cache file of the placement.
    dk_map_object* place(const std::string& definition, std::int32_t x, std::int32_t y, std::int8_t layer) {
        dk_map_object* object = add_object(definition, x, y, layer);
        object->do_not_save = 0;
        dk_save_map(dk_code_cache);
        return object;
    }

    // Adds an object at the end of the list with its definition read.
    dk_map_object* add_object(const std::string& definition, std::int32_t x, std::int32_t y, std::int8_t layer) {
        list_seek_last(dk.map_objects);
        dk_map_object* object = list_add_element(dk.map_objects);
        object->definition_file = definition;
        object->x = x;
        object->y = y;
        object->layer = layer;
        dk_read_map_object_definition();
        list_seek_last(dk.map_objects);
        return object;
    }

    // "definition x y layer" of every map object in list order.
    std::vector<std::string> map_summary() const {
        std::vector<std::string> all;
        for (const dk_map_object& o : dk.map_objects.items)
            all.push_back(o.definition_file + " " + std::to_string(o.x) + " " + std::to_string(o.y) + " " +
                          std::to_string(o.layer));
        return all;
    }

    // --- Program ends and requesters --------------------------------------

    template <typename F>
    bool ends_program(F what) {
        try {
            what();
        } catch (const dk_test_program_end&) {
            return true;
        }
        return false;
    }

    const std::vector<pf_dialog_call>& calls() const { return dialog_script_calls(); }

    // "title|text as passed|flags" of every box, "kind:title|default|patterns" of every requester.
    std::vector<std::string> call_summary() const {
        std::vector<std::string> all;
        for (const pf_dialog_call& c : dialog_script_calls()) {
            if (c.kind == dialog_kind_message)
                all.push_back(c.title + "|" + c.text + "|" + std::to_string(c.flags));
            else
                all.push_back(std::to_string(c.kind) + ":" + c.title + "|" + c.default_path + "|" + c.patterns);
        }
        return all;
    }
};

// The lines of a text written with CR LF (see test_crlf_lines).
inline std::vector<std::string> dk_crlf_lines(const std::string& all) { return test_crlf_lines(all); }
