// The GUI's glue to Dear ImGui: one ImGui context per window that shows a
// menu bar or gadgets, fed from the platform's event pump, drawn with
// ImGui's SDL_Renderer back end on the window's own renderer. The scheme of
// when windows are drawn is told in gui_local.h.
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <map>

#include "gui_local.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "graphics_local.h"
#include "window_local.h"

namespace {

// A window whose picture changed is drawn at most this often by
// event_wait (mouse motion comes far faster than anyone sees).
constexpr std::uint64_t paint_interval_ms = 8;
// The screen's window is drawn by screen_flip; event_wait draws it only
// when the program has stopped flipping for this long.
constexpr std::uint64_t flip_quiet_ms = 100;
// After an input event ImGui needs a few frames to settle (a popup is
// measured in its first frame and shown in the next).
constexpr int frames_after_input = 3;
// The GUI's own font: metric-compatible with the Windows GUI font sizes.
constexpr double gui_font_points_px = 13.0;
// Vertical frame padding in points at display scale 1. set_up_style and gui_menu_bar_height both
// scale it the same way, so the bar height the platform reserves matches the frame ImGui lays out.
constexpr double gui_frame_padding_y = 3.0;
// Tried in order by add_own_font. The first face whose file is a TrueType file and loads becomes
// the GUI font; if none does, ImGui's built-in font is used at the same pixel size.
const char* const gui_font_faces[] = {"Liberation Sans", "DejaVu Sans", "sans-serif"};
// Zero-width character put between two '#' of a menu caption, so that ImGui
// never reads "##" in a caption as the start of an id.
constexpr ImWchar zero_width = 0x200B;

// One per platform window that gui_window_opened registered. The ImGui context is made lazily by
// make_current on the first event or paint that needs it.
struct gui_window {
    pf_handle number = 0;
    ImGuiContext* context = nullptr;
    // Fonts that gadgets asked for. A font that failed to load maps to own_font, so it is neither
    // tried again nor looked up as missing.
    std::map<gui_font_key, ImFont*> fonts;
    // Requests made between frames; the font atlas cannot change inside a frame, so
    // take_pending_fonts adds them at the start of the next one.
    std::vector<gui_font_key> pending_fonts;
    ImFont* own_font = nullptr;
    // Paints still owed. It starts at 1 so a new window is painted once; want_frames raises it and
    // each paint or overlay lowers it by one.
    int frames_wanted = 1;
    std::uint64_t last_paint = 0;  // SDL ticks
    // Ticks at the last gui_paint_overlay; gui_redraw_due leaves the screen's window alone while
    // this is recent.
    std::uint64_t last_flip = 0;
    // Performance counter at the last frame, the base for the next DeltaTime.
    std::uint64_t last_counter = 0;
    // Whether the GUI took the press of each button, so its release goes the same way.
    bool press_taken[ImGuiMouseButton_COUNT] = {};
    // What the last frame found.
    std::string tooltip;
    // Both flags are read by take_button and take_wheel to decide whether input belongs to the
    // GUI.
    bool popup_open = false;
    bool over_gui = false;
};

struct gui_state {
    std::map<pf_handle, gui_window> windows;
    std::uint32_t key_window = 0;  // SDL id of the window keys without an id go to
    // The string last returned to ImGui by clipboard_get. It is owned here and freed on the next
    // call, so at most one copy is held.
    char* clipboard = nullptr;
};

// Created on first use and never destroyed; every function here shares it.
gui_state& gui() {
    static gui_state state;
    return state;
}

gui_window* gui_find(pf_handle number) {
    auto it = gui().windows.find(number);
    return it == gui().windows.end() ? nullptr : &it->second;
}

// Returns null for SDL id 0, for an SDL window that is no platform window, and for a platform
// window never registered with gui_window_opened.
gui_window* gui_of_sdl_id(std::uint32_t id) {
    if (id == 0) return nullptr;
    pf_handle number = window_handle_from_sdl_id(id);
    return number == window_none ? nullptr : gui_find(number);
}

// Compares the last four characters case-insensitively, so "FONT.TTF" passes. Paths shorter than
// four characters get an empty extension and fail.
bool truetype_file(const std::string& path) {
    std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// Inclusive pairs ended by 0. It is static because ImGui keeps the pointer until the atlas is
// built.
const ImWchar* glyph_ranges() {
    static const ImWchar ranges[] = {
        0x0020, 0x00FF,  // Latin and Latin-1
        0x0100, 0x017F,  // Latin Extended-A
        0x2010, 0x2027,  // dashes, quotes, bullet, ellipsis
        0x20AC, 0x20AC,  // euro
        0,
    };
    return ranges;
}

// Non-TrueType paths give null before ImGui is asked. Callers treat null as "use the fallback
// font".
ImFont* add_font_file(const std::string& path, float pixels) {
    if (!truetype_file(path)) return nullptr;
    ImFontConfig config;
    config.PixelSnapH = true;
    config.OversampleH = 2;
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), pixels, &config, glyph_ranges());
}

// Freeing the previous copy first keeps only the string ImGui is currently reading.
const char* clipboard_get(void*) {
    gui_state& s = gui();
    if (s.clipboard) SDL_free(s.clipboard);
    s.clipboard = SDL_GetClipboardText();
    return s.clipboard;
}

void clipboard_set(void*, const char* text) { SDL_SetClipboardText(text); }

// No ini or log files are written. KeyMap points ImGui keys at SDL scancodes, the same indices
// take_key writes into KeysDown. Only navigation and editing keys plus A, C, V, X, Y and Z
// (select-all, clipboard and undo shortcuts) are mapped.
void set_up_io(ImGuiIO& io) {
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigInputTextCursorBlink = false;
    io.BackendPlatformName = "platform";
    io.GetClipboardTextFn = clipboard_get;
    io.SetClipboardTextFn = clipboard_set;
    const struct {
        ImGuiKey key;
        SDL_Scancode scancode;
    } keys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},         {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},   {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN}, {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},          {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},    {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},      {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},    {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},              {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},              {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},              {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    for (const auto& k : keys) io.KeyMap[k.key] = k.scancode;
}

// Windows-like: light grey menus and buttons, square corners.
void set_up_style(ImGuiStyle& style) {
    // Sizes are scaled by the display scale and rounded to whole pixels: at sx 1.5 the horizontal
    // frame padding is lround(9.0) = 9.
    ImGui::StyleColorsLight(&style);
    double sy = display_scale_y(), sx = display_scale_x();
    style.WindowRounding = 0;
    style.ChildRounding = 0;
    style.FrameRounding = 0;
    style.PopupRounding = 0;
    style.GrabRounding = 0;
    style.ScrollbarRounding = 0;
    style.TabRounding = 0;
    style.DisplaySafeAreaPadding = ImVec2(0, 0);
    style.DisplayWindowPadding = ImVec2(0, 0);
    style.TouchExtraPadding = ImVec2(0, 0);
    style.FramePadding = ImVec2(float(std::lround(6 * sx)), float(std::lround(gui_frame_padding_y * sy)));
    style.ItemSpacing = ImVec2(float(std::lround(8 * sx)), float(std::lround(4 * sy)));
    style.WindowPadding = ImVec2(float(std::lround(4 * sx)), float(std::lround(4 * sy)));
    style.PopupBorderSize = 1;
    // At 1.0, disabled items are not faded through alpha.
    style.DisabledAlpha = 1.0f;
    style.Colors[ImGuiCol_MenuBarBg] = ImVec4(0.94f, 0.94f, 0.94f, 1.0f);
    style.Colors[ImGuiCol_PopupBg] = ImVec4(0.95f, 0.95f, 0.95f, 1.0f);
    style.Colors[ImGuiCol_Header] = ImVec4(0.60f, 0.78f, 0.95f, 1.0f);
    style.Colors[ImGuiCol_HeaderHovered] = ImVec4(0.60f, 0.78f, 0.95f, 1.0f);
    style.Colors[ImGuiCol_HeaderActive] = ImVec4(0.50f, 0.70f, 0.92f, 1.0f);
}

// Must run with g's context current, before the back end builds the font texture. The font chosen
// becomes the default for every ImGui widget of the window.
void add_own_font(gui_window& g) {
    ImGuiIO& io = ImGui::GetIO();
    float pixels = float(gui_font_pixels());
    for (const char* face : gui_font_faces) {
        g.own_font = add_font_file(font_file_for_face(face), pixels);
        if (g.own_font) break;
    }
    if (!g.own_font) {
        ImFontConfig config;
        config.SizePixels = pixels;
        g.own_font = io.Fonts->AddFontDefault(&config);
    }
    io.FontDefault = g.own_font;
    // A 1x1 glyph with zero advance for the zero-width character, so menu captions carrying it
    // take no extra room.
    io.Fonts->AddCustomRectFontGlyph(g.own_font, zero_width, 1, 1, 0.0f);
}

// Adds the fonts gadgets asked for since the last frame; the font texture
// is made again on the next frame.
void take_pending_fonts(gui_window& g) {
    // Without requests the existing font texture is kept.
    if (g.pending_fonts.empty()) return;
    ImGuiIO& io = ImGui::GetIO();
    bool added = false;
    for (const gui_font_key& key : g.pending_fonts) {
        // Skips keys already loaded, including a second request for the same key.
        if (g.fonts.count(key)) continue;
        ImFont* f = add_font_file(key.path, float(key.pixels));
        g.fonts[key] = f ? f : g.own_font;
        added = added || f;
    }
    g.pending_fonts.clear();
    // Only a font actually added forces a new atlas. The old texture and pixels are dropped, and
    // the back end builds them again on its next NewFrame.
    if (added) {
        ImGui_ImplSDLRenderer_DestroyFontsTexture();
        io.Fonts->ClearTexData();
    }
}

// Returns false, creating nothing, when the window has no renderer. On first use the context is
// made current before io, style, font and back end are set up, since all of them act on the
// current context.
bool make_current(gui_window& g) {
    if (g.context) {
        ImGui::SetCurrentContext(g.context);
        return true;
    }
    SDL_Renderer* renderer = window_renderer(g.number);
    if (!renderer) return false;
    g.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(g.context);
    set_up_io(ImGui::GetIO());
    set_up_style(ImGui::GetStyle());
    add_own_font(g);
    ImGui_ImplSDLRenderer_Init(renderer);
    // Seeds the counter so the first frame's DeltaTime is short instead of measured from zero.
    g.last_counter = SDL_GetPerformanceCounter();
    return true;
}

// Runs one frame: menu bar and gadgets, posting what was clicked. The
// caller ends it (EndFrame, or Render to draw it).
bool frame_begin(gui_window& g) {
    // Fonts are taken before NewFrame because the atlas is locked during a frame. Each false
    // return comes before NewFrame, so the caller has no frame to end.
    if (!make_current(g)) return false;
    take_pending_fonts(g);
    ImGuiIO& io = ImGui::GetIO();
    int width = 0, height = 0;
    window_pixel_size(window_sdl(g.number), width, height);
    // A minimized or zero-sized window gets no frame.
    if (width <= 0 || height <= 0) return false;
    io.DisplaySize = ImVec2(float(width), float(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    std::uint64_t now = SDL_GetPerformanceCounter();
    double seconds = double(now - g.last_counter) / double(SDL_GetPerformanceFrequency());
    // ImGui needs a positive DeltaTime; a long idle counts as at most one second, so a 2.5 s gap
    // gives 1.0.
    io.DeltaTime = float(std::clamp(seconds, 0.0001, 1.0));
    g.last_counter = now;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();
    menu_build_frame(g.number);
    g.tooltip = gadget_build_frame(g.number);
    // Read after the menus and gadgets are built, so it reflects popups opened or closed by this
    // frame's input.
    g.popup_open = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    ImVec2 mouse = io.MousePos;
    // The bar strip runs from y 0 to window_client_top. An invalid position, such as the one set
    // when the mouse leaves, is never on it.
    bool on_bar = menu_bar_in(g.number) && ImGui::IsMousePosValid(&mouse) && mouse.y >= 0 &&
                  mouse.y < float(window_client_top(g.number));
    g.over_gui = on_bar || gadget_hovered(g.number);
    return true;
}

// Runs the GUI logic for an input event without drawing, so clicks are handled even when no paint
// follows soon.
void frame_logic(gui_window& g) {
    if (frame_begin(g)) ImGui::EndFrame();
}

void frame_draw(gui_window& g) {
    if (!frame_begin(g)) return;
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

// Only raises: asking for 1 while 3 are owed keeps 3.
void want_frames(gui_window& g, int frames) { g.frames_wanted = std::max(g.frames_wanted, frames); }

bool screen_in(pf_handle number) {
    const gfx_screen& s = gfx_screen_state();
    return s.open && s.host == number;
}

// The back buffer where screen_flip shows it.
void copy_screen(SDL_Renderer* renderer) {
    // The destination is the screen's rectangle. With auto_stretch it fills the output minus its
    // position and margins, but never less than 1 px: an output 800 wide with x 10 and
    // right_margin 20 gives w 770.
    const gfx_screen& s = gfx_screen_state();
    SDL_Rect to = {s.x, s.y, s.width, s.height};
    if (s.auto_stretch) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        to.w = std::max(1, ow - s.x - s.right_margin);
        to.h = std::max(1, oh - s.y - s.bottom_margin);
    }
    SDL_RenderCopy(renderer, s.back, nullptr, &to);
}

// Draws the whole window: background, the screen, menu bar and gadgets;
// shows it, or reads it back instead for a test.
bool paint(gui_window& g, std::vector<std::uint8_t>* readback, int* read_width, int* read_height) {
    // The renderer is pointed at the window itself, because the screen may have been drawing into
    // its back buffer or a sprite. The background is cleared without blending, the screen is
    // copied, the GUI goes on top, and the program's drawing target is restored afterwards.
    SDL_Renderer* renderer = window_renderer(g.number);
    if (!renderer) return false;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_Color bg = gfx_color(window_background(g.number));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    if (screen_in(g.number)) copy_screen(renderer);
    // A context alone is enough, so a window whose gadgets and menu bar are gone still runs one
    // more frame.
    if (g.context || gadget_in(g.number) || menu_bar_in(g.number)) frame_draw(g);
    bool ok = true;
    if (readback) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        // The buffer is resized to w*h*4 zero bytes even on failure. The result is false for an
        // empty output or a failed read.
        readback->assign(std::size_t(w) * std::size_t(h) * 4, 0);
        ok = w > 0 && h > 0 &&
             SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, readback->data(), w * 4) == 0;
        *read_width = w;
        *read_height = h;
    } else {
        SDL_RenderPresent(renderer);
    }
    screen_target_restore();
    // The paint time feeds gui_redraw_due's throttle; each paint pays off one owed frame.
    g.last_paint = SDL_GetTicks64();
    if (g.frames_wanted > 0) --g.frames_wanted;
    return ok;
}

// A window with neither a context nor a renderer can never be painted, so gui_redraw_due drops its
// owed frames.
bool paintable(const gui_window& g) { return g.context || window_has_renderer(g.number); }

// SDL window coordinates to the renderer's pixels.
ImVec2 physical(std::uint32_t sdl_window_id, int x, int y) {
    // Scales by the drawable to window size ratio: window 800 wide, drawable 1600, x 100 gives
    // 200. The 64-bit product keeps large coordinates from overflowing, and any unknown size
    // leaves the coordinates unscaled.
    SDL_Window* w = SDL_GetWindowFromID(sdl_window_id);
    int ww = 0, wh = 0, dw = 0, dh = 0;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    window_pixel_size(w, dw, dh);
    if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return ImVec2(float(x), float(y));
    return ImVec2(float(std::int64_t(x) * dw / ww), float(std::int64_t(y) * dh / wh));
}

// Side buttons give -1, and take_button ignores them.
int imgui_button(std::uint8_t sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return ImGuiMouseButton_Left;
    case SDL_BUTTON_RIGHT: return ImGuiMouseButton_Right;
    case SDL_BUTTON_MIDDLE: return ImGuiMouseButton_Middle;
    default: return -1;
    }
}

// Any press, even in a window without GUI, makes its window the target of keyboard events that
// carry no window id. A logic frame runs at once so the click is acted on, and the result says
// whether the GUI consumed the event.
bool take_button(const SDL_MouseButtonEvent& b) {
    gui_window* g = gui_of_sdl_id(b.windowID);
    int button = imgui_button(b.button);
    bool down = b.state == SDL_PRESSED;
    if (down) gui().key_window = b.windowID;
    if (!g || !g->context || button < 0) return false;
    ImGui::SetCurrentContext(g->context);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = physical(b.windowID, b.x, b.y);
    bool popup_before = g->popup_open;
    io.MouseDown[button] = down;
    frame_logic(*g);
    want_frames(*g, frames_after_input);
    bool taken;
    if (down) {
        // Over the menu bar, an open menu or a gadget; a press on the bare
        // client area stays the program's.
        taken = popup_before || g->popup_open || g->over_gui;
        // A release follows its press. It is also the GUI's when a popup was open before it, such
        // as the click that closes a menu.
        g->press_taken[button] = taken;
    } else {
        taken = g->press_taken[button] || popup_before;
        g->press_taken[button] = false;
    }
    return taken;
}

// Key events without a window id go to the window last clicked or focused. Scancode 0 and
// scancodes beyond KeysDown are skipped; the modifiers come from the event's own mod state.
void take_key(const SDL_KeyboardEvent& k) {
    gui_window* g = gui_of_sdl_id(k.windowID ? k.windowID : gui().key_window);
    if (!g || !g->context) return;
    ImGui::SetCurrentContext(g->context);
    ImGuiIO& io = ImGui::GetIO();
    int sc = k.keysym.scancode;
    if (sc > 0 && sc < int(IM_ARRAYSIZE(io.KeysDown))) io.KeysDown[sc] = k.state == SDL_PRESSED;
    io.KeyShift = (k.keysym.mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (k.keysym.mod & KMOD_CTRL) != 0;
    io.KeyAlt = (k.keysym.mod & KMOD_ALT) != 0;
    io.KeySuper = (k.keysym.mod & KMOD_GUI) != 0;
    frame_logic(*g);
    want_frames(*g, frames_after_input);
}

// The text goes to ImGui's input queue, and the logic frame hands it to the focused text gadget.
void take_text(const SDL_TextInputEvent& t) {
    gui_window* g = gui_of_sdl_id(t.windowID ? t.windowID : gui().key_window);
    if (!g || !g->context) return;
    ImGui::SetCurrentContext(g->context);
    ImGui::GetIO().AddInputCharactersUTF8(t.text);
    frame_logic(*g);
    want_frames(*g, frames_after_input);
}

// The wheel scrolls the gadgets' scroll area under the mouse; then it is
// no window event.
bool take_wheel(const SDL_MouseWheelEvent& w) {
    // The wheel is ignored while a popup is open. It uses the last mouse position from motion
    // events, and only a wheel that gadget_scroll_wheel used counts as consumed.
    gui_window* g = gui_of_sdl_id(w.windowID);
    if (!g || !g->context || g->popup_open) return false;
    ImGui::SetCurrentContext(g->context);
    ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!ImGui::IsMousePosValid(&mouse)) return false;
    float flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    float x = flip * float(w.x), y = flip * float(w.y);
    // Shift turns the wheel sideways (down: to the right), as elsewhere.
    if (SDL_GetModState() & KMOD_SHIFT || ImGui::GetIO().KeyShift) {
        // With Shift, one notch down (y -1) becomes x +1, a scroll to the right.
        x -= y;
        y = 0;
    }
    if (!gadget_scroll_wheel(g->number, mouse.x, mouse.y, x, y)) return false;
    want_frames(*g, frames_after_input);
    return true;
}

// On leaving, the mouse position is set to ImGui's invalid value so nothing stays hovered. Focus
// sets the keyboard window, and the other listed events each ask for one repaint.
void take_window_event(const SDL_WindowEvent& w) {
    gui_window* g = gui_of_sdl_id(w.windowID);
    if (!g) return;
    switch (w.event) {
    case SDL_WINDOWEVENT_LEAVE:
        if (g->context) {
            ImGui::SetCurrentContext(g->context);
            ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        }
        want_frames(*g, 1);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        gui().key_window = w.windowID;
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        want_frames(*g, 1);
        break;
    default:
        break;
    }
}

}  // namespace

// Returns true only for a button or wheel event the GUI consumed. Motion, key, text and window
// events always go on to the program as well. Motion only moves the mouse and asks for a frame,
// without running GUI logic.
bool gui_take_sdl_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        gui_window* g = gui_of_sdl_id(e.motion.windowID);
        if (g && g->context) {
            ImGui::SetCurrentContext(g->context);
            ImGui::GetIO().MousePos = physical(e.motion.windowID, e.motion.x, e.motion.y);
            want_frames(*g, 1);
        }
        return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return take_button(e.button);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        take_key(e.key);
        return false;
    case SDL_TEXTINPUT:
        take_text(e.text);
        return false;
    case SDL_MOUSEWHEEL:
        return take_wheel(e.wheel);
    case SDL_WINDOWEVENT:
        take_window_event(e.window);
        return false;
    default:
        return false;
    }
}

// Windows that cannot be painted lose their owed frames. The screen's window is skipped while the
// program flipped within flip_quiet_ms. Other windows wait paint_interval_ms after their last
// paint, except one never painted, which has last_paint 0.
void gui_redraw_due() {
    std::uint64_t now = SDL_GetTicks64();
    for (auto& entry : gui().windows) {
        gui_window& g = entry.second;
        if (g.frames_wanted <= 0) continue;
        if (!paintable(g)) {
            g.frames_wanted = 0;
            continue;
        }
        if (screen_in(g.number) && now - g.last_flip < flip_quiet_ms) continue;
        if (g.last_paint != 0 && now - g.last_paint < paint_interval_ms) continue;
        paint(g, nullptr, nullptr, nullptr);
    }
}

// True while any paintable window still owes a frame.
bool gui_redraw_pending() {
    for (const auto& entry : gui().windows) {
        if (entry.second.frames_wanted > 0 && paintable(entry.second)) return true;
    }
    return false;
}

void gui_redraw_all() {
    // Twice: ImGui shows in a frame what it measured in the one before
    // (scroll bars, the menu bar's place), and a window resized since its
    // last frame (by its menu bar) gets its new size on the screen only
    // with the next one.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& entry : gui().windows) {
            if (paintable(entry.second)) paint(entry.second, nullptr, nullptr, nullptr);
        }
    }
}

// Draws the GUI over what the renderer already holds, with no clear or present of its own.
// Recording the flip time leaves this window to the caller's flips in gui_redraw_due.
void gui_paint_overlay(pf_handle window) {
    gui_window* g = gui_find(window);
    if (!g) return;
    if (g->context || gadget_in(window) || menu_bar_in(window)) frame_draw(*g);
    g->last_flip = SDL_GetTicks64();
    if (g->frames_wanted > 0) --g->frames_wanted;
}

// Reopening a number resets its record to a fresh one owing one frame; the context comes later
// from make_current.
void gui_window_opened(pf_handle window) {
    gui_window& g = gui().windows[window];
    g = gui_window();
    g.number = window;
}

// Gadgets and menus are told even when no record exists. The back end is shut down while its
// context is current, and the current context is then cleared so none is left pointing at freed
// memory.
void gui_window_closing(pf_handle window) {
    gui_window* g = gui_find(window);
    gadget_window_closing(window);
    menu_window_closing(window);
    if (!g) return;
    if (g->context) {
        ImGui::SetCurrentContext(g->context);
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui::DestroyContext(g->context);
        ImGui::SetCurrentContext(nullptr);
    }
    gui().windows.erase(window);
}

// Two frames, because ImGui shows in one frame what it measured in the frame before.
void gui_mark_dirty(pf_handle window) {
    gui_window* g = gui_find(window);
    if (g) want_frames(*g, 2);
}

// Clears pressed buttons, keys and the active widget in every context, since releases during the
// dialog never reached ImGui. Each window then owes one repaint.
void gui_after_modal() {
    for (auto& entry : gui().windows) {
        gui_window& g = entry.second;
        for (bool& t : g.press_taken) t = false;
        if (!g.context) continue;
        ImGui::SetCurrentContext(g.context);
        ImGuiIO& io = ImGui::GetIO();
        for (bool& d : io.MouseDown) d = false;
        for (bool& k : io.KeysDown) k = false;
        // What was pressed before the dialog is no click after it.
        ImGui::ClearActiveID();
        want_frames(g, 1);
    }
}

bool gui_make_current(pf_handle window) {
    gui_window* g = gui_find(window);
    return g && make_current(*g);
}

// Ignored for an unknown window, an empty path or a loaded key. Repeats collapse to one pending
// entry, loaded at the window's next frame.
void gui_font_request(pf_handle window, const gui_font_key& key) {
    gui_window* g = gui_find(window);
    if (!g || key.path.empty() || g->fonts.count(key)) return;
    if (std::find(g->pending_fonts.begin(), g->pending_fonts.end(), key) == g->pending_fonts.end()) {
        g->pending_fonts.push_back(key);
    }
}

// An empty path or a font not yet loaded gives own_font, which is itself null before the context
// exists. Only an unknown window gives null outright.
ImFont* gui_font_find(pf_handle window, const gui_font_key& key) {
    gui_window* g = gui_find(window);
    if (!g) return nullptr;
    if (key.path.empty()) return g->own_font;
    auto it = g->fonts.find(key);
    return it != g->fonts.end() ? it->second : g->own_font;
}

// At scale 1 this is 13 px; at 1.5, 19.5 rounds to 20.
int gui_font_pixels() { return int(std::lround(gui_font_points_px * display_scale_y())); }

// Matches the menu bar ImGui lays out: font height plus vertical frame padding on both sides.
// Scale 1 gives 13 + 2*3 = 19; scale 1.5 gives 20 + 2*lround(4.5) = 30.
int gui_menu_bar_height() {
    return gui_font_pixels() + 2 * int(std::lround(gui_frame_padding_y * display_scale_y()));
}

// The last position seen in renderer pixels. It is false before a context exists or after the
// mouse left the window.
bool gui_mouse_in(pf_handle window, float& x, float& y) {
    gui_window* g = gui_find(window);
    if (!g || !g->context) return false;
    ImGui::SetCurrentContext(g->context);
    ImVec2 p = ImGui::GetIO().MousePos;
    if (!ImGui::IsMousePosValid(&p)) return false;
    x = p.x;
    y = p.y;
    return true;
}

// The tooltip found by the window's last frame, empty for an unknown window.
std::string gui_test_tooltip(pf_handle window) {
    gui_window* g = gui_find(window);
    return g ? g->tooltip : std::string();
}

// Paints the whole window as usual but reads the pixels back as RGBA instead of presenting them.
bool gui_test_read_window(pf_handle window, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    gui_window* g = gui_find(window);
    return g && paint(*g, &rgba, &width, &height);
}
