// The resident memory of the benchmark's own process, from /proc/self.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

// A "kB" field of /proc/self/status (VmRSS, VmHWM) in bytes; 0 when absent.
inline std::uint64_t BenchStatusBytes(const char* lpszField) {
    const std::string prefix = std::string(lpszField) + ":";
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::strtoull(line.c_str() + prefix.size(), nullptr, 10) * 1024;
    return 0;
}

// The peak (VmHWM) starts again from the memory resident now, so that a
// measurement leaves out what an earlier step of the benchmark held. FALSE
// when the kernel does not offer it.
inline bool BenchResetPeakResident() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}
