// Memory figures from /proc and the Windows release stand-in.
#include "platform/sysinfo.h"
#include "platform/testing.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

int windows_release = 110;  // Windows 10

// A "Name:   1234 kB" line of /proc/meminfo in bytes, -1 when absent.
std::int64_t meminfo_bytes(const char* name) {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return -1;
    char line[256];
    std::int64_t bytes = -1;
    std::size_t name_length = std::strlen(name);
    while (std::fgets(line, sizeof line, f)) {
        // Only a line where the name is followed directly by a colon matches, so a longer name
        // that starts with the same letters is skipped. Reading stops at the first match.
        if (std::strncmp(line, name, name_length) != 0 || line[name_length] != ':') continue;
        long long kib = 0;
        // The figure is in kB: "MemTotal: 16384 kB" gives 16777216 bytes. If no number parses, the
        // result stays -1.
        if (std::sscanf(line + name_length + 1, "%lld", &kib) == 1) bytes = kib * 1024;
        break;
    }
    std::fclose(f);
    return bytes;
}

}  // namespace

std::int64_t sysinfo_memory(int kind) {
    std::int64_t bytes = -1;
    if (kind == sysinfo_memory_total) {
        bytes = meminfo_bytes("MemTotal");
    } else if (kind == sysinfo_memory_available) {
        bytes = meminfo_bytes("MemAvailable");
        // Kernels before 3.14 have no MemAvailable line.
        if (bytes < 0) bytes = meminfo_bytes("MemFree");
    }
    // An unknown kind, or a file with neither line, reads as 0, not -1.
    return bytes < 0 ? 0 : bytes;
}

std::int64_t sysinfo_process_resident() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long size = 0, resident = 0;
    // statm counts pages: total size first, then resident.
    int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    long page = ::sysconf(_SC_PAGESIZE);
    // If the page size is unavailable, 4096-byte pages are assumed, so 1000 resident pages give
    // 4096000 bytes.
    return resident * (page > 0 ? page : 4096);
}

int sysinfo_windows_release() { return windows_release; }

// The value is stored as given and returned by every later call to sysinfo_windows_release.
void sysinfo_set_windows_release(int release) { windows_release = release; }
