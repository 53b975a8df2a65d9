// The process's peak resident memory, for tests that show a hostile file
// is refused or read within a memory bound. peak_memory_reset starts a new
// peak (Linux resets it through /proc/self/clear_refs); where that is not
// allowed the peak is that of the process's whole life so far, which can
// only let a check pass that should fail, never the other way round.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

inline void peak_memory_reset() { std::ofstream("/proc/self/clear_refs") << "5"; }

inline long peak_memory_bytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmHWM:") != 0) continue;
        std::istringstream value(line.substr(6));
        long kib = 0;
        value >> kib;
        return kib * 1024;
    }
    return 0;
}
