// Paths and their parts. Data files made on Windows hold "\" separators, so
// both "\" and "/" separate folders in every part taken here.
#include "platform/files.h"
#include "files_local.h"

#include <cctype>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Adds a '/' only when the last character is not already one, so "/home/u" becomes "/home/u/" and
// an empty folder becomes "/"; a trailing '\' is not treated as a separator here.
std::string with_separator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Byte index just past the last separator, 0 when there is none.
std::size_t name_start(const std::string& path) {
    // Both separators count, so in "a\b/c.txt" the last separator is at index 3 and the name
    // starts at 4.
    std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

// The buffer starts at 4096 bytes and doubles while getcwd fails; 2^20 is still retried as 2^21,
// and only a failure at 2^21 gives up with "./".
std::string path_working_dir() {
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (buffer.size() > (1u << 20)) return "./";
        buffer.resize(buffer.size() * 2);
    }
    return with_separator(buffer.data());
}

// Tries HOME, then the password entry's home folder, then the working folder; an empty HOME counts
// as unset.
std::string path_profile_dir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return with_separator(home);
    const passwd* user = ::getpwuid(::getuid());
    if (user && user->pw_dir && *user->pw_dir) return with_separator(user->pw_dir);
    return path_working_dir();
}

std::string path_temp_dir() {
    const char* temp = std::getenv("TMPDIR");
    if (temp && *temp) return with_separator(temp);
    return "/tmp/";
}

std::string path_file_name(const std::string& path, bool with_extension) {
    std::string name = path.substr(name_start(path));
    if (with_extension) return name;
    // The last dot is searched only in the name, so "a.tar.gz" gives "a.tar" and "dir.v2/readme"
    // keeps "readme" whole.
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string path_extension(const std::string& path) {
    std::string name = path.substr(name_start(path));
    std::size_t dot = name.find_last_of('.');
    // Without the dot: "a.tar.gz" gives "gz", and both "readme" and "name." give "".
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// The separator stays on the end: "a/b/c.txt" gives "a/b/", and a bare name gives "".
std::string path_folder_part(const std::string& path) { return path.substr(0, name_start(path)); }

std::string path_native(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// Rejects rooted and drive-letter paths, then counts depth part by part: "a/../../b" goes 1, 0, -1
// and fails, while "a/./b/.." ends at 1 and passes.
bool path_stays_inside(const std::string& relative) {
    const std::string path = path_native(relative);
    if (!path.empty() && path[0] == '/') return false;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) return false;
    int depth = 0;
    std::size_t start = 0;
    // Runs while start <= size so the last part is seen; after it start is size + 1. Empty parts
    // from "//" and the empty path change nothing.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}
