// Keyboard snapshots from injected key events, scan code mapping and the
// layout-following letters.
#include <gtest/gtest.h>

#include <SDL.h>

#include "../src/event_local.h"
#include "../src/input_local.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/testing.h"

namespace {

// Calls event_wait(0) until it returns 0, so events queued by an earlier test are used up before
// the next one starts. The count stops at 10000 so that a source that never runs dry cannot keep
// the loop going forever.
void drain_events() {
    for (int i = 0; i < 10000 && event_wait(0) != 0; ++i) {
    }
}

// Each test starts with a keyboard attached and with input and event test state reset. If
// keyboard_attach does not return 1, the ASSERT stops the test at once. TearDown drains and resets
// again, so keys, layouts or modes that one test injects do not reach the next.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(keyboard_attach(), 1);
        // Draining comes before the resets, so any state set by the drained events is cleared
        // afterwards.
        drain_events();
        input_test_reset();
        event_test_reset();
    }
    void TearDown() override {
        drain_events();
        input_test_reset();
        event_test_reset();
    }
};

// One step of a typing session: inject keys, poll, then check the snapshot.
struct key_step {
    // Label printed with each failed expectation, naming the step.
    const char* what;
    // Injected in this order before the optional poll. For example, a press and then a release of
    // the same key both land between two polls.
    std::vector<std::pair<int, bool>> inject;  // DirectInput code, pressed
    // When false, keyboard_poll is skipped, and the checks see the snapshot the previous poll
    // left.
    bool poll;
    int key;
    bool down;
    // Expected key_went_up(key) after this step.
    bool went_up;
    // Expected key_down(key_any), which is true while any key is held in the snapshot.
    bool any_down;
};

// The steps run in order against one keyboard state, so each row depends on all the rows before
// it. For example, "went_up only once" expects false only because the "release" row had just seen
// went_up for space. Adding or removing a row changes what the later rows see.
TEST_F(InputTest, SnapshotsFollowPressHoldAndRelease) {
    const key_step steps[] = {
        {"nothing held", {}, true, key_space, false, false, false},
        {"press", {{key_space, true}}, true, key_space, true, false, true},
        {"hold", {}, true, key_space, true, false, true},
        {"key repeat while held", {{key_space, true}}, true, key_space, true, false, true},
        {"release", {{key_space, false}}, true, key_space, false, true, false},
        {"went_up only once", {}, true, key_space, false, false, false},
        {"second key held", {{key_p, true}}, true, key_space, false, false, true},
        {"second key released", {{key_p, false}}, true, key_p, false, true, false},
        {"press and release between polls is missed", {{key_m, true}, {key_m, false}}, true, key_m, false, false, false},
        {"release without press counts for nothing", {{key_return, false}}, true, key_return, false, false, false},
        {"no poll, no new snapshot", {{key_escape, true}}, false, key_escape, false, false, false},
        {"the next poll sees it", {}, true, key_escape, true, false, true},
    };
    for (const key_step& s : steps) {
        for (const auto& k : s.inject) input_inject_key(k.first, k.second);
        if (s.poll) keyboard_poll();
        EXPECT_EQ(key_down(s.key), s.down) << s.what;
        EXPECT_EQ(key_went_up(s.key), s.went_up) << s.what;
        EXPECT_EQ(key_down(key_any), s.any_down) << s.what;
    }
}

// Space is held so that key_any is down, yet none of these codes report down or went_up. The codes
// include zero, a negative and values past 255, and input_scan_to_sdl gives 0 for each of them.
TEST_F(InputTest, UnknownCodesAreNeverHeld) {
    input_inject_key(key_space, true);
    keyboard_poll();
    for (int code : {0, 84, 255, 256, 100000, -2}) {
        EXPECT_FALSE(key_down(code)) << code;
        EXPECT_FALSE(key_went_up(code)) << code;
        EXPECT_EQ(input_scan_to_sdl(code), 0) << code;
    }
}

TEST_F(InputTest, ForgettingKeysAfterAModalBoxSwallowsTheirRelease) {
    input_inject_key(key_return, true);
    keyboard_poll();
    ASSERT_TRUE(key_down(key_return));
    // After event_after_modal, the key held down before it no longer counts as held, so its later
    // release yields no went_up.
    event_after_modal();  // Enter confirmed a dialog and is released after it
    input_inject_key(key_return, false);
    keyboard_poll();
    EXPECT_FALSE(key_went_up(key_return));
    EXPECT_FALSE(key_down(key_any));
}

TEST(InputScanCodes, MapToSdlScancodesByPosition) {
    // Reset first so that no layout or mode left by another test changes the mapping. Rows mix
    // named constants with raw codes.
    input_test_reset();
    const struct {
        int dik;
        SDL_Scancode sdl;
    } rows[] = {
        {key_escape, SDL_SCANCODE_ESCAPE}, {2, SDL_SCANCODE_1}, {11, SDL_SCANCODE_0},
        {14, SDL_SCANCODE_BACKSPACE}, {15, SDL_SCANCODE_TAB}, {16, SDL_SCANCODE_Q},
        {key_w, SDL_SCANCODE_W}, {22, SDL_SCANCODE_U}, {19, SDL_SCANCODE_R},
        {key_p, SDL_SCANCODE_P}, {key_return, SDL_SCANCODE_RETURN}, {key_left_control, SDL_SCANCODE_LCTRL},
        {30, SDL_SCANCODE_A}, {key_s, SDL_SCANCODE_S}, {38, SDL_SCANCODE_L}, {42, SDL_SCANCODE_LSHIFT},
        {44, SDL_SCANCODE_Z}, {key_c, SDL_SCANCODE_C}, {key_n, SDL_SCANCODE_N}, {key_m, SDL_SCANCODE_M},
        {54, SDL_SCANCODE_RSHIFT}, {56, SDL_SCANCODE_LALT}, {key_space, SDL_SCANCODE_SPACE},
        {key_f1, SDL_SCANCODE_F1}, {68, SDL_SCANCODE_F10}, {87, SDL_SCANCODE_F11}, {88, SDL_SCANCODE_F12},
        {71, SDL_SCANCODE_KP_7}, {key_pad_minus, SDL_SCANCODE_KP_MINUS}, {key_pad_plus, SDL_SCANCODE_KP_PLUS},
        {82, SDL_SCANCODE_KP_0}, {83, SDL_SCANCODE_KP_PERIOD}, {156, SDL_SCANCODE_KP_ENTER},
        {157, SDL_SCANCODE_RCTRL}, {181, SDL_SCANCODE_KP_DIVIDE}, {184, SDL_SCANCODE_RALT},
        {199, SDL_SCANCODE_HOME}, {key_up, SDL_SCANCODE_UP}, {201, SDL_SCANCODE_PAGEUP},
        {key_left, SDL_SCANCODE_LEFT}, {key_right, SDL_SCANCODE_RIGHT}, {207, SDL_SCANCODE_END},
        {key_arrow_down, SDL_SCANCODE_DOWN}, {209, SDL_SCANCODE_PAGEDOWN}, {key_insert, SDL_SCANCODE_INSERT},
        {211, SDL_SCANCODE_DELETE},
    };
    for (const auto& r : rows) EXPECT_EQ(input_scan_to_sdl(r.dik), r.sdl) << "DirectInput code " << r.dik;
}

// A French keyboard: A and Q, W and Z swap places, M sits right of L.
int azerty(int keycode) {
    // Maps a lowercase character to the scancode where this layout puts it. The five moved letters
    // return their new positions. Any other letter is SDL_SCANCODE_A plus its offset from 'a'; for
    // example, 'p' is 15 letters on and gives SDL_SCANCODE_P. Anything that is not a letter gives
    // SDL_SCANCODE_UNKNOWN.
    switch (keycode) {
    case 'a': return SDL_SCANCODE_Q;
    case 'q': return SDL_SCANCODE_A;
    case 'w': return SDL_SCANCODE_Z;
    case 'z': return SDL_SCANCODE_W;
    case 'm': return SDL_SCANCODE_SEMICOLON;
    default:
        if (keycode >= 'a' && keycode <= 'z') return SDL_SCANCODE_A + (keycode - 'a');
        return SDL_SCANCODE_UNKNOWN;
    }
}

// A layout without Latin letters.
int no_latin(int) { return SDL_SCANCODE_UNKNOWN; }

// Each row resets input state, installs its layout and sets its mode before mapping, so the rows
// do not depend on each other. In mode 1, only letter positions follow the layout. key_w maps to Z
// on AZERTY, while digits, the semicolon position and arrows keep their places. With no_latin, the
// layout has no place for the letter, so the position is kept.
TEST(InputLayout, LettersFollowTheLayoutOnlyInMode1) {
    const struct {
        const char* what;
        int mode;
        input_layout_fn layout;
        int dik;
        SDL_Scancode sdl;
    } rows[] = {
        {"mode 0 keeps positions", 0, azerty, key_w, SDL_SCANCODE_W},
        {"W on AZERTY", 1, azerty, key_w, SDL_SCANCODE_Z},
        {"Q on AZERTY", 1, azerty, 16, SDL_SCANCODE_A},
        {"A on AZERTY", 1, azerty, 30, SDL_SCANCODE_Q},
        {"M on AZERTY", 1, azerty, key_m, SDL_SCANCODE_SEMICOLON},
        {"P stays", 1, azerty, key_p, SDL_SCANCODE_P},
        {"digits are not letters", 1, azerty, 2, SDL_SCANCODE_1},
        {"the semicolon position is no letter", 1, azerty, 39, SDL_SCANCODE_SEMICOLON},
        {"arrows are not letters", 1, azerty, key_up, SDL_SCANCODE_UP},
        {"a layout without the letter keeps the position", 1, no_latin, key_w, SDL_SCANCODE_W},
    };
    for (const auto& r : rows) {
        input_test_reset();
        input_test_set_layout(r.layout);
        keyboard_layout_mode(r.mode);
        EXPECT_EQ(input_scan_to_sdl(r.dik), r.sdl) << r.what;
    }
    // Reset so that the layout and mode of the last row do not outlast this test.
    input_test_reset();
}

// The key is held under its position, and key_down applies the mode in force when it is asked. So
// after switching to mode 0 with no new poll, key_w reads as not held while 44, the Z position in
// the scan-code table, reads as held.
TEST_F(InputTest, TypedLetterIsSeenWhereTheLayoutPutsIt) {
    input_test_set_layout(azerty);
    keyboard_layout_mode(1);
    input_inject_key(key_w, true);  // the key labelled W: position Z
    keyboard_poll();
    EXPECT_TRUE(key_down(key_w));
    keyboard_layout_mode(0);
    EXPECT_FALSE(key_down(key_w)) << "the W position is not held";
    EXPECT_TRUE(key_down(44)) << "the Z position is held";
}

TEST(InputDevices, AttachAndEnumerate) {
    // Only checks that the attach calls return nonzero and that gamepad enumeration is not
    // negative. Zero gamepads passes. cursor_show is called both ways only to run it.
    EXPECT_NE(keyboard_attach(), 0);
    EXPECT_NE(mouse_attach(), 0);
    EXPECT_GE(gamepad_enumerate(), 0);
    cursor_show(false);
    cursor_show(true);
}

}  // namespace
