// Gadgets: records kept under numbers, built into one borderless ImGui
// window over each window's client area in every frame of that window, in
// the order they were made (later ones lie on top and take the clicks).
// A scroll area is an ImGui child window whose gadgets are built inside it,
// moved by its scroll position and cut at its edges. Tab moves the keyboard
// between text fields in the order they were made.
#include "platform/gadget.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include "event_local.h"
#include "gui_local.h"
#include "handles.h"
#include "platform/event.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "graphics_local.h"
#include "window_local.h"

namespace {

enum gadget_kind { kind_button, kind_picture, kind_text_field, kind_frame, kind_scroll_area };

// No gadget; as a gadget's area: it lies in the window itself.
constexpr pf_handle no_gadget = -1;

// One notch of the mouse wheel moves a scroll area this far (logical
// pixels): three rows of a form up and down; sideways, where a form of
// columns is wide, more than half a column.
constexpr double wheel_step_y = 60;
constexpr double wheel_step_x = 120;
// The surface of a scroll area reaches this far (logical pixels) past its
// rightmost and lowest gadget.
constexpr double area_surface_margin = 2;

struct gadget_record {
    gadget_kind kind = kind_button;
    pf_handle number = 0;
    pf_handle window = window_none;
    std::int64_t x = 0, y = 0, width = 0, height = 0;  // logical pixels
    std::string text;  // a field's text, a button's or frame's caption
    std::string tooltip;
    int flags = 0;
    gui_font_key font;
    std::int64_t text_color = -1;  // -1: the GUI's own
    std::int64_t back_color = -1;
    pf_picture picture;
    SDL_Texture* texture = nullptr;  // the picture on the window's renderer
    bool texture_stale = true;
    ImGuiID item_id = 0;  // ImGui's id of the gadget in the last frame
    pf_handle area = no_gadget;  // the scroll area it lies in
    std::string hint;            // text fields: shown grey while the text is empty
    // Where it showed in the last frame (window pixels, cut at its area's view).
    ImVec2 shown_min, shown_max;
    bool shown = false;
    // Scroll areas: the scroll position (physical pixels) and its largest
    // values as the last frame had them, the part that shows the surface
    // (without scroll bars, window pixels), and a position asked for since.
    ImVec2 scroll, scroll_max;
    ImVec2 view_min, view_max;
    bool view_known = false;
    bool scroll_wanted = false;
};

void gadget_release(gadget_record& g) {
    if (g.texture) SDL_DestroyTexture(g.texture);
    g.texture = nullptr;
    g.texture_stale = true;
}

// The keyboard in one window's text fields.
struct window_focus {
    pf_handle in_view = no_gadget;  // the field last scrolled into view
    bool edited = false;            // the field being edited changed its text in the last frame
};

struct gadget_state {
    pf_registry<gadget_record> gadgets;
    pf_handle target = window_none;
    pf_handle target_area = no_gadget;  // scroll area of the target window for gadgets made from now on
    gui_font_key font;  // for gadgets made from now on
    // Per window, its gadgets in the order they were made.
    std::map<pf_handle, std::vector<pf_handle>> order;
    // Per window, the gadget that took the mouse in the last frame.
    std::map<pf_handle, pf_handle> hovered;
    std::map<pf_handle, window_focus> focus;
    gadget_state() { gadgets.release = gadget_release; }
};

gadget_state& gadgets() {
    static gadget_state state;
    return state;
}

gadget_record* gadget_find(pf_handle gadget) { return registry_find(gadgets().gadgets, gadget); }

void forget_order(pf_handle window, pf_handle number) {
    auto it = gadgets().order.find(window);
    if (it == gadgets().order.end()) return;
    std::vector<pf_handle>& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), number), v.end());
}

// The gadgets of a scroll area go with it.
void free_area_gadgets(const gadget_record& area) {
    gadget_state& s = gadgets();
    if (area.kind != kind_scroll_area) return;
    if (s.target_area == area.number) s.target_area = no_gadget;
    auto it = s.order.find(area.window);
    if (it == s.order.end()) return;
    std::vector<pf_handle> inside;
    for (pf_handle n : it->second) {
        gadget_record* g = gadget_find(n);
        if (g && g->area == area.number) inside.push_back(n);
    }
    for (pf_handle n : inside) {
        forget_order(area.window, n);
        registry_remove(s.gadgets, n);
    }
}

// Windows-like colours where a program sets none.
ImU32 rgb(int r, int g, int b) { return IM_COL32(r, g, b, 255); }
ImU32 packed(std::int64_t color) {
    return IM_COL32(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF), 255);
}
const ImU32 button_face = rgb(225, 225, 225);
const ImU32 button_hover = rgb(229, 241, 251);
const ImU32 button_down = rgb(204, 228, 247);
const ImU32 button_edge = rgb(173, 173, 173);
const ImU32 field_face = rgb(255, 255, 255);
const ImU32 field_edge = rgb(122, 122, 122);
const ImU32 picture_edge = rgb(130, 135, 144);
const ImU32 frame_edge = rgb(160, 160, 160);
const ImU32 black = rgb(0, 0, 0);

// Scroll areas take the mouse too: their scroll bars and the wheel.
bool takes_clicks(const gadget_record& g) { return g.kind != kind_frame; }

struct gadget_rect {
    ImVec2 min, max;
    bool contains(const ImVec2& p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    ImVec2 size() const { return ImVec2(max.x - min.x, max.y - min.y); }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    gadget_rect cut(const ImVec2& lo, const ImVec2& hi) const {
        return {ImVec2(std::max(min.x, lo.x), std::max(min.y, lo.y)), ImVec2(std::min(max.x, hi.x), std::min(max.y, hi.y))};
    }
};

gadget_rect rect_of(const gadget_record& g, const ImVec2& origin) {
    double sx = display_scale_x(), sy = display_scale_y();
    auto px = [](double v) { return float(std::clamp(std::nearbyint(v), -1e7, 1e7)); };
    gadget_rect r;
    r.min = ImVec2(origin.x + px(double(g.x) * sx), origin.y + px(double(g.y) * sy));
    r.max = ImVec2(r.min.x + px(double(std::max<std::int64_t>(g.width, 0)) * sx),
                   r.min.y + px(double(std::max<std::int64_t>(g.height, 0)) * sy));
    return r;
}

SDL_Texture* picture_texture(gadget_record& g) {
    if (!g.texture_stale) return g.texture;
    gadget_release(g);
    g.texture_stale = false;
    if (g.picture.width <= 0 || g.picture.height <= 0) return nullptr;
    SDL_Renderer* renderer = window_renderer(g.window);
    if (!renderer) return nullptr;
    g.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, g.picture.width,
                                  g.picture.height);
    if (!g.texture) return nullptr;
    SDL_UpdateTexture(g.texture, nullptr, g.picture.rgba.data(), g.picture.width * 4);
    SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
    return g.texture;
}

void centred_text(ImDrawList* dl, ImFont* font, const gadget_rect& r, const std::string& text, ImU32 color) {
    if (text.empty() || !font) return;
    ImVec2 size = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    ImVec2 at(std::floor(r.min.x + (r.max.x - r.min.x - size.x) / 2),
              std::floor(r.min.y + (r.max.y - r.min.y - size.y) / 2));
    ImVec4 clip(r.min.x, r.min.y, r.max.x, r.max.y);
    dl->AddText(font, font->FontSize, at, color, text.data(), text.data() + text.size(), 0.0f, &clip);
}

// A gadget under the mouse with another one over it is drawn only, not
// built as an ImGui item: ImGui gives the mouse to the first item built
// under it, and that must be the one on top.
bool build_button(gadget_record& g, const gadget_rect& r, ImFont* font, bool draw_only) {
    bool clicked = !draw_only && ImGui::InvisibleButton("##button", r.size());
    bool hovered = !draw_only && ImGui::IsItemHovered(), held = !draw_only && ImGui::IsItemActive();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImU32 face = g.back_color >= 0 ? packed(g.back_color) : held ? button_down : hovered ? button_hover : button_face;
    dl->AddRectFilled(r.min, r.max, face);
    dl->AddRect(r.min, r.max, button_edge);
    centred_text(dl, font, r, g.text, g.text_color >= 0 ? packed(g.text_color) : black);
    return clicked;
}

bool build_picture(gadget_record& g, const gadget_rect& r, bool draw_only) {
    bool clicked = !draw_only && ImGui::InvisibleButton("##picture", r.size());
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (g.back_color >= 0) dl->AddRectFilled(r.min, r.max, packed(g.back_color));
    SDL_Texture* texture = picture_texture(g);
    if (texture) {
        // At its own size in physical pixels, cut at the gadget's edge.
        dl->PushClipRect(r.min, r.max, true);
        dl->AddImage(reinterpret_cast<ImTextureID>(texture), r.min,
                     ImVec2(r.min.x + float(g.picture.width), r.min.y + float(g.picture.height)));
        dl->PopClipRect();
    }
    if (g.flags & gadget_picture_border) dl->AddRect(r.min, r.max, picture_edge);
    return clicked;
}

// Halfway between two colours: the grey of a hint on its field.
ImU32 halfway(ImU32 a, ImU32 b) {
    ImVec4 x = ImGui::ColorConvertU32ToFloat4(a), y = ImGui::ColorConvertU32ToFloat4(b);
    return ImGui::ColorConvertFloat4ToU32(ImVec4((x.x + y.x) / 2, (x.y + y.y) / 2, (x.z + y.z) / 2, 1.0f));
}

bool build_text_field(gadget_record& g, const gadget_rect& r, ImFont* font, bool draw_only) {
    ImGui::PushFont(font);
    float font_size = ImGui::GetFontSize();
    ImVec2 size = r.size();
    float pad_y = std::max(0.0f, std::floor((size.y - font_size) / 2));
    float pad_x = float(std::lround(2 * display_scale_x()));
    // An empty field shows its hint in the text's place.
    const bool hinted = g.text.empty() && !g.hint.empty();
    const std::string& shown = hinted ? g.hint : g.text;
    if (g.flags & text_field_centered) {
        // Centred text: the frame's side padding takes up what the text leaves.
        float text_width = ImGui::CalcTextSize(shown.data(), shown.data() + shown.size()).x;
        pad_x = std::max(pad_x, std::floor((size.x - text_width - 1) / 2));
    }
    bool flat = (g.flags & text_field_flat) != 0;
    ImU32 face = g.back_color >= 0 ? packed(g.back_color) : field_face;
    ImU32 ink = g.text_color >= 0 ? packed(g.text_color) : black;
    ImU32 hint_ink = halfway(ink, face);
    if (draw_only) {
        // As ImGui draws a field that is not being edited.
        ImDrawList* dl = ImGui::GetWindowDrawList();
        dl->AddRectFilled(r.min, r.max, face);
        if (!flat) dl->AddRect(r.min, r.max, field_edge);
        ImVec4 clip(r.min.x + pad_x, r.min.y, r.max.x - pad_x, r.max.y);
        dl->AddText(ImGui::GetFont(), font_size, ImVec2(r.min.x + pad_x, r.min.y + pad_y), hinted ? hint_ink : ink,
                    shown.data(), shown.data() + shown.size(), 0.0f, &clip);
        ImGui::PopFont();
        return false;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(pad_x, pad_y));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, flat ? 0.0f : 1.0f);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, face);
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, face);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, face);
    ImGui::PushStyleColor(ImGuiCol_Text, ink);
    ImGui::PushStyleColor(ImGuiCol_Border, field_edge);
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_TextDisabled, hint_ink);
    ImGui::SetNextItemWidth(size.x);
    bool changed = g.hint.empty() ? ImGui::InputText("##text", &g.text)
                                  : ImGui::InputTextWithHint("##text", g.hint.c_str(), &g.text);
    ImGui::PopStyleColor(7);
    ImGui::PopStyleVar(2);
    ImGui::PopFont();
    return changed;
}

void build_frame(gadget_record& g, const gadget_rect& r, ImFont* font) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImU32 edge = g.back_color >= 0 ? packed(g.back_color) : frame_edge;
    if (g.flags == frame_flat || g.text.empty() || !font) {
        dl->AddRect(r.min, r.max, edge);
        return;
    }
    // A group box: the caption stands in the top edge.
    ImVec2 text = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, g.text.data(), g.text.data() + g.text.size());
    float top = std::floor(r.min.y + text.y / 2);
    dl->AddRect(ImVec2(r.min.x, top), r.max, edge);
    ImVec2 at(r.min.x + 8, r.min.y);
    dl->AddRectFilled(ImVec2(at.x - 2, r.min.y), ImVec2(at.x + text.x + 2, r.min.y + text.y),
                      packed(window_background(g.window)));
    ImVec4 clip(r.min.x, r.min.y, r.max.x, r.max.y);
    dl->AddText(font, font->FontSize, at, g.text_color >= 0 ? packed(g.text_color) : edge, g.text.data(),
                g.text.data() + g.text.size(), 0.0f, &clip);
}

pf_handle gadget_make(pf_handle number, gadget_kind kind, std::int64_t x, std::int64_t y, std::int64_t width,
                      std::int64_t height, const std::string& text, int flags) {
    gadget_state& s = gadgets();
    if (!registry_number_ok(number) || s.target == window_none || !window_exists(s.target)) return 0;
    if (!gui_make_current(s.target)) return 0;
    if (number != pf_auto) {
        gadget_record* old = gadget_find(number);
        if (old) {
            free_area_gadgets(*old);
            forget_order(old->window, number);
            gui_mark_dirty(old->window);
        }
    }
    gadget_record g;
    g.kind = kind;
    g.window = s.target;
    g.x = x;
    g.y = y;
    g.width = width;
    g.height = height;
    g.text = text;
    g.flags = flags;
    g.font = s.font;
    // Scroll areas lie in the window itself: they hold gadgets, not areas.
    const gadget_record* area = gadget_find(s.target_area);
    if (kind != kind_scroll_area && area && area->kind == kind_scroll_area && area->window == s.target)
        g.area = s.target_area;
    gui_font_request(s.target, g.font);
    pf_handle used = 0;
    gadget_record* stored = registry_add(s.gadgets, number, std::move(g), &used);
    if (!stored) return 0;
    stored->number = used;
    s.order[s.target].push_back(used);
    gui_mark_dirty(s.target);
    return registry_result(number, used);
}

void set_picture(gadget_record& g, std::uintptr_t native_image) {
    const pf_picture* p = image_picture_of_native(native_image);
    g.picture = p ? *p : pf_picture();
    g.texture_stale = true;
    gui_mark_dirty(g.window);
}

}  // namespace

int gadget_target_window(std::uintptr_t native_window) {
    pf_handle window = window_handle_from_native(native_window);
    if (window == window_none || !gui_make_current(window)) return 0;
    gadgets().target = window;
    gadgets().target_area = no_gadget;
    return 1;
}

int gadget_target_area(pf_handle area) {
    gadget_state& s = gadgets();
    const gadget_record* g = gadget_find(area);
    if (!g || g->kind != kind_scroll_area || g->window != s.target) {
        s.target_area = no_gadget;
        return 0;
    }
    s.target_area = area;
    return 1;
}

void gadget_default_font(std::uintptr_t native_font) {
    gadget_state& s = gadgets();
    std::string path;
    int points = 0;
    if (native_font == 0 || !font_of_native(native_font, path, points)) {
        s.font = gui_font_key();
        return;
    }
    // Points on a 96 dots-per-inch desktop, at the display's scale.
    s.font.path = path;
    s.font.pixels = std::max(1, int(std::lround(points * 96.0 / 72.0 * display_scale_y())));
}

pf_handle gadget_create_button(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width,
                               std::int64_t height, const std::string& caption, int flags) {
    return gadget_make(number, kind_button, x, y, width, height, caption, flags);
}

pf_handle gadget_create_picture(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width,
                                std::int64_t height, std::uintptr_t native_image, int flags) {
    pf_handle made = gadget_make(number, kind_picture, x, y, width, height, std::string(), flags);
    if (made) set_picture(*gadget_find(number == pf_auto ? made : number), native_image);
    return made;
}

pf_handle gadget_create_text_field(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width,
                                   std::int64_t height, const std::string& text, int flags) {
    return gadget_make(number, kind_text_field, x, y, width, height, text, flags);
}

pf_handle gadget_create_frame(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width,
                              std::int64_t height, const std::string& caption, int style) {
    return gadget_make(number, kind_frame, x, y, width, height, caption, style);
}

pf_handle gadget_create_scroll_area(pf_handle number, std::int64_t x, std::int64_t y, std::int64_t width,
                                    std::int64_t height) {
    return gadget_make(number, kind_scroll_area, x, y, width, height, std::string(), 0);
}

bool gadget_exists(pf_handle gadget) { return gadget_find(gadget) != nullptr; }

void gadget_free(pf_handle gadget) {
    gadget_record* g = gadget_find(gadget);
    if (!g) return;
    pf_handle window = g->window;
    free_area_gadgets(*g);
    forget_order(window, gadget);
    registry_remove(gadgets().gadgets, gadget);
    gui_mark_dirty(window);
}

void gadget_free_all() {
    gadget_state& s = gadgets();
    for (auto& entry : s.order) gui_mark_dirty(entry.first);
    registry_clear(s.gadgets);
    s.order.clear();
    s.hovered.clear();
    s.focus.clear();
    s.target_area = no_gadget;
}

void gadget_set_hint(pf_handle gadget, const std::string& text) {
    gadget_record* g = gadget_find(gadget);
    if (!g || g->kind != kind_text_field) return;
    g->hint = text;
    gui_mark_dirty(g->window);
}

void gadget_attach_tooltip(pf_handle gadget, const std::string& text) {
    gadget_record* g = gadget_find(gadget);
    if (g) g->tooltip = text;
}

void gadget_place(pf_handle gadget, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    gadget_record* g = gadget_find(gadget);
    if (!g) return;
    if (x != gadget_keep) g->x = x;
    if (y != gadget_keep) g->y = y;
    if (width != gadget_keep) g->width = width;
    if (height != gadget_keep) g->height = height;
    gui_mark_dirty(g->window);
}

std::int64_t gadget_x(pf_handle gadget) {
    gadget_record* g = gadget_find(gadget);
    return g ? g->x : 0;
}

std::int64_t gadget_y(pf_handle gadget) {
    gadget_record* g = gadget_find(gadget);
    return g ? g->y : 0;
}

std::int64_t gadget_width(pf_handle gadget) {
    gadget_record* g = gadget_find(gadget);
    return g ? g->width : 0;
}

std::int64_t gadget_height(pf_handle gadget) {
    gadget_record* g = gadget_find(gadget);
    return g ? g->height : 0;
}

std::string gadget_read_text(pf_handle gadget) {
    gadget_record* g = gadget_find(gadget);
    return g ? g->text : std::string();
}

void gadget_write_text(pf_handle gadget, const std::string& text) {
    gadget_record* g = gadget_find(gadget);
    if (!g) return;
    g->text = text;
    // A field being edited keeps ImGui's own copy of its text: end the edit
    // so that the new text shows.
    if (g->kind == kind_text_field && g->item_id && gui_make_current(g->window) &&
        ImGui::GetActiveID() == g->item_id) {
        ImGui::ClearActiveID();
    }
    gui_mark_dirty(g->window);
}

void gadget_show_picture(pf_handle gadget, std::uintptr_t native_image) {
    gadget_record* g = gadget_find(gadget);
    if (g && g->kind == kind_picture) set_picture(*g, native_image);
}

void gadget_apply_color(pf_handle gadget, int kind, std::int64_t color) {
    gadget_record* g = gadget_find(gadget);
    if (!g) return;
    if (kind == gadget_color_text) g->text_color = color & 0xFFFFFF;
    if (kind == gadget_color_background) g->back_color = color & 0xFFFFFF;
    gui_mark_dirty(g->window);
}

bool gadget_in(pf_handle window) {
    auto it = gadgets().order.find(window);
    return it != gadgets().order.end() && !it->second.empty();
}

bool gadget_hovered(pf_handle window) {
    auto it = gadgets().hovered.find(window);
    return it != gadgets().hovered.end() && it->second != no_gadget;
}

void gadget_release_textures(pf_handle window) {
    auto it = gadgets().order.find(window);
    if (it == gadgets().order.end()) return;
    for (pf_handle n : it->second) {
        gadget_record* g = gadget_find(n);
        if (g) gadget_release(*g);
    }
}

void gadget_window_closing(pf_handle window) {
    gadget_state& s = gadgets();
    auto it = s.order.find(window);
    if (it != s.order.end()) {
        std::vector<pf_handle> numbers = it->second;
        for (pf_handle n : numbers) registry_remove(s.gadgets, n);
        s.order.erase(window);
    }
    s.hovered.erase(window);
    s.focus.erase(window);
    if (s.target == window) {
        s.target = window_none;
        s.target_area = no_gadget;
    }
}

namespace {

// What one frame of a window's gadgets goes by.
struct frame_input {
    pf_handle window = window_none;
    ImVec2 mouse;
    bool mouse_in = false;
    pf_handle over = no_gadget;           // the gadget that takes the mouse
    ImGuiID active = 0;                   // ImGui's item being edited or held
    pf_handle focus_request = no_gadget;  // the text field to take the keyboard
    bool edited = false;                  // a text field's text changed
    std::string tooltip;                  // shown in this frame
};

// The part of a scroll area that shows its surface: as the last frame had
// it, or the whole area before its first frame.
gadget_rect area_view(const gadget_record& area, const ImVec2& origin) {
    if (area.view_known) return {area.view_min, area.view_max};
    return rect_of(area, origin);
}

// The gadgets of an area lie where they would lie in the window, moved by
// the scroll position.
ImVec2 area_origin(const gadget_record& area, const ImVec2& origin) {
    return ImVec2(origin.x - area.scroll.x, origin.y - area.scroll.y);
}

// The topmost gadget under the mouse that takes clicks; inside a scroll
// area's view, the topmost of its gadgets, else the area itself (its scroll
// bars, its empty surface).
pf_handle gadget_under(const std::vector<pf_handle>& numbers, const ImVec2& origin, const ImVec2& mouse) {
    for (auto n = numbers.rbegin(); n != numbers.rend(); ++n) {
        const gadget_record* g = gadget_find(*n);
        if (!g || g->area != no_gadget || !takes_clicks(*g) || !rect_of(*g, origin).contains(mouse)) continue;
        if (g->kind != kind_scroll_area || !area_view(*g, origin).contains(mouse)) return *n;
        const ImVec2 inner = area_origin(*g, origin);
        for (auto c = numbers.rbegin(); c != numbers.rend(); ++c) {
            const gadget_record* child = gadget_find(*c);
            if (child && child->area == *n && takes_clicks(*child) && rect_of(*child, inner).contains(mouse)) return *c;
        }
        return *n;
    }
    return no_gadget;
}

// Asks for a scroll position (clamped to what the last frame allowed); the
// next frame of the area shows it.
void set_scroll(gadget_record& area, ImVec2 scroll) {
    const ImVec2 top = area.view_known ? area.scroll_max : ImVec2(FLT_MAX, FLT_MAX);
    area.scroll = ImVec2(std::clamp(scroll.x, 0.0f, std::max(0.0f, top.x)), std::clamp(scroll.y, 0.0f, std::max(0.0f, top.y)));
    area.scroll_wanted = true;
    gui_mark_dirty(area.window);
}

// Scrolls the area of a gadget so that the gadget shows whole, or from its
// top-left corner when the view is smaller.
void scroll_into_view(const gadget_record& g, const ImVec2& origin) {
    gadget_record* area = gadget_find(g.area);
    if (!area) return;
    const gadget_rect view = area_view(*area, origin);
    const gadget_rect at_rest = rect_of(g, origin);  // where it lies unscrolled
    auto fit = [](float scroll, float lo, float hi, float view_lo, float view_hi) {
        if (hi - scroll > view_hi) scroll = hi - view_hi;
        if (lo - scroll < view_lo) scroll = lo - view_lo;
        return scroll;
    };
    set_scroll(*area, ImVec2(fit(area->scroll.x, at_rest.min.x, at_rest.max.x, view.min.x, view.max.x),
                             fit(area->scroll.y, at_rest.min.y, at_rest.max.y, view.min.y, view.max.y)));
}

// The text field after (step 1) or before (step -1) `from` among the
// window's text fields in the order they were made, round at the ends;
// no_gadget when there is no other.
pf_handle next_text_field(const std::vector<pf_handle>& numbers, pf_handle from, int step) {
    std::vector<pf_handle> fields;
    for (pf_handle n : numbers) {
        const gadget_record* g = gadget_find(n);
        if (g && g->kind == kind_text_field && g->width > 0 && g->height > 0) fields.push_back(n);
    }
    auto at = std::find(fields.begin(), fields.end(), from);
    if (at == fields.end() || fields.size() < 2) return no_gadget;
    const std::size_t count = fields.size(), i = std::size_t(at - fields.begin());
    return fields[step > 0 ? (i + 1) % count : (i + count - 1) % count];
}

bool tab_pressed(const ImGuiIO& io) {
    const int key = io.KeyMap[ImGuiKey_Tab];
    return key >= 0 && !io.KeyCtrl && !io.KeyAlt && !io.KeySuper && ImGui::IsKeyPressed(key, true);
}

// One gadget at its place from origin, cut at view (its scroll area's) when
// given; clicks and edits post gadget events.
void build_gadget(gadget_record& g, const ImVec2& origin, const gadget_rect* view, frame_input& in) {
    const gadget_rect r = rect_of(g, origin);
    const gadget_rect seen = view ? r.cut(view->min, view->max) : r;
    g.shown = !seen.empty();
    g.shown_min = seen.min;
    g.shown_max = seen.max;
    if (r.empty()) return;
    ImFont* font = gui_font_find(in.window, g.font);
    if (g.kind == kind_frame) {
        build_frame(g, r, font);
        return;
    }
    ImGui::PushID(int(g.number));
    const ImGuiID id = ImGui::GetID(g.kind == kind_button    ? "##button"
                                    : g.kind == kind_picture ? "##picture"
                                                             : "##text");
    const bool takes_keyboard = g.kind == kind_text_field && g.number == in.focus_request;
    bool covered = in.mouse_in && g.number != in.over && seen.contains(in.mouse) && !takes_keyboard;
    // A field being edited stays so while something lies over it.
    if (covered && id == in.active) ImGui::KeepAliveID(id);
    ImGui::SetCursorScreenPos(r.min);
    bool acted = false;
    switch (g.kind) {
    case kind_button: acted = build_button(g, r, font, covered); break;
    case kind_picture: acted = build_picture(g, r, covered); break;
    default:
        // ImGui's own way into a field from the keyboard: it takes the
        // keyboard in this frame with its whole text selected.
        if (takes_keyboard) GImGui->NavActivateInputId = id;
        acted = build_text_field(g, r, font, covered);
        if (takes_keyboard) {
            GImGui->NavActivateInputId = 0;
            in.focus_request = no_gadget;
        }
        break;
    }
    g.item_id = id;
    bool hovered = !covered && ImGui::IsItemHovered();
    if (hovered && !g.tooltip.empty()) {
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(g.tooltip.data(), g.tooltip.data() + g.tooltip.size());
        ImGui::EndTooltip();
        in.tooltip = g.tooltip;
    }
    ImGui::PopID();
    if (acted) {
        if (g.kind == kind_text_field) in.edited = true;
        event_post(event_gadget, in.window, g.number);
    }
}

// A scroll area as an ImGui child window over its surface: the rectangle
// from its top-left corner to just past its rightmost and lowest gadget.
void build_area(gadget_record& area, const std::vector<pf_handle>& numbers, const ImVec2& origin, frame_input& in) {
    const gadget_rect r = rect_of(area, origin);
    area.shown = !r.empty();
    area.shown_min = r.min;
    area.shown_max = r.max;
    if (r.empty()) return;
    double right = 0, bottom = 0;
    for (pf_handle n : numbers) {
        const gadget_record* g = gadget_find(n);
        if (!g || g->area != area.number) continue;
        right = std::max(right, double(g->x + std::max<std::int64_t>(g->width, 0) - area.x));
        bottom = std::max(bottom, double(g->y + std::max<std::int64_t>(g->height, 0) - area.y));
    }
    const ImVec2 surface(float(std::ceil((right + area_surface_margin) * display_scale_x())),
                         float(std::ceil((bottom + area_surface_margin) * display_scale_y())));
    ImGui::SetCursorScreenPos(r.min);
    if (area.scroll_wanted) ImGui::SetNextWindowScroll(area.scroll);
    area.scroll_wanted = false;
    ImGui::SetNextWindowContentSize(surface);
    // The wheel is the gadgets' own (gadget_scroll_wheel); Tab too.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoSavedSettings;
    ImGui::PushID(int(area.number));
    ImGui::BeginChild("##area", r.size(), false, flags);
    const ImGuiWindow* w = ImGui::GetCurrentWindow();
    area.scroll = w->Scroll;
    area.scroll_max = w->ScrollMax;
    area.view_min = w->InnerRect.Min;
    area.view_max = w->InnerRect.Max;
    area.view_known = true;
    const gadget_rect view = {area.view_min, area.view_max};
    const ImVec2 inner = area_origin(area, origin);
    for (pf_handle n : numbers) {
        gadget_record* g = gadget_find(n);
        if (g && g->area == area.number) build_gadget(*g, inner, &view, in);
    }
    ImGui::EndChild();
    ImGui::PopID();
}

}  // namespace

std::string gadget_build_frame(pf_handle window) {
    gadget_state& s = gadgets();
    s.hovered[window] = no_gadget;
    auto it = s.order.find(window);
    if (it == s.order.end() || it->second.empty()) return std::string();
    const std::vector<pf_handle>& numbers = it->second;

    ImGuiIO& io = ImGui::GetIO();
    float top = float(window_client_top(window));
    ImVec2 origin(0, top);
    ImGui::SetNextWindowPos(origin);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, std::max(1.0f, io.DisplaySize.y - top)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    const ImGuiWindowFlags host = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                  ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                  ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse |
                                  ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    ImGui::Begin("##gadgets", nullptr, host);

    frame_input in;
    in.window = window;
    in.mouse = io.MousePos;
    bool popup = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    in.mouse_in = ImGui::IsMousePosValid(&in.mouse) && in.mouse.y >= top && !popup;

    // The keyboard: Tab and Shift+Tab move it to the next or previous text
    // field; the field that takes or holds it is scrolled into view when it
    // changes and when its text changes.
    window_focus& focus = s.focus[window];
    const ImGuiID active = ImGui::GetActiveID();
    pf_handle editing = no_gadget;
    for (pf_handle n : numbers) {
        gadget_record* g = gadget_find(n);
        if (!g) continue;
        g->shown = false;
        if (g->kind == kind_text_field && active != 0 && g->item_id == active) editing = n;
    }
    if (editing != no_gadget && tab_pressed(io)) {
        in.focus_request = next_text_field(numbers, editing, io.KeyShift ? -1 : 1);
        // Nothing typed from now on lands in the field left.
        if (in.focus_request != no_gadget) ImGui::ClearActiveID();
    }
    const pf_handle keep = in.focus_request != no_gadget ? in.focus_request : editing;
    const gadget_record* kept = gadget_find(keep);
    if (kept && (keep != focus.in_view || focus.edited)) scroll_into_view(*kept, origin);
    focus.in_view = keep;
    in.active = ImGui::GetActiveID();

    // The gadget that takes the mouse: the topmost one under it that takes
    // clicks (ImGui alone would give it to the first one built).
    if (in.mouse_in) in.over = gadget_under(numbers, origin, in.mouse);
    s.hovered[window] = in.over;

    for (pf_handle n : numbers) {
        gadget_record* g = gadget_find(n);
        if (!g || g->area != no_gadget) continue;  // built inside their area
        if (g->kind == kind_scroll_area) build_area(*g, numbers, origin, in);
        else build_gadget(*g, origin, nullptr, in);
    }
    focus.edited = in.edited;
    ImGui::End();
    ImGui::PopStyleVar(4);
    return in.tooltip;
}

bool gadget_scroll_wheel(pf_handle window, float x, float y, float wheel_x, float wheel_y) {
    gadget_state& s = gadgets();
    auto it = s.order.find(window);
    if (it == s.order.end()) return false;
    const ImVec2 origin(0, float(window_client_top(window)));
    gadget_record* g = gadget_find(gadget_under(it->second, origin, ImVec2(x, y)));
    if (g && g->area != no_gadget) g = gadget_find(g->area);
    if (!g || g->kind != kind_scroll_area) return false;
    // Where the area cannot move up and down, the wheel moves it sideways
    // (turned down: to the right).
    if (g->view_known && g->scroll_max.y <= 0) {
        wheel_x -= wheel_y;
        wheel_y = 0;
    }
    set_scroll(*g, ImVec2(g->scroll.x + wheel_x * float(wheel_step_x * display_scale_x()),
                          g->scroll.y - wheel_y * float(wheel_step_y * display_scale_y())));
    return true;
}

bool gadget_test_shown_rect(pf_handle gadget, float rect[4]) {
    const gadget_record* g = gadget_find(gadget);
    if (!g || !g->shown) return false;
    rect[0] = g->shown_min.x;
    rect[1] = g->shown_min.y;
    rect[2] = g->shown_max.x;
    rect[3] = g->shown_max.y;
    return true;
}

std::string gadget_test_hint(pf_handle gadget) {
    const gadget_record* g = gadget_find(gadget);
    return g ? g->hint : std::string();
}
