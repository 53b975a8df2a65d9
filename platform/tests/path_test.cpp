/*
 * Tests the path helpers. The first two work on strings alone: splitting a path into name, name
 * without extension, extension and folder, turning backslashes into the native separator, and
 * deciding whether a relative path stays inside the folder it is joined to. The third compares the
 * working, profile and temp folders with what the system reports and checks each ends with '/'. It
 * changes HOME for the check and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "../src/files_local.h"
#include "platform/files.h"

namespace {

TEST(Path, Parts) {
    struct row {
        const char* path;
        const char* name;
        const char* name_without_extension;
        const char* extension;
        const char* folder;
    };
    const row rows[] = {
        {"C:\\art\\tree.png", "tree.png", "tree", "png", "C:\\art\\"},
        {"data/gfx/tree.png", "tree.png", "tree", "png", "data/gfx/"},
        {"data\\gfx/a.b.png", "a.b.png", "a.b", "png", "data\\gfx/"},
        {"tree.png", "tree.png", "tree", "png", ""},
        {"README", "README", "README", "", ""},
        {"folder/", "", "", "", "folder/"},
        {"folder.d/file", "file", "file", "", "folder.d/"},
        {".hidden", ".hidden", "", "hidden", ""},
        {"name.", "name.", "name", "", ""},
        {"", "", "", "", ""},
    };
    // A path splits at its last separator of either kind, and the extension is what follows the
    // last dot of the name. So ".hidden" has an empty stem and the extension "hidden", while
    // "name." has an empty extension.
    for (const row& r : rows) {
        EXPECT_EQ(path_file_name(r.path), r.name) << r.path;
        EXPECT_EQ(path_file_name(r.path, false), r.name_without_extension) << r.path;
        EXPECT_EQ(path_extension(r.path), r.extension) << r.path;
        EXPECT_EQ(path_folder_part(r.path), r.folder) << r.path;
    }
    EXPECT_EQ(path_native("data\\ini\\ini.ini"), "data/ini/ini.ini");
}

TEST(Path, StaysInsideTheFolderItIsJoinedTo) {
    struct row {
        const char* path;
        bool inside;
    };
    const row rows[] = {
        {"snaps/", true},
        {"", true},
        {".local/share/snaps/", true},
        {"./snaps", true},
        {"a/../b/", true},
        {"a/..", true},
        {"...", true},
        {"..snaps/", true},
        {"..", false},
        {"../escaped/", false},
        {"a/../../b/", false},
        {"./../b", false},
        {"..\\escaped\\", false},
        {"a\\..\\..\\b", false},
        {"/tmp/snaps/", false},
        {"\\snaps", false},
        {"C:\\snaps\\", false},
        {"c:snaps", false},
    };
    // Only ".." as a whole component counts as going up, so "..." and "..snaps/" are plain names.
    // "a/.." goes back to the start and still stays inside, while "a/../../b/" leaves. Rooted
    // paths are outside, and so are paths with a drive letter, even "c:snaps".
    for (const row& r : rows) EXPECT_EQ(path_stays_inside(r.path), r.inside) << r.path;
}

TEST(Path, FoldersEndWithASeparator) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The root folder already ends in '/', so no second one is added.
    EXPECT_EQ(path_working_dir(), std::string(cwd) + (std::string(cwd) == "/" ? "" : "/"));

    const char* home = std::getenv("HOME");
    std::string saved = home ? home : "";
    setenv("HOME", "/home/player", 1);
    // HOME with or without a trailing slash gives the same folder with exactly one.
    EXPECT_EQ(path_profile_dir(), "/home/player/");
    setenv("HOME", "/home/player/", 1);
    EXPECT_EQ(path_profile_dir(), "/home/player/");
    if (home) setenv("HOME", saved.c_str(), 1);
    else unsetenv("HOME");

    std::string temp = path_temp_dir();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '/');
    EXPECT_TRUE(dir_exists(temp));
}

}  // namespace
