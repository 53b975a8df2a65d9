// Hooks for tests, benchmarks and fuzz targets: a clock they set, scripted
// answers to boxes and requesters, injected input and window events, a
// recording sound back end, a disk that fills up, and read access to what
// the GUI drew. Programs never call these; their public families are the
// other headers of platform/.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/handle.h"

struct SDL_Window;

// --- clock -----------------------------------------------------------------

// While on, clock_ms_elapsed returns the set value, clock_now returns its
// own set value and thread_sleep_ms advances the test clock instead of
// sleeping.
void clock_test_enable(bool on);
void clock_test_set_ms(std::int64_t ms);
void clock_test_advance_ms(std::int64_t ms);
void clock_test_set_now(std::int64_t local_time);

// --- runtime ---------------------------------------------------------------

// runtime_end calls this hook (which must not return normally, e.g. it
// throws or longjmps inside the test) instead of exiting.
typedef void (*runtime_end_hook_fn)();
void runtime_set_end_hook(runtime_end_hook_fn hook);
// Every format off again (BMP stays on).
void codec_test_reset();
// Sets what sysinfo_windows_release reports (110 until set).
void sysinfo_set_windows_release(int release);

// --- dialogs and requesters ------------------------------------------------

// A script of answers. While scripted, every box and requester is
// recorded and answered from the queues: boxes from dialog_script_answer
// (an empty queue answers the default: OK, Yes for Yes/No, Cancel for
// Yes/No/Cancel), requesters from dialog_script_path (an empty queue
// cancels), the save requester's question about replacing a file from
// dialog_script_replace (an empty queue replaces). With no display and no
// script a box answers that default, a requester cancels, and the question
// goes to stderr.
enum {
    dialog_kind_message = 0,
    dialog_kind_open = 1,
    dialog_kind_save = 2,
    dialog_kind_folder = 3,
    dialog_kind_replace = 4,  // "replace the existing file?" of a save requester
};
struct pf_dialog_call {
    std::string title;
    std::string text;   // as passed (boxes)
    int flags = 0;
    std::string shown;  // the text as the box shows it, "\n" line breaks
    int kind = dialog_kind_message;
    std::string default_path;  // requesters; the file in question (replace)
    std::string patterns;
    int pattern_index = 0;
};
void dialog_script_begin();
void dialog_script_answer(int answer);
// The path a requester answers with, as the user would pick it (a folder
// answer gets its final separator like a chosen one).
void dialog_script_path(const std::string& path);
// The answer to the next question whether a save replaces an existing file:
// false declines, and the requester takes the next scripted path instead.
void dialog_script_replace(bool replace);
void dialog_script_end();
const std::vector<pf_dialog_call>& dialog_script_calls();

// --- events and input ------------------------------------------------------

// Queues an event as the window system would report it (a menu choice, a
// gadget, a click, a close box).
void event_test_post(int code, pf_handle window, std::int64_t source = 0);
// Empty queue, no current event, no hooks, no presses.
void event_test_reset();

// Key presses and releases as if typed (DirectInput codes), into the
// window with the keyboard focus (or the one last clicked).
void input_inject_key(int scan_code, bool down);
// The mouse moves to (x, y) of the window's client area, physical pixels
// (as window_cursor_* read them; outside the area is allowed).
void input_inject_mouse_move(std::int64_t window, std::int64_t x, std::int64_t y);
// A mouse button goes down or up where the last injected move left the
// mouse in that window.
constexpr int mouse_button_left = 1;
constexpr int mouse_button_middle = 2;
constexpr int mouse_button_right = 3;
void input_inject_mouse_button(std::int64_t window, int button, bool down);
// The mouse wheel turns where the last injected move left the mouse
// (notches; y > 0 away from the user, x > 0 to the right).
void input_inject_mouse_wheel(std::int64_t window, int x, int y);
// Text typed into the window with the keyboard focus (UTF-8).
void input_inject_text(const std::string& text);
// A stand-in for the active keyboard layout (SDL keycode to SDL scancode,
// SDL_SCANCODE_UNKNOWN for a letter the layout lacks); nullptr goes back
// to SDL's own layout.
typedef int (*input_layout_fn)(int sdl_keycode);
void input_test_set_layout(input_layout_fn layout);
// Every key up, both snapshots empty, layout mode 0, SDL's layout.
void input_test_reset();

// --- sound -----------------------------------------------------------------

// A recording back end. While on, every sound_play, sound_stop and
// sound_free is recorded (sounds load as silent stand-ins when no device,
// streamed ones too).
struct pf_sound_call {
    std::string op;  // "play", "stop", "free"
    pf_handle sound;
    int flags;
    int volume;
    std::int64_t channel;
    bool stream = false;  // a sound of sound_load_stream
};
void sound_test_record(bool on);
const std::vector<pf_sound_call>& sound_test_calls();
void sound_test_clear();
// The mixer channel (0, 1...) of a channel id, -1 when the id names no
// play or a later play has taken its channel.
int sound_test_mixer_channel(std::int64_t channel);
// The streamed sound that plays (the mixer has one music stream): whether
// it still gives samples, the frame of its file its decoder stands at, the
// file's length in frames, and how often a looping play went back to the
// beginning. All zero when none plays.
struct pf_stream_info {
    bool playing = false;
    std::int64_t frame = 0;
    std::int64_t frames = 0;
    int loops = 0;
};
pf_stream_info sound_test_stream_info();
// Moves the decoder of the streamed sound that plays to a frame of its
// file, as if it had played until there; false when none plays.
bool sound_test_stream_seek(std::int64_t frame);
// Mixes up to `bytes` of the streamed sound that plays on the caller's
// thread, as the device's thread does, appends them to `out` (the mixer's
// format) when given, and returns how many it gave: a test decodes as far
// as it likes without waiting for real time.
std::int64_t sound_test_stream_pull(std::int64_t bytes, std::vector<std::uint8_t>* out = nullptr);

// --- files -----------------------------------------------------------------

// The next write that reaches the disk fails as on a full disk (ENOSPC),
// storing none of its bytes; later writes land again.
void file_test_fail_next_write();
// The same for the next write to a replacement (file_open_replacement) of
// the file at path only: writes to other files land meanwhile.
void file_test_fail_next_write_to(const std::string& path);

// --- screen and sprites ----------------------------------------------------

// Back to ordinary alpha blending (6, 7) between tests.
void sprite_blend_reset();

// --- windows and the GUI ---------------------------------------------------

// Sets the scale that display_scale_x/_y report (1.0 by default; X11 and
// Wayland without scaling draw a logical pixel as a physical one).
void display_test_set_scale(double x, double y);
// Starts SDL's video subsystem on first use (tests may skip runtime_start).
bool platform_video_ready();
// The SDL window behind a window number (null for none).
SDL_Window* window_sdl(pf_handle window);
// Physical pixels above the client area (the menu bar).
int window_client_top(pf_handle window);
// False for a window with a title bar but no system menu (style 0xC00000):
// it has no close box, so a close request from the window manager is none.
bool window_has_close_box(pf_handle window);
// The text of the tooltip shown in the window's last frame ("" for none).
std::string gui_test_tooltip(pf_handle window);
// Draws the window's frame into rgba (top-down rows) instead of showing it.
bool gui_test_read_window(pf_handle window, std::vector<std::uint8_t>& rgba, int& width, int& height);
// Where a menu title or item was in the last frame (physical pixels of the
// window); false when it was not shown.
bool menu_test_title_rect(pf_handle window, const std::string& caption, float rect[4]);
bool menu_test_item_rect(pf_handle window, std::int64_t id, float rect[4]);
// Where the gadget showed in the window's last frame (physical pixels of
// the window, cut at its scroll area's edges); false when it did not show.
bool gadget_test_shown_rect(pf_handle gadget, float rect[4]);
// A text field's hint ("" for none).
std::string gadget_test_hint(pf_handle gadget);
