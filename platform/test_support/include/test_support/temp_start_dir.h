// A temporary start folder for the programs' test fixtures: made under the
// system's temporary folder, entered as the working directory, left and
// removed again; with helpers that write and read files under it. A
// fixture derives from it beside ::testing::Test.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

struct temp_start_dir {
    std::filesystem::path previous_dir;
    std::filesystem::path start_dir;

    // Makes "<prefix>XXXXXX" in the temporary folder and enters it; false
    // when the folder could not be made.
    bool enter_start_dir(const std::string& prefix) {
        previous_dir = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) return false;
        start_dir = pattern;
        std::filesystem::current_path(start_dir);
        return true;
    }

    // Back to the previous working directory; the folder goes with all in it.
    void leave_start_dir() {
        std::filesystem::current_path(previous_dir);
        if (start_dir.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(start_dir, ignored);
    }

    // --- Files under the start folder ------------------------------------

    void write_file(const std::string& relative, const std::vector<std::string>& lines,
                    const std::string& line_end = "\r\n") const {
        std::ofstream out = create(relative);
        for (const std::string& line : lines) out << line << line_end;
    }

    void write_raw(const std::string& relative, const std::string& bytes) const { create(relative) << bytes; }

    std::string read_file(const std::string& relative) const {
        std::ifstream in(start_dir / relative, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    bool exists(const std::string& relative) const { return std::filesystem::exists(start_dir / relative); }

private:
    // The file, emptied, with the folders above it made.
    std::ofstream create(const std::string& relative) const {
        std::filesystem::path path = start_dir / relative;
        std::filesystem::create_directories(path.parent_path());
        return std::ofstream(path, std::ios::binary);
    }
};

// The lines of a text; each must end with CR LF: a line without its CR
// comes back ending in "<no CR>", a last line without a line end in
// "<no line end>".
inline std::vector<std::string> test_crlf_lines(const std::string& all) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t lf = all.find('\n', at);
        if (lf == std::string::npos) {
            lines.push_back(all.substr(at) + "<no line end>");
            break;
        }
        std::string line = all.substr(at, lf - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        else
            line += "<no CR>";
        lines.push_back(line);
        at = lf + 1;
    }
    return lines;
}
