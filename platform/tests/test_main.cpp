// Test entry for every test program: headless video and sound, whatever
// the caller's environment says.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <cstdlib>

#include "platform/runtime.h"

// LeakSanitizer names a leak after the library that made it, and only
// while that library is loaded. Mesa's EGL and its software driver are
// unloaded with the last OpenGL window, which would leave their leaks
// nameless; under the sanitizers they stay loaded for the whole run, so
// that the suppressions file can name them.
static void keep_graphics_drivers_loaded() {
#if defined(__SANITIZE_ADDRESS__)
    // The dispatch libraries too: libGLdispatch keeps thread-local storage,
    // and once unloaded LeakSanitizer's tracer crashes on the stale entry
    // it finds for it in the main thread's table of such storage.
    for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL.so.1", "libGL.so.1",
                                "libGLX.so.0", "libGLdispatch.so.0", "libOpenGL.so.0"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 0);
    // Tests drive time with the test clock: flips never wait for a refresh.
    setenv("PLATFORM_FRAME_LIMIT", "0", 0);
    keep_graphics_drivers_loaded();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // As a program's end does: whatever a test left open (fonts, sprites,
    // windows) is closed before the process ends, while its libraries are
    // still there to close it.
    runtime_release_all();
    return result;
}
