/*
 * Asks the system how much memory and disk space is left; the memory figure is shared between
 * callers through two atomics, while the disk is asked on each call.
 */
#include "data/memory/MemoryStatus.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

std::uint64_t ReadMemAvailable() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (f == nullptr) {
        const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        return pages > 0 && size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) : 0;
    }
    char line[256];
    std::uint64_t kib = 0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        unsigned long long v = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &v) == 1) {
            kib = v;
            break;
        }
    }
    std::fclose(f);
    // Gives 0 when the file has no MemAvailable line. A line with 2048 kB gives 2097152 bytes.
    return kib * 1024;
}

}  // namespace

std::uint64_t ZelAvailablePhysicalMemory() {
    using Clock = std::chrono::steady_clock;
    static std::atomic<std::int64_t> lastRead{INT64_MIN};
    static std::atomic<std::uint64_t> lastValue{0};
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    const std::int64_t then = lastRead.load(std::memory_order_relaxed);
    // INT64_MIN means not read yet and is tested first, because subtracting it from now would
    // overflow. A value read at 1000 ms serves up to 1099.
    if (then == INT64_MIN || now - then >= 100) {
        lastValue.store(ReadMemAvailable(), std::memory_order_relaxed);
        lastRead.store(now, std::memory_order_relaxed);
    }
    return lastValue.load(std::memory_order_relaxed);
}

std::uint64_t ZelDiskFreeBytes(const std::string& path) {
    struct statvfs st;
    if (statvfs(path.c_str(), &st) != 0) return 0;
    // f_bavail counts in units of f_frsize, not f_bsize, and leaves out blocks reserved for root.
    return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}
