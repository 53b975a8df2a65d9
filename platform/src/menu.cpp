// Menu bars: titles and items kept as records, built into ImGui's main menu
// bar in every frame of their window. The bar takes the top of the window,
// above the client area.
#include "platform/menu.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "event_local.h"
#include "gui_local.h"
#include "handles.h"
#include "platform/event.h"
#include "platform/testing.h"
#include "graphics_local.h"
#include "window_local.h"

namespace {

// A separator carries no id, label or shortcut; build_item draws it as a line and never records a
// rect or posts an event for it.
struct menu_item {
    enum kind_t { item, separator } kind = item;
    std::int64_t id = 0;
    std::string label;     // as ImGui shows it
    // make_item splits a caption at its first tab, so "Open\tCtrl+O" gives label "Open" and
    // shortcut "Ctrl+O"; later tabs stay in the shortcut.
    std::string shortcut;  // the part after a tab
};

struct menu_title {
    std::string label;
    std::vector<menu_item> items;
};

// menu_bar_create removes any earlier record of the same window before adding one, so lookups by
// window find a single bar.
struct menu_record {
    pf_handle window = window_none;
    std::vector<menu_item> bar_items;  // added before any title
    std::vector<menu_title> titles;
    // Where things were in the last frame (tests).
    std::vector<std::pair<std::string, ImVec4>> title_rects;
    std::vector<std::pair<std::int64_t, ImVec4>> item_rects;
};

struct menu_state {
    pf_registry<menu_record> menus;
    // Set by menu_bar_create; each menu_add_* does nothing when it no longer names a live record.
    pf_handle current = window_none;  // the bar menu_add_* fill
};

menu_state& menus() {
    static menu_state state;
    return state;
}

// ImGui ends the shown part of a label at "##": a zero-width space between
// two '#' keeps a caption whole, as it was written.
std::string literal_label(const std::string& caption) {
    std::string out;
    out.reserve(caption.size() + 8);
    for (std::size_t i = 0; i < caption.size(); ++i) {
        out += caption[i];
        // "a##b" becomes "a#", a zero-width space, then "#b"; "###" gets a space after each of its
        // first two '#'.
        if (caption[i] == '#' && i + 1 < caption.size() && caption[i + 1] == '#') out += "\xE2\x80\x8B";
    }
    return out;
}

menu_item make_item(std::int64_t id, const std::string& caption) {
    menu_item m;
    m.id = id;
    // With no tab, find gives npos and substr(0, npos) keeps the whole caption as the label.
    std::size_t tab = caption.find('\t');
    m.label = literal_label(caption.substr(0, tab));
    if (tab != std::string::npos) m.shortcut = literal_label(caption.substr(tab + 1));
    return m;
}

menu_record* menu_of_window(pf_handle window) {
    for (auto& entry : menus().menus.objects) {
        if (entry.second.window == window) return &entry.second;
    }
    return nullptr;
}

pf_handle menu_number_of_window(pf_handle window) {
    for (auto& entry : menus().menus.objects) {
        if (entry.second.window == window) return entry.first;
    }
    return window_none;
}

ImVec4 last_item_rect() {
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    return ImVec4(a.x, a.y, b.x, b.y);
}

// PushID(index) keeps items with equal labels apart inside ImGui; indices restart at 0 in each
// menu.
void build_item(menu_record& m, const menu_item& item, int index) {
    ImGui::PushID(index);
    if (item.kind == menu_item::separator) {
        ImGui::Separator();
    } else {
        bool chosen = ImGui::MenuItem(item.label.c_str(), item.shortcut.empty() ? nullptr : item.shortcut.c_str());
        m.item_rects.emplace_back(item.id, last_item_rect());
        // The rect is recorded before the choice is posted, and the event carries the owning
        // window and the item's id.
        if (chosen) event_post(event_menu, m.window, item.id);
    }
    ImGui::PopID();
}

}  // namespace

pf_handle menu_bar_create(pf_handle number, std::uintptr_t native_window) {
    // Zero means failure: a bad number, a window not found, a GUI context that cannot be made
    // current, or a registry refusal.
    if (!registry_number_ok(number)) return 0;
    pf_handle window = window_handle_from_native(native_window);
    if (window == window_none || !gui_make_current(window)) return 0;
    pf_handle old = menu_number_of_window(window);
    if (old != window_none) registry_remove(menus().menus, old);
    menu_record m;
    m.window = window;
    pf_handle used = 0;
    if (!registry_add(menus().menus, number, std::move(m), &used)) return 0;
    menus().current = used;
    int before = window_client_top(window);
    int bar = gui_menu_bar_height();
    window_set_client_top(window, bar);
    // A screen opened before the bar moves down with the client area.
    gfx_screen& s = gfx_screen_state();
    if (s.open && s.host == window) s.y += bar - before;
    gui_mark_dirty(window);
    return registry_result(number, used);
}

void menu_add_title(const std::string& caption) {
    menu_record* m = registry_find(menus().menus, menus().current);
    if (!m) return;
    menu_title t;
    t.label = literal_label(caption);
    m->titles.push_back(t);
    gui_mark_dirty(m->window);
}

void menu_add_item(std::int64_t id, const std::string& caption) {
    menu_record* m = registry_find(menus().menus, menus().current);
    if (!m) return;
    // Items added before any title go straight onto the bar, drawn left of all titles.
    if (m->titles.empty()) {
        m->bar_items.push_back(make_item(id, caption));
    } else {
        m->titles.back().items.push_back(make_item(id, caption));
    }
    gui_mark_dirty(m->window);
}

void menu_add_separator() {
    menu_record* m = registry_find(menus().menus, menus().current);
    // A separator added before any title is dropped.
    if (!m || m->titles.empty()) return;
    menu_item s;
    s.kind = menu_item::separator;
    m->titles.back().items.push_back(s);
}

bool menu_exists(pf_handle menu) { return registry_find(menus().menus, menu) != nullptr; }

bool menu_bar_in(pf_handle window) { return menu_of_window(window) != nullptr; }

// Drops the window's bar record, if it has one.
void menu_window_closing(pf_handle window) {
    pf_handle n = menu_number_of_window(window);
    if (n != window_none) registry_remove(menus().menus, n);
}

void menu_build_frame(pf_handle window) {
    menu_record* m = menu_of_window(window);
    if (!m) return;
    m->title_rects.clear();
    m->item_rects.clear();
    // The bar is exactly as high as the space the window keeps for it.
    float bar = float(window_client_top(window));
    // Centres the font in the bar: bar 20 and font 13 give floor(3.5) = 3; a bar lower than the
    // font gives 0.
    float pad_y = std::max(0.0f, std::floor((bar - ImGui::GetFontSize()) / 2));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, pad_y));
    // PopStyleVar below runs whether or not the bar began, keeping the style stack balanced.
    if (ImGui::BeginMainMenuBar()) {
        int index = 0;
        for (const menu_item& item : m->bar_items) build_item(*m, item, index++);
        for (const menu_title& title : m->titles) {
            // Titles continue the index after the bar items, so a title never shares an ImGui id
            // with a bar item.
            ImGui::PushID(index++);
            bool open = ImGui::BeginMenu(title.label.c_str());
            // Recorded whether or not the menu opened, so tests can find a title to click.
            m->title_rects.emplace_back(title.label, last_item_rect());
            if (open) {
                int i = 0;
                for (const menu_item& item : title.items) build_item(*m, item, i++);
                ImGui::EndMenu();
            }
            ImGui::PopID();
        }
        ImGui::EndMainMenuBar();
    }
    ImGui::PopStyleVar();
}

bool menu_test_title_rect(pf_handle window, const std::string& caption, float rect[4]) {
    menu_record* m = menu_of_window(window);
    if (!m) return false;
    // The caption passes through literal_label so it compares equal to the stored label; the first
    // match wins and rect gets min x, min y, max x, max y.
    std::string label = literal_label(caption);
    for (const auto& t : m->title_rects) {
        if (t.first != label) continue;
        rect[0] = t.second.x;
        rect[1] = t.second.y;
        rect[2] = t.second.z;
        rect[3] = t.second.w;
        return true;
    }
    return false;
}

// Finds only items drawn in the last frame; on false rect is left unchanged.
bool menu_test_item_rect(pf_handle window, std::int64_t id, float rect[4]) {
    menu_record* m = menu_of_window(window);
    if (!m) return false;
    for (const auto& t : m->item_rects) {
        if (t.first != id) continue;
        rect[0] = t.second.x;
        rect[1] = t.second.y;
        rect[2] = t.second.z;
        rect[3] = t.second.w;
        return true;
    }
    return false;
}
