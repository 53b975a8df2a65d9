// Text files read and written line by line, folders and paths.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/handle.h"

// A path read from a Windows-made file may hold "\": opening turns it into "/"
// (so do all the whole-path and folder calls below). Only regular files
// open: a folder, a FIFO or a device gives 0. Writes are buffered until
// file_flush, a seek, a read, the release or the end of the process.
pf_handle file_open_read(pf_handle number, const std::string& path);
pf_handle file_open_new(pf_handle number, const std::string& path);    // create or empty
pf_handle file_open_update(pf_handle number, const std::string& path); // open or create, keep content
// A whole file written safely: the lines go to "<path>.part" beside it, and
// file_commit puts that in the file's place only when every write, the
// flush to disk and the close succeeded. Until then, and whenever that
// fails, the old file stays as it was, byte for byte. A path that names a
// symbolic link replaces the file the link points to; a replaced file keeps
// its permission bits. 0 when the part file cannot be made or the path
// names something other than a regular file.
pf_handle file_open_replacement(pf_handle number, const std::string& path);
// Finishes a file of file_open_replacement and releases its number: true
// when the new file is in place. On false the part file is removed; so it
// is when such a file is released without this call.
bool file_commit(pf_handle file);
bool file_handle_valid(pf_handle file);
// Next line without its line end (LF, CR or CR LF); empty text at the end.
// A line end at the very end of the file gives no extra empty line.
std::string file_read_line(pf_handle file);
// The same line without a copy: the view stays valid until the next call
// on this file (file_at_end included, which may refill the buffer). For
// loops over many lines.
std::string_view file_read_line_view(pf_handle file);
// True when nothing is left to read, after a read error, and for a number
// that names no file (so that no reading loop can go on for ever).
bool file_at_end(pf_handle file);
bool file_write_line(pf_handle file, const std::string& text);  // text + CR LF
bool file_write_text(pf_handle file, std::string_view text);
std::int64_t file_byte_length(pf_handle file);
bool file_set_position(pf_handle file, std::int64_t position);
std::int64_t file_position(pf_handle file);
void file_flush(pf_handle file);
void file_release(pf_handle file);
void file_release_all();

// Whole-path queries and changes.
bool file_exists(const std::string& path);            // a regular file
std::int64_t file_size(const std::string& path);      // -1 missing, -2 a folder
bool file_delete(const std::string& path);
// True when both paths name one existing file (the same device and inode),
// however each is spelled: relative or absolute, through links or not.
bool file_same(const std::string& a, const std::string& b);
// What tells one state of a file from another without reading it: its
// size, its modification time (ns) and its identity on the disk, so that a
// file replaced by a rename differs even within one tick of the clock.
struct pf_file_stamp {
    std::int64_t size = -1;
    std::int64_t time = 0;
    std::uint64_t id = 0;
};
// False for a missing path; a folder has a stamp too.
bool file_stamp(const std::string& path, pf_file_stamp& stamp);
bool file_stamps_equal(const pf_file_stamp& a, const pf_file_stamp& b);

// Folder listings. Patterns follow Windows wildcard rules: "*" any run,
// "?" one character, "*.*" every name, letter case ignored. Entries come
// in a stable sorted order (byte order of the names); "." and ".." are not
// listed. A listing of an existing folder opens even when nothing matches.
// Symbolic links count as what they point to; anything else (a FIFO, a
// broken link) is dir_entry_other.
constexpr int dir_entry_other = 0;
constexpr int dir_entry_file = 1;
constexpr int dir_entry_folder = 2;
// Windows wildcard matching of one name: besides "*" and "?", a pattern
// ending in ".*" also matches the name without that part ("a.*" matches
// "a"), and one ending in "." matches only names without a dot. An empty
// pattern matches everything. Case is ignored for ASCII letters.
bool dir_pattern_match(const std::string& name, const std::string& pattern);
pf_handle dir_scan_begin(pf_handle number, const std::string& folder, const std::string& pattern = "*.*");
bool dir_scan_valid(pf_handle scan);
bool dir_scan_next(pf_handle scan);
int dir_scan_entry_kind(pf_handle scan);
std::string dir_scan_entry_name(pf_handle scan);
void dir_scan_end(pf_handle scan);
// One folder (its parent must exist); true when the folder exists afterwards.
bool dir_make(const std::string& path);
bool dir_exists(const std::string& path);
// Deletes the files of the folder that match the pattern ("" every file;
// sub-folders and their content are kept), then removes the folder when it
// is left empty. True when the folder is gone. Refuses empty paths, "/",
// the working and profile folders and every folder that holds one of them.
bool dir_clear_and_remove(const std::string& folder, const std::string& pattern);
// True for the folders that dir_clear_and_remove refuses.
bool dir_is_protected(const std::string& path);

// Paths. Both "\" and "/" separate folders.
std::string path_working_dir();   // ends with "/"
std::string path_profile_dir();   // $HOME, ends with "/"
std::string path_temp_dir();      // ends with "/"
std::string path_file_name(const std::string& path, bool with_extension = true);
std::string path_folder_part(const std::string& path); // ends with its separator, "" when none
// True when a path joined to a folder names a place inside that folder: it
// is not absolute (a leading separator or a drive letter) and no ".."
// climbs above where it starts ("a/../b" stays, "a/../../b" leaves). Read
// by its text alone; links are not followed.
bool path_stays_inside(const std::string& relative);
