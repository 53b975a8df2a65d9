// Folder listings with Windows wildcard rules, and folder making and removal.
// A listing reads the whole folder when it begins and sorts the names, so
// the order is the same on every run and every machine.
#include "platform/files.h"
#include "files_local.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "handles.h"

namespace fs = std::filesystem;

namespace {

// kind stays dir_entry_other for anything that is neither a folder nor a regular file, and for any
// entry whose type cannot be read.
struct dir_entry {
    std::string name;
    int kind = dir_entry_other;
};

// The entries are filtered and sorted once in dir_scan_begin. After that only the cursor moves: 0
// before the first dir_scan_next, entries.size() + 1 after the end.
struct dir_scan {
    std::vector<dir_entry> entries;
    std::size_t next = 0;  // index of the entry the next dir_scan_next makes current
};

// The table is a function-local static, so its destructor runs at program exit and clears any
// scans still open.
struct scan_table {
    pf_registry<dir_scan> registry;
    ~scan_table() { registry_clear(registry); }
};

pf_registry<dir_scan>& scans() {
    static scan_table table;
    return table.registry;
}

// The current entry is entries[next - 1]. With 3 entries and two calls to dir_scan_next, next is 2
// and entries[1] is current. The result is null before the first call and after the end.
const dir_entry* current_entry(pf_handle scan) {
    dir_scan* s = registry_find(scans(), scan);
    if (!s || s->next == 0 || s->next > s->entries.size()) return nullptr;
    return &s->entries[s->next - 1];
}

// One character of a UTF-8 name: its lead byte and continuation bytes,
// with ASCII letters lowered.
std::vector<std::string> characters(const std::string& s) {
    // A character is a lead byte plus its following 10xxxxxx bytes. Only A–Z are lowered, so
    // matching ignores case for ASCII letters only: "Ab.TXT" becomes a, b, ., t, x, t.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i + 1;
        while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
        std::string c = s.substr(i, j - i);
        if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z') c[0] = static_cast<char>(c[0] - 'A' + 'a');
        out.push_back(c);
        i = j;
    }
    return out;
}

// "*" and "?" matching, with the usual single backtrack point per star.
bool glob(const std::vector<std::string>& name, const std::vector<std::string>& pattern) {
    // star holds the position of the last '*' and star_name the name position it began at. On a
    // mismatch the star takes one more character. For "abc" against "*c", 'c' fails against 'a'
    // and then 'b', then matches 'c'.
    std::size_t n = 0, p = 0;
    std::size_t star = std::string::npos, star_name = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == "*") {
            star = p++;
            star_name = n;
        } else if (p < pattern.size() && (pattern[p] == "?" || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == "*") ++p;
    return p == pattern.size();
}

// Makes the path absolute, resolves links in its existing part, removes "." and "..", and strips
// trailing slashes except on the root. Any error gives "".
std::string lexical_absolute(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path_native(path), error), error);
    if (error) return "";
    std::string text = resolved.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

// True when removing this folder would take the root, the working folder or
// the profile folder with it.
bool dir_is_protected(const std::string& path) {
    // An empty path, a path that cannot be resolved and the root all count as protected.
    if (path.empty()) return true;
    std::string target = lexical_absolute(path);
    if (target.empty() || target == "/") return true;
    // A folder is protected when it equals a kept folder or contains one. The '/' check means
    // "/home/us" does not protect "/home/user".
    for (const std::string& keep : {path_working_dir(), path_profile_dir()}) {
        std::string kept = lexical_absolute(keep);
        // A kept folder that cannot be resolved protects nothing.
        if (kept.empty()) continue;
        if (kept == target) return true;
        if (kept.size() > target.size() && kept.compare(0, target.size(), target) == 0 &&
            kept[target.size()] == '/')
            return true;
    }
    return false;
}

// An empty pattern matches every name. A pattern ending in ".*" also matches with those two
// characters dropped, so "readme.*" matches both "readme" and "readme.txt". A trailing "." matches
// only names without a dot, so "*." matches "readme" but not "readme.txt".
bool dir_pattern_match(const std::string& name, const std::string& pattern) {
    if (pattern.empty()) return true;
    std::vector<std::string> n = characters(name);
    std::vector<std::string> p = characters(pattern);
    // The pattern is not empty here, so last does not wrap, and it is only used once size is at
    // least 2.
    std::size_t last = p.size() - 1;
    if (p.size() >= 2 && p[last] == "*" && p[last - 1] == ".") {
        if (glob(n, p)) return true;
        return glob(n, std::vector<std::string>(p.begin(), p.end() - 2));
    }
    if (p.size() >= 2 && p[last] == ".") {
        if (name.find('.') != std::string::npos) return false;
        return glob(n, std::vector<std::string>(p.begin(), p.end() - 1));
    }
    return glob(n, p);
}

// Returns 0 when the number is refused or the folder cannot be opened. An empty folder lists ".".
// An error partway through the listing keeps the entries read so far.
pf_handle dir_scan_begin(pf_handle number, const std::string& folder, const std::string& pattern) {
    if (!registry_number_ok(number)) return 0;
    std::string native = folder.empty() ? "." : path_native(folder);
    std::error_code error;
    fs::directory_iterator it(native, error);
    if (error) return 0;
    dir_scan scan;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        if (!dir_pattern_match(name, pattern)) continue;
        dir_entry entry;
        entry.name = name;
        // A separate error code lets a failed type read leave the entry as "other" without ending
        // the listing.
        std::error_code kind_error;
        if (it->is_directory(kind_error)) {
            entry.kind = dir_entry_folder;
        } else if (it->is_regular_file(kind_error)) {
            entry.kind = dir_entry_file;
        }
        scan.entries.push_back(std::move(entry));
    }
    // Names are sorted by byte value, so every uppercase ASCII letter comes before any lowercase
    // one.
    std::sort(scan.entries.begin(), scan.entries.end(),
              [](const dir_entry& a, const dir_entry& b) { return a.name < b.name; });
    pf_handle used = 0;
    if (!registry_add(scans(), number, std::move(scan), &used)) return 0;
    return registry_result(number, used);
}

bool dir_scan_valid(pf_handle scan) { return registry_find(scans(), scan) != nullptr; }

// Returns true when an entry becomes current. With 2 entries the calls give true, true, then
// false, and every later call stays false with no entry current.
bool dir_scan_next(pf_handle scan) {
    dir_scan* s = registry_find(scans(), scan);
    if (!s || s->next >= s->entries.size()) {
        if (s) s->next = s->entries.size() + 1;  // past the end: no entry current
        return false;
    }
    ++s->next;
    return true;
}

// Gives 0 for an unknown scan, and for a scan with no entry current.
int dir_scan_entry_kind(pf_handle scan) {
    const dir_entry* e = current_entry(scan);
    return e ? e->kind : 0;
}

std::string dir_scan_entry_name(pf_handle scan) {
    const dir_entry* e = current_entry(scan);
    return e ? e->name : "";
}

void dir_scan_end(pf_handle scan) { registry_remove(scans(), scan); }

void dir_scan_end_all() { registry_clear(scans()); }

bool dir_make(const std::string& path) {
    std::string native = path_native(path);
    if (native.empty()) return false;
    // If mkdir fails, the call still succeeds when a folder already exists at the path.
    if (::mkdir(native.c_str(), 0755) == 0) return true;
    return dir_exists(path);
}

bool dir_exists(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path_native(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Only entries that are not folders and match the pattern are removed, and an empty pattern
// matches them all. Subfolders and unmatched files stay, so the final remove fails and the result
// is false. Protected and missing folders are refused at once.
bool dir_clear_and_remove(const std::string& folder, const std::string& pattern) {
    if (dir_is_protected(folder) || !dir_exists(folder)) return false;
    std::string native = path_native(folder);
    std::error_code error;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(native, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        std::error_code kind_error;
        if (it->is_directory(kind_error)) continue;
        if (dir_pattern_match(it->path().filename().string(), pattern)) doomed.push_back(it->path());
    }
    for (const fs::path& p : doomed) {
        std::error_code remove_error;
        fs::remove(p, remove_error);
    }
    std::error_code remove_error;
    fs::remove(native, remove_error);  // only succeeds when the folder is empty
    // Success is judged by whether the folder is gone; the error codes of the removals are
    // ignored.
    return !dir_exists(folder);
}
