// Loads that must not block on a FIFO named where a file is meant. The
// load runs on the test's own thread while a watchdog waits; a load still
// running after the limit is set free by opening the FIFOs for writing and
// closing them again (the blocked reader then reads an end of file), over
// and over until it ends. A regression thus fails the test instead of
// hanging it.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

inline bool make_fifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// Runs what; true when it ended within the limit without being set free.
template <typename F>
bool ends_without_blocking(const std::vector<std::string>& fifos, F what,
                           std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::atomic<bool> done{false};
    std::atomic<bool> set_free{false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        while (!done) {
            set_free = true;
            for (const std::string& fifo : fifos) {
                int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    what();
    done = true;
    watchdog.join();
    return !set_free;
}
