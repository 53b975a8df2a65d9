// A folder that takes no new files, for tests of saves that must fail
// there. The superuser writes into read-only folders all the same, so while
// the guard lives the thread's file-system rights are an ordinary user's
// (setfsuid: the process keeps running as it was); the folder's parent is
// opened to that user so that the failure is the folder's own.
#pragma once
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

struct read_only_folder {
    static constexpr uid_t ordinary_user = 65534;  // "nobody"
    std::filesystem::path folder;
    bool as_root = ::geteuid() == 0;

    // Makes the folder (with 0644 files in it being the caller's business).
    explicit read_only_folder(const std::filesystem::path& path) : folder(path) {
        std::filesystem::create_directories(folder);
        ::chmod(folder.parent_path().c_str(), 0755);
        ::chmod(folder.c_str(), 0555);
        if (as_root) ::setfsuid(ordinary_user);
    }
    ~read_only_folder() {
        if (as_root) ::setfsuid(0);
        ::chmod(folder.c_str(), 0755);
    }
    read_only_folder(const read_only_folder&) = delete;
    read_only_folder& operator=(const read_only_folder&) = delete;
};
