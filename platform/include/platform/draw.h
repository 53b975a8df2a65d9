// Text and box drawing on a drawing target (the screen's back buffer or a
// window's client area), and fonts.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

std::int64_t color_pack_rgb(int r, int g, int b);  // 0xBBGGRR
int color_red(std::int64_t color);

constexpr int draw_mode_transparent = 1;
constexpr int draw_mode_outlined = 4;

// Targets come from screen_draw_target or window_draw_target; false for
// anything else.
bool draw_begin(std::uintptr_t target);
void draw_end();
// Mode bits: 1 text without background (else the background colour fills
// the text's box), 4 boxes as outlines (else filled). draw_begin resets
// the mode to 0 and the font to the default.
void draw_set_mode(int mode);
// Uses the default font (about 16 px high) unless draw_set_font chose one;
// without colours, white text on black.
void draw_string_at(std::int64_t x, std::int64_t y, const std::string& text, std::int64_t color = 0xFFFFFF,
                    std::int64_t background = 0);
void draw_set_font(pf_handle font);
void draw_box(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, std::int64_t color);
std::int64_t draw_text_width(const std::string& text);
std::int64_t draw_text_height(const std::string& text);

// Makes a TrueType file available to font_open under its file name
// without extension; returns a non-zero registration or 0.
std::int64_t font_install_private(const std::string& path);
// Opens a font by face name (installed privately or found through
// fontconfig) at a size in points; 0 on failure.
pf_handle font_open(pf_handle number, const std::string& face_name, int size);
void font_free(pf_handle font);
// The value gadget_default_font takes; 0 when the number names no font.
std::uintptr_t font_native_handle(pf_handle font);
