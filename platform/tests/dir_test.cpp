/*
 * Exercises the folder functions: Windows-style wildcard matching, numbered folder scans that list
 * entries sorted and filtered by pattern, and the kind reported for each entry. It also covers
 * scan failures, one-level folder creation, the protection of the root, working and profile
 * folders, and clearing a folder by pattern before removing it. Most tests use the Dir fixture,
 * which makes a fresh temporary folder and keeps its name with a trailing slash so file names can
 * be appended directly. Its TearDown closes every scan before deleting the folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "../src/files_local.h"
#include "platform/files.h"

namespace {

class Dir : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/pf_dir_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
    }
    void TearDown() override {
        // Scans left open, as EntryKinds leaves its one, are closed before the folder under them
        // is deleted.
        dir_scan_end_all();
        std::filesystem::remove_all(dir);
    }
    void touch(const std::string& name, const std::string& bytes = "") {
        std::ofstream(dir + name, std::ios::binary) << bytes;
    }
    // Names and kinds of a whole listing, in listing order.
    std::vector<std::string> listing(const std::string& folder, const std::string& pattern) {
        std::vector<std::string> names;
        pf_handle scan = dir_scan_begin(pf_auto, folder, pattern);
        EXPECT_NE(scan, 0) << folder;
        while (dir_scan_next(scan)) {
            // A trailing slash marks folders so a listing shows kinds as well as names.
            std::string kind = dir_scan_entry_kind(scan) == dir_entry_folder ? "/" : "";
            names.push_back(dir_scan_entry_name(scan) + kind);
        }
        dir_scan_end(scan);
        return names;
    }
};

TEST(DirPattern, WindowsWildcards) {
    struct row {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // Matching ignores case. "*.*" also takes names without a dot, "?" takes one UTF-8 character,
    // "abc.*" also takes "abc", "*." takes only names without a dot, and an empty pattern takes
    // everything.
    const row rows[] = {
        {"tree.ovra", "*.*", true},
        {"README", "*.*", true},
        {".hidden", "*.*", true},
        {"a.b.c", "*.*", true},
        {"tree.ovra", "*.ovra", true},
        {"TREE.OVRA", "*.ovra", true},
        {"tree.Ovra", "*.OVRA", true},
        {"tree.ovra.bak", "*.ovra", false},
        {"tree.ovr", "*.ovra", false},
        {"ovra", "*.ovra", false},
        {"font.ttf", "*.ttf", true},
        {"0.worldmap", "*.worldmap", true},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {".txt", "?.txt", false},
        {"\xC3\xA4.txt", "?.txt", true},  // "ä" is one character
        {"map1", "map?", true},
        {"map", "map?", false},
        {"abc", "a*c", true},
        {"ac", "a*c", true},
        {"abcd", "a*c", false},
        {"axbxc", "a*b*c", true},
        {"anything", "*", true},
        {"", "*", true},
        {"name", "", true},
        {"abc", "abc.*", true},
        {"abc.def", "abc.*", true},
        {"abcd", "abc.*", false},
        {"readme", "*.", true},
        {"readme.txt", "*.", false},
        {"x.cache", "*.cache", true},
        {"exact", "exact", true},
        {"Exact", "exact", true},
        {"exactly", "exact", false},
    };
    for (const row& r : rows)
        EXPECT_EQ(dir_pattern_match(r.name, r.pattern), r.matches) << '"' << r.name << "\" vs \"" << r.pattern << '"';
}

TEST_F(Dir, ListingIsSortedAndFiltered) {
    for (const char* name : {"b.ovra", "A.OVRA", "c.png", "a.ovra", "noext", "Z.ovra"}) touch(name);
    mkdir((dir + "sub.ovra").c_str(), 0755);
    // Order is by byte value, so upper-case names come first, and folders pass through the same
    // pattern filter as files.
    EXPECT_EQ(listing(dir, "*.ovra"),
              (std::vector<std::string>{"A.OVRA", "Z.ovra", "a.ovra", "b.ovra", "sub.ovra/"}));
    EXPECT_EQ(listing(dir, "*.*"), (std::vector<std::string>{"A.OVRA", "Z.ovra", "a.ovra", "b.ovra",
                                                             "c.png", "noext", "sub.ovra/"}));
}

TEST_F(Dir, EntryKinds) {
    touch("file.txt", "12345");
    mkdir((dir + "folder").c_str(), 0755);
    mkfifo((dir + "pipe").c_str(), 0644);
    symlink((dir + "file.txt").c_str(), (dir + "link.txt").c_str());
    symlink((dir + "gone").c_str(), (dir + "broken").c_str());
    pf_handle scan = dir_scan_begin(pf_auto, dir);
    ASSERT_NE(scan, 0);
    std::vector<std::pair<std::string, int>> got;
    while (dir_scan_next(scan)) got.push_back({dir_scan_entry_name(scan), dir_scan_entry_kind(scan)});
    // Links are followed: a link to a file lists as a file, while a dangling link and a pipe list
    // as other. The listing holds no "." or ".." entry.
    const std::vector<std::pair<std::string, int>> expected = {
        {"broken", dir_entry_other}, {"file.txt", dir_entry_file}, {"folder", dir_entry_folder},
        {"link.txt", dir_entry_file}, {"pipe", dir_entry_other},
    };
    EXPECT_EQ(got, expected);
    // Past the end nothing is current and the walk stays ended.
    EXPECT_FALSE(dir_scan_next(scan));
    EXPECT_EQ(dir_scan_entry_name(scan), "");
    EXPECT_EQ(dir_scan_entry_kind(scan), 0);
}

TEST_F(Dir, ScanOpensForAnExistingFolderEvenWhenNothingMatches) {
    touch("a.txt");
    // The scan opens because the folder exists; it merely has no matches, and it stays valid until
    // ended.
    pf_handle scan = dir_scan_begin(pf_auto, dir, "*.ttf");
    EXPECT_NE(scan, 0);
    EXPECT_TRUE(dir_scan_valid(scan));
    EXPECT_FALSE(dir_scan_next(scan));
    dir_scan_end(scan);
    EXPECT_FALSE(dir_scan_valid(scan));

    EXPECT_NE(dir_scan_begin(pf_auto, std::filesystem::path(dir).parent_path().string()), 0)
        << "a folder without its final separator";
}

TEST_F(Dir, ScanFailures) {
    touch("plain.txt");
    // A missing folder, a plain file and a negative scan number each make begin return 0.
    EXPECT_EQ(dir_scan_begin(pf_auto, dir + "missing/"), 0);
    EXPECT_EQ(dir_scan_begin(pf_auto, dir + "plain.txt"), 0);
    EXPECT_EQ(dir_scan_begin(-3, dir), 0);
    // Operations on a number that names no listing.
    EXPECT_FALSE(dir_scan_valid(424242));
    EXPECT_FALSE(dir_scan_next(424242));
    EXPECT_EQ(dir_scan_entry_kind(424242), 0);
    EXPECT_EQ(dir_scan_entry_name(424242), "");
    dir_scan_end(424242);
}

TEST_F(Dir, FixedNumbersAndBackslashes) {
    mkdir((dir + "fonts").c_str(), 0755);
    touch("fonts/x.ttf");
    // The scan is asked for under the fixed number 0 and is then addressed by it; the backslash
    // separator and the upper-case pattern still find x.ttf.
    EXPECT_NE(dir_scan_begin(0, dir + "fonts\\", "*.TTF"), 0);
    EXPECT_TRUE(dir_scan_next(0));
    EXPECT_EQ(dir_scan_entry_name(0), "x.ttf");
    dir_scan_end(0);
    EXPECT_FALSE(dir_scan_valid(0));
}

TEST_F(Dir, MakeAndExists) {
    EXPECT_TRUE(dir_make(dir + "cache"));
    EXPECT_TRUE(dir_exists(dir + "cache"));
    EXPECT_TRUE(dir_exists(dir + "cache/"));
    EXPECT_TRUE(dir_make(dir + "cache\\")) << "an existing folder is fine";
    // Only the last level is made, so a path whose parent is missing fails and leaves nothing
    // behind.
    EXPECT_FALSE(dir_make(dir + "a/b/c")) << "one level only";
    EXPECT_FALSE(dir_exists(dir + "a"));
    touch("file");
    EXPECT_FALSE(dir_make(dir + "file"));
    EXPECT_FALSE(dir_exists(dir + "file"));
    EXPECT_FALSE(dir_exists(""));
    EXPECT_FALSE(dir_make(""));
}

TEST(DirProtection, RootWorkingAndProfileFoldersAreProtected) {
    std::string work = path_working_dir();
    std::string home = path_profile_dir();
    // Each refused path names the root, the current folder or its parent, or the working or
    // profile folder in some spelling.
    std::vector<std::string> refused = {"", "/", "//", "/.", ".", "./", ".\\", "..", work, home,
                                        work.substr(0, work.size() - 1), home + ".", home + "..",
                                        work + "x/.."};
    for (const std::string& p : refused) EXPECT_TRUE(dir_is_protected(p)) << '"' << p << '"';
    // Folders inside them stay removable.
    EXPECT_FALSE(dir_is_protected(work + "cache/"));
    EXPECT_FALSE(dir_is_protected(home + "snapshots"));
}

// Removal itself is only tried on fixture folders: the working and profile
// folders are moved into the fixture first.
TEST_F(Dir, RemovalRefusesFoldersThatHoldTheProgramsFolders) {
    std::string previous_work = path_working_dir();
    const char* previous_home = std::getenv("HOME");
    std::string saved_home = previous_home ? previous_home : "";
    // HOME and the working directory are pointed into the fixture, so any removal tried can only
    // touch fixture files.
    dir_make(dir + "home");
    dir_make(dir + "start");
    dir_make(dir + "start/data");
    ASSERT_EQ(chdir((dir + "start").c_str()), 0);
    setenv("HOME", (dir + "home").c_str(), 1);

    // dir holds both folders, and "start/data/.." resolves to the working folder itself.
    const std::vector<std::string> refused = {".", "..", dir, dir + "start", dir + "start/", dir + "home",
                                              dir + "start/data/.."};
    for (const std::string& p : refused) EXPECT_FALSE(dir_clear_and_remove(p, "")) << '"' << p << '"';
    EXPECT_TRUE(dir_exists(dir + "start/data"));
    EXPECT_TRUE(dir_exists(dir + "home"));
    // A relative name is taken from the working folder.
    EXPECT_TRUE(dir_clear_and_remove("data", "*")) << "a folder inside the working folder is fine";
    EXPECT_FALSE(dir_exists(dir + "start/data"));

    // The working folder and HOME are restored so later tests see the originals.
    ASSERT_EQ(chdir(previous_work.c_str()), 0);
    if (previous_home) setenv("HOME", saved_home.c_str(), 1);
    else unsetenv("HOME");
}

TEST_F(Dir, ClearAndRemove) {
    dir_make(dir + "cache");
    touch("cache/0.cache");
    touch("cache/1.cache");
    touch("cache/notes.txt");
    // Files outside the pattern stay and the call reports false; the matching .cache files are
    // still deleted.
    EXPECT_FALSE(dir_clear_and_remove(dir + "cache\\", "*.cache")) << "notes.txt is left";
    EXPECT_EQ(listing(dir + "cache", "*.*"), (std::vector<std::string>{"notes.txt"}));
    dir_make(dir + "cache/sub");
    touch("cache/sub/kept.txt");
    // Sub-folders are neither entered nor removed, so the folder stays and the call reports false.
    EXPECT_FALSE(dir_clear_and_remove(dir + "cache", "")) << "sub-folders are not entered";
    EXPECT_TRUE(std::filesystem::exists(dir + "cache/sub/kept.txt"));
    std::filesystem::remove_all(dir + "cache/sub");
    touch("cache/2.cache");
    // With only files left, an empty pattern clears them all and the folder goes, which reports
    // true.
    EXPECT_TRUE(dir_clear_and_remove(dir + "cache", ""));
    EXPECT_FALSE(dir_exists(dir + "cache"));
    EXPECT_FALSE(dir_clear_and_remove(dir + "cache", "")) << "missing folder";
}

}  // namespace
