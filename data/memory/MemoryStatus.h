// What the machine has left: physical memory for new pages, disk space for
// page files. Both in 64 bits.
#pragma once

#include <cstdint>
#include <string>

// Bytes of physical memory available to new allocations (MemAvailable).
// Read at most every 100 ms: page allocation asks it for every page.
std::uint64_t ZelAvailablePhysicalMemory();

// Free bytes an unprivileged process may use on the file system of the path;
// 0 when it cannot be read.
std::uint64_t ZelDiskFreeBytes(const std::string& path);
