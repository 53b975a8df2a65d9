/*
 * Gives every fuzz target one temporary start folder per process, made on the first fuzz_start_dir
 * call together with headless SDL drivers, the test clock, every picture codec and the end hook.
 * fuzz_write_input and fuzz_write_picture put files under that folder. fuzz_call runs one reader
 * between a fresh dialog script and a catch that turns the end hook's throw into a plain return.
 */
#include "fuzz_common.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/image.h"
#include "platform/runtime.h"
#include "platform/testing.h"

namespace {

// Thrown by fuzz_end_hook; fuzz_call catches it, so runtime_end unwinds out of the reader instead
// of ending the process.
struct fuzz_program_end {};

void fuzz_end_hook() { throw fuzz_program_end{}; }

std::string g_start_dir;

void remove_start_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(g_start_dir, ignored);
}

void enter_start_dir() {
    // Headless whatever the caller's environment says, as in the tests.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // These two pass overwrite 0, so a value the environment already holds is kept.
    setenv("SDL_RENDER_DRIVER", "opengl", 0);
    setenv("PLATFORM_FRAME_LIMIT", "0", 0);

    const char* temp = getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/fuzz_start_XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the made folder's path.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("fuzz: no temporary start folder");
        std::abort();
    }
    g_start_dir = pattern + "/";
    setenv("HOME", pattern.c_str(), 1);
    // The folder and everything in it are removed when the process exits normally.
    std::atexit(remove_start_dir);

    clock_test_enable(true);
    clock_test_set_ms(0);
    clock_test_set_now(1709622489);
    codec_register_all();
    runtime_set_end_hook(fuzz_end_hook);
}

}  // namespace

const std::string& fuzz_start_dir() {
    // An empty g_start_dir means the setup has not run yet; after it, the folder ends with "/" and
    // is never empty.
    if (g_start_dir.empty()) enter_start_dir();
    return g_start_dir;
}

std::string fuzz_write_input(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    std::filesystem::path path = fuzz_start_dir() + relative;
    std::filesystem::create_directories(path.parent_path());
    // trunc drops the rest of a longer earlier input written to the same path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

void fuzz_write_picture(const std::string& relative) {
    std::filesystem::path path = fuzz_start_dir() + relative;
    std::filesystem::create_directories(path.parent_path());
    pf_picture picture;
    picture.width = 4;
    picture.height = 4;
    picture.rgba.assign(4 * 4 * 4, 255);
    picture_encode_png(path.string(), picture);
}

void fuzz_call(void (*reader)(void* context), void* context) {
    // Makes sure the setup ran, so the end hook is in place before the reader can call
    // runtime_end.
    fuzz_start_dir();
    dialog_script_end();  // the calls of the last input go
    dialog_script_begin();
    try {
        reader(context);
    } catch (const fuzz_program_end&) {
    }
}
