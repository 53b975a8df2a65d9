// Numbered runtime objects: every file, listing, sprite, sound, window...
// is named by a number. A caller passes a fixed number of its own choice or
// pf_auto for a fresh one. Creating operations return 0 on failure; with
// pf_auto they return the new number, with a fixed number a non-zero value
// (the number itself, 1 for the number 0; the object is then named by that
// fixed number, 0 included). Fixed numbers run from 0 to 0xFFFF; automatic
// numbers start above them and are never reused, so a stale number never
// names a new object. A fixed number already in use names the new object and
// the old one is released.
// Every operation on a number that names nothing does nothing and returns
// 0, false or empty text.
#pragma once
#include <cstdint>

typedef std::int64_t pf_handle;

constexpr pf_handle pf_auto = -1;
