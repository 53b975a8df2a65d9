// Menu bars: drop-down titles with items, above a window's client area.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

// Makes a menu bar on the window whose window_native_handle this is, and
// makes it the menu that menu_add_* fill; 0 on failure. The bar sits above
// the client area: the window grows by the bar's height, and the client
// area (its size, gadgets, the screen, window_cursor_*) starts below it.
// A second bar on the same window replaces the first.
pf_handle menu_bar_create(pf_handle number, std::uintptr_t native_window);
// Starts a drop-down; later items go under the title added last. Items
// added before any title stand on the bar itself.
void menu_add_title(const std::string& caption);
// Choosing the item gives a menu event (13101) with the id as event_source.
// Captions are shown as written ("&", "#", "%" and "_" included); a tab
// parts the caption from the key text shown at its right.
void menu_add_item(std::int64_t id, const std::string& caption);
void menu_add_separator();
bool menu_exists(pf_handle menu);
