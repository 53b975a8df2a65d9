// System information and the Windows stand-ins.
#pragma once
#include <cstdint>

constexpr int sysinfo_memory_total = 0;      // physical bytes
constexpr int sysinfo_memory_available = 1;  // physical bytes
// From /proc/meminfo (MemTotal, MemAvailable); 0 for another kind or when
// the figure cannot be read.
std::int64_t sysinfo_memory(int kind);
// The process's resident memory in bytes (the Windows working set's stand-in).
std::int64_t sysinfo_process_resident();
// Windows release code (7 = 80, 8 = 90, 10 = 110). Linux reports a setting,
// 110 unless a test sets another.
int sysinfo_windows_release();
