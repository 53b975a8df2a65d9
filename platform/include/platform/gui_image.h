// Images for gadgets: pictures kept in memory (not on the graphics card),
// shown by picture gadgets through image_native_handle.
#pragma once
#include <cstdint>
#include <string>
#include "platform/handle.h"

// Decodes any switched-on format (codec_register); 0 on failure.
pf_handle image_load(pf_handle number, const std::string& path);
// An opaque black image; 0 for sizes of 0 or less.
pf_handle image_create_blank(pf_handle number, std::int64_t width, std::int64_t height);
bool image_exists(pf_handle image);
void image_free(pf_handle image);
void image_free_all();
// Resamples the pixels to exactly this size (the aspect ratio is not kept).
void image_scale_to(pf_handle image, std::int64_t width, std::int64_t height);
std::int64_t image_width(pf_handle image);
std::int64_t image_height(pf_handle image);
// The value gadget_create_picture and gadget_show_picture take; never the
// same for two images, so a freed image's value names nothing.
std::uintptr_t image_native_handle(pf_handle image);
// Tests: the RGBA pixel at (x, y) as 0xAABBGGRR, -1 outside.
std::int64_t image_pixel(pf_handle image, std::int64_t x, std::int64_t y);
