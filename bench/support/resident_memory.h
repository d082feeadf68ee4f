#pragma once
// The process's resident memory, from /proc, for the benchmarks that show
// what a long run adds to it.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

// The resident set now, in kilobytes (0 where /proc cannot tell).
inline long ResidentKilobytes()
{
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The kernel's peak of the resident set (VmHWM), in kilobytes; -1 when unknown.
inline long PeakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Starts the kernel's peak again from the resident set now; false where it cannot.
inline bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

}   // namespace bench
