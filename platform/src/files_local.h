// Pieces of the files family that only the platform's own units use:
// native paths, the stream through which stdio and the decoder libraries
// read files named by outside data (sounds, pictures), and the end of
// every listing when the runtime releases everything.
#pragma once
#include <cstdio>
#include <string>

// Opens a regular file for reading in binary mode; null for anything else.
// A FIFO or a device named by a data file would block the program or read
// without end, so it is refused before a single byte is read.
std::FILE* file_open_regular_stream(const std::string& native);

std::string path_native(const std::string& path);     // "\" turned into "/"
std::string path_extension(const std::string& path);  // without the dot, "" when none
void dir_scan_end_all();
