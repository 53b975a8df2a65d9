// Test entry for every test program: headless video and sound, whatever
// the caller's environment says.
#include <gtest/gtest.h>
#include <cstdlib>

#include "platform/runtime.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 0);
    // Tests drive time with the test clock: flips never wait for a refresh.
    setenv("PLATFORM_FRAME_LIMIT", "0", 0);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // As a program's end does: whatever a test left open (fonts, sprites,
    // windows) is closed before the process ends, while its libraries are
    // still there to close it.
    runtime_release_all();
    return result;
}
