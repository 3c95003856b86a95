// One program run by a whole-road benchmark as a process of its own, with
// what the kernel counted of it: the wall clock from its start to its end,
// the processor time of all its threads (user and system) and its peak
// resident memory. The kernel's peak of a process includes that of the
// process that started it (exec keeps the mark of the memory it replaces),
// so each program is started through a small launcher (plain/road_launch.c)
// that waits for it and hands its figures on.
#pragma once

#include <string>
#include <vector>

struct RoadProcessRun {
    bool ok = false;        // it started and ended with status 0
    int status = -1;        // its exit status; -1 when it did not start or end normally
    double wallMs = 0;
    double userMs = 0;
    double systemMs = 0;
    double peakMb = 0;      // the largest resident set (ru_maxrss)
    double CpuMs() const { return userMs + systemMs; }
};

// Starts argv[0] with the arguments (no shell), the environment given as
// NAME=VALUE added to the benchmark's own (a name given replaces the one
// inherited), its standard output and error into logPath; waits for it.
RoadProcessRun RunRoadProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                              const std::string& logPath);

// The folder of the running benchmark program (the programs it starts lie
// beside it).
std::string RoadProgramFolder();
