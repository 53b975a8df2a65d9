/*
 * Checks the system information calls against the running machine: memory figures in bytes with
 * unknown selectors reading 0, the process's resident size rising once memory is touched, and a
 * Windows release value that can be set and read back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sysinfo.h"
#include "platform/testing.h"

namespace {

TEST(Sysinfo, MemoryFigures) {
    std::int64_t total = sysinfo_memory(sysinfo_memory_total);
    std::int64_t available = sysinfo_memory(sysinfo_memory_available);
    EXPECT_GT(total, 64LL * 1024 * 1024) << "bytes, not kB";
    EXPECT_GT(available, 0);
    EXPECT_LE(available, total);
    // Selectors outside total and available, such as 7 or -1, read as 0 rather than failing.
    EXPECT_EQ(sysinfo_memory(7), 0);
    EXPECT_EQ(sysinfo_memory(-1), 0);
}

TEST(Sysinfo, ResidentMemoryGrowsWithUse) {
    std::int64_t before = sysinfo_process_resident();
    EXPECT_GT(before, 0);
    std::vector<char> block(64 * 1024 * 1024, 1);  // touched, so it is resident
    std::int64_t after = sysinfo_process_resident();
    // Only half of the 64 MiB block is required, so the check does not depend on every touched
    // page being counted.
    EXPECT_GT(after, before + 32LL * 1024 * 1024);
    EXPECT_EQ(block[12345], 1);
}

TEST(Sysinfo, WindowsReleaseStandIn) {
    EXPECT_EQ(sysinfo_windows_release(), 110);
    sysinfo_set_windows_release(80);
    EXPECT_EQ(sysinfo_windows_release(), 80);
    // Puts the default back so tests run after this one read 110 again.
    sysinfo_set_windows_release(110);
}

}  // namespace
