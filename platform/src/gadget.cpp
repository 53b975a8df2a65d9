// Gadgets: records kept under numbers, built into one borderless ImGui
// window over each window's client area in every frame of that window, in
// the order they were made (later ones lie on top and take the clicks).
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
#include "platform/window.h"
#include "sprite_local.h"
#include "window_local.h"

namespace {

enum gadget_kind { kind_button, kind_picture, kind_text_field, kind_frame };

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
};

void gadget_release(gadget_record& g) {
    if (g.texture) SDL_DestroyTexture(g.texture);
    g.texture = nullptr;
    g.texture_stale = true;
}

struct gadget_state {
    pf_registry<gadget_record> gadgets;
    pf_handle target = window_none;
    gui_font_key font;  // for gadgets made from now on
    // Per window, its gadgets in the order they were made.
    std::map<pf_handle, std::vector<pf_handle>> order;
    // Per window, the gadget that took the mouse in the last frame.
    std::map<pf_handle, pf_handle> hovered;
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

bool takes_clicks(const gadget_record& g) { return g.kind != kind_frame; }

struct gadget_rect {
    ImVec2 min, max;
    bool contains(const ImVec2& p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    ImVec2 size() const { return ImVec2(max.x - min.x, max.y - min.y); }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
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

bool build_text_field(gadget_record& g, const gadget_rect& r, ImFont* font, bool draw_only) {
    ImGui::PushFont(font);
    float font_size = ImGui::GetFontSize();
    ImVec2 size = r.size();
    float pad_y = std::max(0.0f, std::floor((size.y - font_size) / 2));
    float pad_x = float(std::lround(2 * display_scale_x()));
    if (g.flags & text_field_centered) {
        // Centred text: the frame's side padding takes up what the text leaves.
        float text_width = ImGui::CalcTextSize(g.text.data(), g.text.data() + g.text.size()).x;
        pad_x = std::max(pad_x, std::floor((size.x - text_width - 1) / 2));
    }
    bool flat = (g.flags & text_field_flat) != 0;
    ImU32 face = g.back_color >= 0 ? packed(g.back_color) : field_face;
    ImU32 ink = g.text_color >= 0 ? packed(g.text_color) : black;
    if (draw_only) {
        // As ImGui draws a field that is not being edited.
        ImDrawList* dl = ImGui::GetWindowDrawList();
        dl->AddRectFilled(r.min, r.max, face);
        if (!flat) dl->AddRect(r.min, r.max, field_edge);
        ImVec4 clip(r.min.x + pad_x, r.min.y, r.max.x - pad_x, r.max.y);
        dl->AddText(ImGui::GetFont(), font_size, ImVec2(r.min.x + pad_x, r.min.y + pad_y), ink, g.text.data(),
                    g.text.data() + g.text.size(), 0.0f, &clip);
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
    ImGui::SetNextItemWidth(size.x);
    bool changed = ImGui::InputText("##text", &g.text);
    ImGui::PopStyleColor(6);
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

bool gadget_exists(pf_handle gadget) { return gadget_find(gadget) != nullptr; }

void gadget_free(pf_handle gadget) {
    gadget_record* g = gadget_find(gadget);
    if (!g) return;
    pf_handle window = g->window;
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
    return it != gadgets().hovered.end() && it->second != window_none;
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
    if (s.target == window) s.target = window_none;
}

std::string gadget_build_frame(pf_handle window) {
    gadget_state& s = gadgets();
    s.hovered[window] = window_none;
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

    // The gadget that takes the mouse: the topmost one under it that takes
    // clicks (ImGui alone would give it to the first one built).
    ImVec2 mouse = io.MousePos;
    bool popup = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    bool mouse_in = ImGui::IsMousePosValid(&mouse) && mouse.y >= top && !popup;
    pf_handle over = window_none;
    if (mouse_in) {
        for (auto n = numbers.rbegin(); n != numbers.rend(); ++n) {
            gadget_record* g = gadget_find(*n);
            if (g && takes_clicks(*g) && rect_of(*g, origin).contains(mouse)) {
                over = *n;
                break;
            }
        }
    }
    s.hovered[window] = over;
    ImGuiID active = ImGui::GetActiveID();

    std::string tooltip;
    for (pf_handle n : numbers) {
        gadget_record* g = gadget_find(n);
        if (!g) continue;
        gadget_rect r = rect_of(*g, origin);
        if (r.empty()) continue;
        ImFont* font = gui_font_find(window, g->font);
        if (g->kind == kind_frame) {
            build_frame(*g, r, font);
            continue;
        }
        ImGui::PushID(int(n));
        ImGuiID id = ImGui::GetID(g->kind == kind_button ? "##button"
                                  : g->kind == kind_picture ? "##picture"
                                                            : "##text");
        bool covered = mouse_in && n != over && r.contains(mouse);
        // A field being edited stays so while something lies over it.
        if (covered && id == active) ImGui::KeepAliveID(id);
        ImGui::SetCursorScreenPos(r.min);
        bool acted = false;
        switch (g->kind) {
        case kind_button: acted = build_button(*g, r, font, covered); break;
        case kind_picture: acted = build_picture(*g, r, covered); break;
        default: acted = build_text_field(*g, r, font, covered); break;
        }
        g->item_id = id;
        bool hovered = !covered && ImGui::IsItemHovered();
        if (hovered && !g->tooltip.empty()) {
            ImGui::BeginTooltip();
            ImGui::TextUnformatted(g->tooltip.data(), g->tooltip.data() + g->tooltip.size());
            ImGui::EndTooltip();
            tooltip = g->tooltip;
        }
        ImGui::PopID();
        if (acted) event_post(event_gadget, window, n);
    }
    ImGui::End();
    ImGui::PopStyleVar(4);
    return tooltip;
}
