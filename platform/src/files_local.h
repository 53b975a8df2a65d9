// Shared between the units that read files named by outside data (sounds,
// pictures) through stdio or a decoder library.
#pragma once
#include <cstdio>
#include <string>

// Opens a regular file for reading in binary mode; null for anything else.
// A FIFO or a device named by a data file would block the program or read
// without end, so it is refused before a single byte is read.
std::FILE* file_open_regular_stream(const std::string& native);
