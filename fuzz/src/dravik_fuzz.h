// The world editor's state for one fuzz input: fresh, with the resource
// folder "res/" (one definition "a.ovra" and its picture "a.png", so that
// map objects naming it load whole) and the cache folder "cache/" in the
// start folder.
#pragma once
#include <cstdint>
#include <string>

#include "dravik.h"
#include "dravik_state.h"
#include "fuzz_common.h"

inline void dravik_fuzz_reset() {
    static const bool resources = [] {
        fuzz_write_picture("res/a.png");
        const char definition[] = "object_source#\r\na.png\r\n";
        fuzz_write_input("res/a.ovra", reinterpret_cast<const std::uint8_t*>(definition), sizeof definition - 1);
        return true;
    }();
    (void)resources;
    dk_state_reset();
    dk.start_directory = fuzz_start_dir();
    dk.resource_folder = fuzz_start_dir() + "res/";
    dk.cache_folder = fuzz_start_dir() + "cache/";
    dk.desktop_width = 1920;
    dk.desktop_height = 1080;
    dk.view_width = 1280;
    dk.view_height = 720;
}
