// Test entry for every test program: headless video and sound, whatever
// the caller's environment says.
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 0);
    // Tests drive time with the test clock: flips never wait for a refresh.
    setenv("PLATFORM_FRAME_LIMIT", "0", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
